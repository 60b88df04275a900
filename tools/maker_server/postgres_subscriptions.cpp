// The PostgreSQL back end of SubscriptionStore (see subscriptions.h), over libpq.
//
// A few connections are opened lazily and reused; a server thread takes a free one for each call
// and a broken connection is reset before its next use. The table is created when missing, under an
// advisory lock, so that several servers starting at once do not race on it. Every statement is a
// single one, so each call is atomic on its own and servers writing at once lose nothing.
#include <libpq-fe.h>  // Required for: the database

#include <condition_variable>
#include <mutex>
#include <vector>

#include "tools/maker_server/subscriptions.h"

namespace maker {
namespace {

constexpr int kConnections = 4;

constexpr const char* kSchema = R"(
  BEGIN;
  SELECT pg_advisory_xact_lock(7305146);
  CREATE TABLE IF NOT EXISTS subscriptions (
    mail TEXT NOT NULL,
    app TEXT NOT NULL,
    store TEXT NOT NULL DEFAULT '',
    language TEXT NOT NULL DEFAULT '',
    system TEXT NOT NULL DEFAULT '',
    device TEXT NOT NULL DEFAULT '',
    first_seen TIMESTAMPTZ NOT NULL DEFAULT now(),
    last_seen TIMESTAMPTZ NOT NULL DEFAULT now(),
    PRIMARY KEY (mail, app)
  );
  COMMIT;)";

// A field left empty keeps the stored value.
constexpr const char* kUpsert =
    "INSERT INTO subscriptions (mail, app, store, language, system, device) VALUES ($1, $2, $3, $4, $5, $6) "
    "ON CONFLICT (mail, app) DO UPDATE SET "
    "store = CASE WHEN $3 = '' THEN subscriptions.store ELSE $3 END, "
    "language = CASE WHEN $4 = '' THEN subscriptions.language ELSE $4 END, "
    "system = CASE WHEN $5 = '' THEN subscriptions.system ELSE $5 END, "
    "device = CASE WHEN $6 = '' THEN subscriptions.device ELSE $6 END, "
    "last_seen = now();";

// Clears a result on every path out.
struct Result {
  PGresult* r = nullptr;
  ~Result() { PQclear(r); }
};

// libpq's messages end with a line feed.
std::string MessageOf(PGconn* conn) {
  std::string m = conn ? PQerrorMessage(conn) : "out of memory";
  while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
  return m;
}

class PostgresSubscriptions final : public SubscriptionStore {
 public:
  explicit PostgresSubscriptions(std::string conninfo) : conninfo_(std::move(conninfo)) {}
  ~PostgresSubscriptions() override {
    for (PGconn* c : idle_) PQfinish(c);
  }

  // Opens the first connection and the table.
  bool Open(std::string& error) {
    PGconn* conn = Take(error);
    if (!conn) return false;
    Result r{PQexec(conn, kSchema)};
    const bool ok = PQresultStatus(r.r) == PGRES_COMMAND_OK;
    if (!ok) error = "cannot create the subscriptions table: " + MessageOf(conn);
    Give(conn);
    return ok;
  }

  bool Add(const Subscription& s, std::string& error) override {
    Result r;
    return Exec(kUpsert, {s.mail, s.app, s.store, s.language, s.system, s.device}, PGRES_COMMAND_OK, r,
                error);
  }

  bool Remove(const std::string& mail, const std::string& app, bool& removed, std::string& error) override {
    Result r;
    if (!Exec("DELETE FROM subscriptions WHERE mail = $1 AND app = $2;", {mail, app}, PGRES_COMMAND_OK, r,
              error))
      return false;
    removed = std::string(PQcmdTuples(r.r)) != "0";
    return true;
  }

  std::optional<Subscription> Find(const std::string& mail, const std::string& app,
                                   std::string& error) override {
    Result r;
    if (!Exec("SELECT store, language, system, device FROM subscriptions WHERE mail = $1 AND app = $2;",
              {mail, app}, PGRES_TUPLES_OK, r, error))
      return std::nullopt;
    if (PQntuples(r.r) == 0) return std::nullopt;
    Subscription s{.mail = mail, .app = app};
    std::string* fields[] = {&s.store, &s.language, &s.system, &s.device};
    for (int i = 0; i < 4; ++i) *fields[i] = PQgetvalue(r.r, 0, i);
    return s;
  }

  int Count(const std::string& app, std::string& error) override {
    Result r;
    const bool ok = app.empty() ? Exec("SELECT COUNT(*) FROM subscriptions;", {}, PGRES_TUPLES_OK, r, error)
                                : Exec("SELECT COUNT(*) FROM subscriptions WHERE app = $1;", {app},
                                       PGRES_TUPLES_OK, r, error);
    return ok ? std::stoi(PQgetvalue(r.r, 0, 0)) : -1;
  }

 private:
  bool Exec(const char* sql, const std::vector<std::string>& params, ExecStatusType expected, Result& r,
            std::string& error) {
    PGconn* conn = Take(error);
    if (!conn) return false;
    std::vector<const char*> values;
    for (const std::string& p : params) values.push_back(p.c_str());
    r.r =
        PQexecParams(conn, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    const bool ok = PQresultStatus(r.r) == expected;
    if (!ok) error = MessageOf(conn);
    Give(conn);
    return ok;
  }

  // A connection for this thread alone: an idle one, a new one while there are fewer than
  // kConnections, or the next one given back.
  PGconn* Take(std::string& error) {
    PGconn* conn = nullptr;
    {
      std::unique_lock lock(mutex_);
      freed_.wait(lock, [&] { return !idle_.empty() || open_ < kConnections; });
      if (!idle_.empty()) {
        conn = idle_.back();
        idle_.pop_back();
      } else {
        ++open_;
      }
    }
    if (!conn) {
      conn = PQconnectdb(conninfo_.c_str());
      // "relation already exists, skipping" and the like: nothing for the server's log.
      if (conn)
        PQsetNoticeProcessor(
            conn, [](void*, const char*) {}, nullptr);
    } else if (PQstatus(conn) != CONNECTION_OK) {
      PQreset(conn);
    }
    if (PQstatus(conn) == CONNECTION_OK) return conn;
    error = "cannot connect to PostgreSQL: " + MessageOf(conn);
    PQfinish(conn);
    std::lock_guard lock(mutex_);
    --open_;
    freed_.notify_one();
    return nullptr;
  }

  void Give(PGconn* conn) {
    std::lock_guard lock(mutex_);
    idle_.push_back(conn);
    freed_.notify_one();
  }

  std::string conninfo_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<PGconn*> idle_;
  int open_ = 0;
};

}  // namespace

std::unique_ptr<SubscriptionStore> OpenPostgresSubscriptions(const std::string& conninfo,
                                                             std::string& error) {
  auto store = std::make_unique<PostgresSubscriptions>(conninfo);
  if (!store->Open(error)) return nullptr;
  return store;
}

}  // namespace maker
