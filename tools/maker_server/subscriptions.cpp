/*
 * Stores newsletter sign-ups in one SQLite table and counts them. The constructor opens the file
 * and creates the table; if either fails, the reason is kept and Add() and Count() report "no
 * database". Both hold the mutex for the whole call, because they share one connection and its
 * last error message.
 */
#include "tools/maker_server/subscriptions.h"

#include <sqlite3.h>  // Required for: the database

namespace maker {
namespace {

// The primary key is what the ON CONFLICT clause in Add() relies on. An existing table is left as
// it is, so rows survive a restart.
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

// Finalizes a statement on every path out.
struct Statement {
  // Stays null when preparing fails; finalizing null does nothing.
  sqlite3_stmt* s = nullptr;
  ~Statement() { sqlite3_finalize(s); }
};

}  // namespace

Subscriptions::Subscriptions(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails; it carries the message and must
    // still be closed.
    openError_ = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    return;
  }
  // Waits up to five seconds for another connection's lock instead of failing at once.
  sqlite3_busy_timeout(db, 5000);
  char* message = nullptr;
  if (sqlite3_exec(db, "PRAGMA journal_mode=WAL;", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
    openError_ = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    sqlite3_close(db);
    return;
  }
  db_ = db;
}

Subscriptions::~Subscriptions() { sqlite3_close(db_); }

bool Subscriptions::Add(const Subscription& s, std::string& error) {
  std::lock_guard lock(mutex_);
  if (!db_) {
    error = "no database";
    return false;
  }
  Statement st;
  // A repeat sign-up overwrites the optional fields, even with empty values, and renews last_seen;
  // first_seen keeps its time.
  const char* sql =
      "INSERT INTO subscriptions (mail, app, store, language, system, device) VALUES (?1, ?2, ?3, ?4, ?5, "
      "?6) "
      "ON CONFLICT (mail, app) DO UPDATE SET store = ?3, language = ?4, system = ?5, device = ?6, "
      "last_seen = datetime('now');";
  if (sqlite3_prepare_v2(db_, sql, -1, &st.s, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  // The order must match ?1 to ?6; SQLite numbers parameters from 1.
  const std::string* values[] = {&s.mail, &s.app, &s.store, &s.language, &s.system, &s.device};
  for (int i = 0; i < 6; ++i) {
    sqlite3_bind_text(st.s, i + 1, values[i]->data(), static_cast<int>(values[i]->size()), SQLITE_TRANSIENT);
  }
  if (sqlite3_step(st.s) != SQLITE_DONE) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

int Subscriptions::Count(const std::string& app, std::string& error) {
  std::lock_guard lock(mutex_);
  if (!db_) {
    error = "no database";
    return -1;
  }
  Statement st;
  const char* sql = app.empty() ? "SELECT COUNT(*) FROM subscriptions;"
                                : "SELECT COUNT(*) FROM subscriptions WHERE app = ?1;";
  if (sqlite3_prepare_v2(db_, sql, -1, &st.s, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return -1;
  }
  if (!app.empty()) sqlite3_bind_text(st.s, 1, app.data(), static_cast<int>(app.size()), SQLITE_TRANSIENT);
  // COUNT(*) yields a row even for an empty table, so no row means an error.
  if (sqlite3_step(st.s) != SQLITE_ROW) {
    error = sqlite3_errmsg(db_);
    return -1;
  }
  return sqlite3_column_int(st.s, 0);
}

}  // namespace maker
