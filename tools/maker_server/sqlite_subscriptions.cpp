// The SQLite back end of SubscriptionStore (see subscriptions.h).
#include <sqlite3.h>  // Required for: the database

#include <mutex>

#include "tools/maker_server/subscriptions.h"

namespace maker {
namespace {

// Run at each opening, so it has to leave an existing table alone. The key on (mail, app) is what
// the upsert's ON CONFLICT names; without it SQLite would refuse to prepare that statement.
constexpr const char* kSchema = R"(
  CREATE TABLE IF NOT EXISTS subscriptions (
    mail TEXT NOT NULL,
    app TEXT NOT NULL,
    store TEXT NOT NULL DEFAULT '',
    language TEXT NOT NULL DEFAULT '',
    system TEXT NOT NULL DEFAULT '',
    device TEXT NOT NULL DEFAULT '',
    first_seen TEXT NOT NULL DEFAULT (datetime('now')),
    last_seen TEXT NOT NULL DEFAULT (datetime('now')),
    PRIMARY KEY (mail, app)
  );)";

// A field left empty keeps the stored value.
constexpr const char* kUpsert =
    "INSERT INTO subscriptions (mail, app, store, language, system, device) VALUES (?1, ?2, ?3, ?4, ?5, ?6) "
    "ON CONFLICT (mail, app) DO UPDATE SET "
    "store = CASE WHEN ?3 = '' THEN store ELSE ?3 END, "
    "language = CASE WHEN ?4 = '' THEN language ELSE ?4 END, "
    "system = CASE WHEN ?5 = '' THEN system ELSE ?5 END, "
    "device = CASE WHEN ?6 = '' THEN device ELSE ?6 END, "
    "last_seen = datetime('now');";

// Finalizes a statement on every path out.
struct Statement {
  // Stays null when preparing fails; finalizing null does nothing.
  sqlite3_stmt* s = nullptr;
  ~Statement() { sqlite3_finalize(s); }
};

// Server threads share one connection, and each public call holds mutex_ from preparing to its
// last look at the connection. The error text and the change count belong to the connection, not
// to a statement, so another call in between could replace them. The private helpers take no lock
// and rely on the caller's.
class SqliteSubscriptions final : public SubscriptionStore {
 public:
  // Takes over `db`, which the destructor closes.
  explicit SqliteSubscriptions(sqlite3* db) : db_(db) {}
  ~SqliteSubscriptions() override { sqlite3_close(db_); }

  bool Add(const Subscription& s, std::string& error) override {
    std::lock_guard lock(mutex_);
    // Declared after the lock, so it is finalized before the mutex is released.
    Statement st;
    if (!Prepare(kUpsert, st, error)) return false;
    // Parameters count from 1, result columns from 0. The order of the list must match ?1 to ?6 in
    // kUpsert.
    int i = 1;
    for (const std::string* v : {&s.mail, &s.app, &s.store, &s.language, &s.system, &s.device})
      Bind(st, i++, *v);
    return Done(st, error);
  }

  bool Remove(const std::string& mail, const std::string& app, bool& removed, std::string& error) override {
    std::lock_guard lock(mutex_);
    Statement st;
    if (!Prepare("DELETE FROM subscriptions WHERE mail = ?1 AND app = ?2;", st, error)) return false;
    Bind(st, 1, mail);
    Bind(st, 2, app);
    if (!Done(st, error)) return false;
    // Counts the rows of the DELETE just finished: 1 or 0, since the key allows one row per pair.
    removed = sqlite3_changes(db_) > 0;
    return true;
  }

  std::optional<Subscription> Find(const std::string& mail, const std::string& app,
                                   std::string& error) override {
    std::lock_guard lock(mutex_);
    Statement st;
    if (!Prepare("SELECT store, language, system, device FROM subscriptions WHERE mail = ?1 AND app = ?2;",
                 st, error))
      return std::nullopt;
    Bind(st, 1, mail);
    Bind(st, 2, app);
    const int step = sqlite3_step(st.s);
    // No such row is not an error: `error` stays as it was, which is all that sets this apart from
    // a failure.
    if (step == SQLITE_DONE) return std::nullopt;
    if (step != SQLITE_ROW) {
      error = sqlite3_errmsg(db_);
      return std::nullopt;
    }
    Subscription s{.mail = mail, .app = app};
    std::string* fields[] = {&s.store, &s.language, &s.system, &s.device};
    // Same order as the SELECT's columns.
    for (int i = 0; i < 4; ++i) *fields[i] = Text(st, i);
    return s;
  }

  int Count(const std::string& app, std::string& error) override {
    std::lock_guard lock(mutex_);
    Statement st;
    const char* sql = app.empty() ? "SELECT COUNT(*) FROM subscriptions;"
                                  : "SELECT COUNT(*) FROM subscriptions WHERE app = ?1;";
    if (!Prepare(sql, st, error)) return -1;
    // Only the second statement has a ?1 to bind.
    if (!app.empty()) Bind(st, 1, app);
    if (sqlite3_step(st.s) != SQLITE_ROW) {
      error = sqlite3_errmsg(db_);
      return -1;
    }
    // COUNT(*) gives one row even for an empty table, so no sign-ups reads as 0, not -1.
    return sqlite3_column_int(st.s, 0);
  }

 private:
  bool Prepare(const char* sql, Statement& st, std::string& error) {
    if (sqlite3_prepare_v2(db_, sql, -1, &st.s, nullptr) == SQLITE_OK) return true;
    error = sqlite3_errmsg(db_);
    return false;
  }
  static void Bind(Statement& st, int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so `value` need not outlive the call.
    sqlite3_bind_text(st.s, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  }
  static std::string Text(Statement& st, int column) {
    // The pointer is null for an SQL NULL and otherwise belongs to the statement, hence the copy
    // returned.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.s, column));
    return text ? text : "";
  }
  // For statements that yield no rows; a row would count as a failure here.
  bool Done(Statement& st, std::string& error) {
    if (sqlite3_step(st.s) == SQLITE_DONE) return true;
    error = sqlite3_errmsg(db_);
    return false;
  }

  sqlite3* db_;
  std::mutex mutex_;
};

}  // namespace

std::unique_ptr<SubscriptionStore> OpenSqliteSubscriptions(const std::filesystem::path& file,
                                                           std::string& error) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // A failed open usually still yields a handle, which holds the reason and must be closed.
    error =
        "cannot open the database \"" + file.string() + "\": " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return nullptr;
  }
  // Waits up to 5 seconds for another connection's lock before failing. Set first, so that it
  // covers the set-up statements too.
  sqlite3_busy_timeout(db, 5000);
  char* message = nullptr;
  if (sqlite3_exec(db, "PRAGMA journal_mode=WAL;", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
    error = "cannot open the database \"" + file.string() + "\": " + (message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    sqlite3_close(db);
    return nullptr;
  }
  return std::make_unique<SqliteSubscriptions>(db);
}

std::unique_ptr<SubscriptionStore> OpenSubscriptions(const SubscriptionStoreDef& def, std::string& error) {
  // A PostgreSQL string wins, even when a file is given too.
  if (!def.postgres.empty()) return OpenPostgresSubscriptions(def.postgres, error);
  return OpenSqliteSubscriptions(def.sqliteFile, error);
}

}  // namespace maker
