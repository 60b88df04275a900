// MakerServer: a small real HTTP server that stands in for the maker's servers, for tests and for
// the demo run. It speaks exactly what the app sends and expects:
//
//   GET  /apps?name=ID      the parents data (JSON) of app ID; icon addresses point at this server
//   POST /subscribe         a newsletter sign-up: a url-encoded form with "mail" and "name" (the
//                           app) and optionally "store", "language", "system", "device"; one row
//                           per address and app (see subscriptions.h); a repeat is not an error
//                           and keeps the stored fields it does not give. The address must pass
//                           the app's own check (parents/email_address.h).
//   POST /unsubscribe       forgets the row of "mail" and "name"; 200 whether there was one or
//                           not, so the answer does not tell whether an address is signed up
//   POST /market?name=ID    the cross-promotion catalogue (XML); the form the app posts is read
//                           but the answer does not depend on it
//   POST /adv2/ID           the corner advertisement (XML)
//   GET  /pictures/FILE     icons, banners, advertisement pictures
//   GET  /PATH              with a static folder: its files (static_files.h), e.g. the app's page
//
// Every content answer carries an entity tag computed from its bytes, and a request whose
// If-None-Match names that tag is answered 304 with no body. Bodies over 64 KiB are refused with
// 413, malformed forms and missing fields with 400, unknown names with 404; the server keeps
// running after any of them. Each request is logged as one line (method, path, status) to stderr,
// with control characters escaped (see log_text.h); form contents, e-mail addresses included, are
// never logged.
//
// Slow clients cannot take it offline: every request has a whole-request deadline and each client
// address a limit of open connections (see guarded_server.h). For a real deployment put it behind
// a reverse proxy that serves the content folder itself (README: "The maker's server").
//
// Apart from the database the server holds no state: its answers depend only on the content folder
// (see content_store.h), so several instances over the same files can stand behind a load balancer.
//
//   maker::MakerServer server({.content = "server/content", .database = "/tmp/subs.db"});
//   // or .postgres = "host=/run/postgresql dbname=maker" to keep subscriptions in PostgreSQL
//   if (!server.Start(error)) ...;     // binds 127.0.0.1 on `port` (0: a free one)
//   server.port();                     // the bound port
//   server.Run();                      // serves until Stop() from another thread or a signal
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tools/maker_server/connection_limits.h"
#include "tools/maker_server/subscriptions.h"

namespace maker {

struct MakerServerDef {
  std::filesystem::path content;
  std::filesystem::path database;  ///< the SQLite file, unless `postgres` is set
  /// A libpq connection string; when set, subscriptions are kept in PostgreSQL. It is never logged.
  std::string postgres;
  std::string host = "127.0.0.1";
  int port = 0;  ///< 0 picks a free port
  /// The address documents name for pictures ("{server}"); empty: "http://<host>:<port>".
  std::string publicBase;
  ConnectionLimits limits;
  /// Receives each log line (without its line feed); empty: stderr, prefixed "maker-server: ".
  std::function<void(const std::string&)> log;
  /// A folder of plain files served under "/" besides the paths above (static_files.h); empty: none.
  std::filesystem::path staticFolder;
};

/// Largest request body accepted, in bytes.
inline constexpr std::size_t kMaxBodyBytes = 64 * 1024;

/// Parses an application/x-www-form-urlencoded text into `fields` (a repeated name keeps the last
/// value). False on a malformed text: a bad %-escape, an empty name, a control character.
bool ParseForm(std::string_view text, std::map<std::string, std::string>& fields);

class MakerServer {
 public:
  using LogLine = std::function<void(const std::string&)>;

  explicit MakerServer(MakerServerDef def);
  ~MakerServer();
  MakerServer(const MakerServer&) = delete;
  MakerServer& operator=(const MakerServer&) = delete;

  /// Opens the database and binds the socket. False with the reason in `error`.
  bool Start(std::string& error);
  /// Serves until Stop(). Call after a successful Start().
  void Run();
  /// Ends Run() (from any thread).
  void Stop();
  /// Run() is serving (Stop() before that does nothing).
  bool running() const;

  int port() const { return port_; }
  /// "http://<host>:<port>".
  std::string url() const;
  /// Requests answered so far whose path starts with `prefix` ("/pictures/", "/apps").
  int RequestCount(std::string_view prefix) const;
  /// Of those, the ones answered with `status` (200: a body was sent; 304: the client's copy held).
  int AnswerCount(std::string_view prefix, int status) const;
  /// Stored sign-ups for `app` ("" for all); -1 on a database error.
  int SubscriptionCount(const std::string& app = "");
  /// The stored row of (mail, app), if any.
  std::optional<Subscription> FindSubscription(const std::string& mail, const std::string& app);

 private:
  struct Impl;
  bool Bind(std::string& error);
  void Route();
  void Observe();
  std::unique_ptr<Impl> impl_;
  MakerServerDef def_;
  int port_ = 0;
};

}  // namespace maker
