/*
 * Builds a throwaway database cluster by running PostgreSQL's own initdb and pg_ctl as shell
 * commands. The constructor's order matters: find the programs, prepare the folder, choose the
 * user, create the cluster, start it. A missing installation, a failed handover of the folder or a
 * failing command leaves its reason in why_ and returns with started_ still false, so the
 * destructor stops only a server that did start.
 */
#include "tests/tools/support/postgres_fixture.h"

#include <pwd.h>     // Required for: getpwnam
#include <unistd.h>  // Required for: geteuid, chown

#include <filesystem>

#include "tests/support/run_command.h"

namespace fh::test {
namespace {

// The newest installed server's programs, or "".
std::string FindPostgresPrograms() {
  std::error_code ec;
  std::string best;
  // With `ec`, a missing folder gives an empty loop instead of an exception, and the result stays
  // "".
  for (const auto& e : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
    if (std::filesystem::exists(e.path() / "bin" / "initdb") && e.path().string() > best)
      best = e.path().string();
  }
  return best.empty() ? "" : best + "/bin";
}

}  // namespace

PostgresFixture::PostgresFixture(Durability durability) {
  bin_ = FindPostgresPrograms();
  if (bin_.empty()) {
    why_ = "PostgreSQL is not installed (scripts/setup.sh installs the Debian package \"postgresql\")";
    return;
  }
  std::filesystem::create_directory(dir_ / "pg");
  if (geteuid() == 0) {
    const passwd* nobody = getpwnam("nobody");
    if (!nobody || chown((dir_ / "pg").c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
      why_ = "running as root and cannot hand the cluster folder to \"nobody\"";
      return;
    }
    // The temporary folder is private (0700); the cluster's owner must be able to pass through it.
    std::filesystem::permissions(dir_.path(),
                                 std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
    // Run puts this before each command, so initdb, pg_ctl and the final stop all act as the
    // cluster's owner.
    asUser_ = "setpriv --reuid=" + std::to_string(nobody->pw_uid) +
              " --regid=" + std::to_string(nobody->pw_gid) + " --clear-groups ";
  }
  const std::string data = (dir_ / "pg" / "data").string();
  int code = 0;
  // "-A trust" is what lets conninfo() connect as maker without a password.
  std::string out = Run("initdb", "-D " + data + " -U maker -A trust --no-sync -E UTF8", code);
  if (code != 0) {
    why_ = "initdb failed: " + out;
    return;
  }
  // No TCP at all: the socket lives in the cluster folder. -F: no fsync, a test's data is throwaway.
  out = Run("pg_ctl",
            "-D " + data + " -l " + (dir_ / "pg" / "log").string() + " -w -t 30 -o \"-k " +
                (dir_ / "pg").string() +
                " -c listen_addresses=" + (durability == Durability::kNone ? " -F" : "") + "\" start",
            code);
  // With -w, pg_ctl has waited up to 30 seconds for the server, so code 0 means it already takes
  // connections.
  if (code != 0) {
    why_ = "pg_ctl start failed: " + out;
    return;
  }
  started_ = true;
}

PostgresFixture::~PostgresFixture() {
  if (!started_) return;
  int code = 0;
  // An immediate stop skips the shutdown checkpoint; -w waits for the server to end before dir_ is
  // destroyed.
  Run("pg_ctl", "-D " + (dir_ / "pg" / "data").string() + " -m immediate -w stop", code);
}

std::string PostgresFixture::conninfo() const {
  return "host=" + (dir_ / "pg").string() + " user=maker dbname=postgres";
}

std::string PostgresFixture::Run(const std::string& program, const std::string& args, int& code) const {
  // 2>&1 brings the error text into the output, which why_ quotes.
  const CommandOutcome o = RunCommand(asUser_ + bin_ + "/" + program + " " + args + " 2>&1");
  code = o.code;
  return o.output;
}

}  // namespace fh::test
