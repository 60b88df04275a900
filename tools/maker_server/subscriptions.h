// Subscriptions: the newsletter sign-ups the stand-in maker server has received, in SQLite.
//
// One row per (address, app): a repeated sign-up is not an error, it refreshes the other fields
// (store, language, system, device) and the time of the last sign-up. Addresses are compared as
// given, after trimming; the app posts what the parent typed.
//
// The database file may be shared by several server processes on one host (WAL journal and a
// busy timeout); it is the server's only state. Every call is safe from any server thread.
// Failures (the file cannot be opened or written) come back as false with the reason in `error`.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>

struct sqlite3;

namespace maker {

struct Subscription {
  std::string mail;
  std::string app;  ///< the app's banner identifier ("name")
  std::string store;
  std::string language;
  std::string system;
  std::string device;
};

class Subscriptions {
 public:
  /// Opens (creating when missing) the database at `file`; check `ok()`.
  explicit Subscriptions(const std::filesystem::path& file);
  ~Subscriptions();
  Subscriptions(const Subscriptions&) = delete;
  Subscriptions& operator=(const Subscriptions&) = delete;

  bool ok() const { return db_ != nullptr; }
  const std::string& openError() const { return openError_; }

  /// Stores or refreshes the row of (mail, app).
  bool Add(const Subscription& s, std::string& error);
  /// Rows for `app` ("" for every app).
  int Count(const std::string& app, std::string& error);

 private:
  sqlite3* db_ = nullptr;
  std::string openError_;
  std::mutex mutex_;
};

}  // namespace maker
