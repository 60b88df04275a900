// PostgresFixture: a real PostgreSQL server of the test's own, in a temporary folder, reached on a
// unix socket in that folder (no TCP port). Its programs (initdb, pg_ctl) come from Debian's
// postgresql packages. PostgreSQL refuses to run as root, so as root the cluster belongs to the
// user "nobody". Each fixture is a fresh cluster with one empty database; destruction stops it.
//
//   PostgresFixture pg;
//   if (!pg.available()) GTEST_SKIP() << pg.why();
//   maker::OpenPostgresSubscriptions(pg.conninfo(), error);
#pragma once

#include <string>

#include "tests/support/temp_dir.h"

namespace fh::test {

class PostgresFixture {
 public:
  /// Tests need no durability (kNone: no fsync, faster); a benchmark compares real commits.
  enum class Durability { kNone, kFsync };
  explicit PostgresFixture(Durability durability = Durability::kNone);
  ~PostgresFixture();
  PostgresFixture(const PostgresFixture&) = delete;
  PostgresFixture& operator=(const PostgresFixture&) = delete;

  /// False when PostgreSQL is not installed or did not start; `why()` says which.
  bool available() const { return started_; }
  const std::string& why() const { return why_; }
  /// A libpq connection string for the test database.
  std::string conninfo() const;

 private:
  std::string Run(const std::string& program, const std::string& args, int& code) const;

  TempDir dir_;
  std::string bin_;     // the folder of initdb and pg_ctl
  std::string asUser_;  // the command prefix that drops root, or ""
  bool started_ = false;
  std::string why_;
};

}  // namespace fh::test
