// SubscriptionStore: the newsletter sign-ups the stand-in maker server has received; the server's
// only state. Two back ends behind one interface:
//
//   - SQLite (the default): one file, which several server processes on one host may share (WAL
//     journal and a busy timeout);
//   - PostgreSQL: a connection string (libpq's "host=... dbname=..." or "postgresql://..."), so
//     several servers on several hosts share one database that can be replicated.
//
// One row per (address, app). A repeated sign-up is not an error: it refreshes the time of the
// last sign-up and those of the other fields (store, language, system, device) that it gives;
// a field left out or empty keeps its stored value. Remove forgets the row (and is no error when
// there is none). Addresses are compared as given; the app posts what the parent typed.
//
// What is kept, per row: the address, the app, the four fields above, the time of the first and
// of the last sign-up (UTC). Rows are kept until Remove (POST /unsubscribe, which the app sends
// when a parent removes the address from the device) or until the maker deletes them.
//
// Every call is safe from any server thread. Failures come back as false (or nullopt, or -1) with
// the reason in `error`; a reason never contains a password.
//
//   std::string error;
//   auto store = maker::OpenSubscriptions({.sqliteFile = "/var/lib/maker/subs.db"}, error);
//   if (!store) ...;
//   store->Add({.mail = "parent@example.org", .app = "fernhollow"}, error);
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace maker {

struct Subscription {
  std::string mail;
  std::string app;  ///< the app's banner identifier ("name")
  std::string store;
  std::string language;
  std::string system;
  std::string device;
};

class SubscriptionStore {
 public:
  virtual ~SubscriptionStore() = default;

  /// Stores the row of (mail, app), or refreshes it (empty fields keep their stored values).
  virtual bool Add(const Subscription& s, std::string& error) = 0;
  /// Forgets the row of (mail, app); `removed` tells whether there was one.
  virtual bool Remove(const std::string& mail, const std::string& app, bool& removed, std::string& error) = 0;
  /// The row of (mail, app); nullopt when there is none or on an error (then `error` is set).
  virtual std::optional<Subscription> Find(const std::string& mail, const std::string& app,
                                           std::string& error) = 0;
  /// Rows for `app` ("" for every app); -1 on an error.
  virtual int Count(const std::string& app, std::string& error) = 0;
};

struct SubscriptionStoreDef {
  std::filesystem::path sqliteFile;
  /// When set, PostgreSQL is used instead of the SQLite file.
  std::string postgres;
};

/// Opens (creating the table when missing) the store `def` names; nullptr with the reason in
/// `error` when it cannot be opened.
std::unique_ptr<SubscriptionStore> OpenSubscriptions(const SubscriptionStoreDef& def, std::string& error);

/// The SQLite back end alone (see above).
std::unique_ptr<SubscriptionStore> OpenSqliteSubscriptions(const std::filesystem::path& file,
                                                           std::string& error);
/// The PostgreSQL back end alone (see above).
std::unique_ptr<SubscriptionStore> OpenPostgresSubscriptions(const std::string& conninfo, std::string& error);

}  // namespace maker
