// fh-maker-server: the stand-in for the maker's servers (see maker_server.h).
//
//   fh-maker-server --content DIR --port P (--db FILE | --postgres CONNINFO) [--host ADDRESS]
//                   [--public-url URL] [--request-deadline SECONDS] [--client-connections N]
//                   [--threads N] [--static DIR]
//
// Subscriptions go to the SQLite file of --db, or to PostgreSQL when a libpq connection string is
// given with --postgres or in the environment as FH_MAKER_POSTGRES (which keeps it out of the
// process list). Keep the password out of it: libpq reads it from ~/.pgpass (or PGPASSFILE).
// --request-deadline bounds each request (10 s), --client-connections the connections of one
// client address (32; 0 for none, behind a reverse proxy), --threads the connections served at
// once (128). --static serves a folder of static files (the browser build) from the same origin.
//
// Listens on 127.0.0.1 unless --host says otherwise. Port 0 picks a free port. Once listening it
// prints "listening on http://HOST:PORT" on stdout (and flushes), so a script can wait for it.
// Ends cleanly on SIGINT and SIGTERM.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/maker_server/maker_server.h"

namespace {

maker::MakerServer* running = nullptr;

void OnSignal(int) {
  if (running) running->Stop();
}

// A whole number from `min` to `max`, or nothing.
bool ReadNumber(const std::string& text, long min, long max, long& out) {
  char* end = nullptr;
  out = std::strtol(text.c_str(), &end, 10);
  return !text.empty() && end && !*end && out >= min && out <= max;
}

int Usage(const char* why) {
  std::fprintf(stderr, "fh-maker-server: %s\n", why);
  std::fprintf(
      stderr,
      "usage: fh-maker-server --content DIR --port P (--db FILE | --postgres CONNINFO) [--host ADDRESS]\n"
      "                       [--public-url URL] [--request-deadline SECONDS] [--client-connections N]\n"
      "                       [--threads N] [--static DIR]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  maker::MakerServerDef def;
  if (const char* conninfo = std::getenv("FH_MAKER_POSTGRES")) def.postgres = conninfo;
  bool havePort = false;
  long number = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      Usage("the stand-in for the maker's servers");
      return 0;
    }
    if (i + 1 >= argc) return Usage("an option needs a value");
    const std::string value = argv[++i];
    if (arg == "--content") {
      def.content = value;
    } else if (arg == "--db") {
      def.database = value;
    } else if (arg == "--host") {
      def.host = value;
    } else if (arg == "--static") {
      def.staticFolder = value;
    } else if (arg == "--public-url") {
      def.publicBase = value;
    } else if (arg == "--postgres") {
      def.postgres = value;
    } else if (arg == "--port") {
      if (!ReadNumber(value, 0, 65535, number)) return Usage("--port takes a number from 0 to 65535");
      def.port = static_cast<int>(number);
      havePort = true;
    } else if (arg == "--request-deadline") {
      if (!ReadNumber(value, 1, 3600, number))
        return Usage("--request-deadline takes seconds from 1 to 3600");
      def.limits.requestDeadline = std::chrono::seconds(number);
    } else if (arg == "--client-connections") {
      if (!ReadNumber(value, 0, 100000, number))
        return Usage("--client-connections takes a number (0: no limit)");
      def.limits.maxConnectionsPerClient = static_cast<int>(number);
    } else if (arg == "--threads") {
      if (!ReadNumber(value, 1, 4096, number)) return Usage("--threads takes a number from 1 to 4096");
      def.limits.threads = static_cast<int>(number);
    } else {
      return Usage("unknown option");
    }
  }
  if (def.content.empty() || (def.database.empty() && def.postgres.empty()) || !havePort)
    return Usage("--content, --port and --db (or --postgres) are needed");

  maker::MakerServer server(def);
  std::string error;
  if (!server.Start(error)) {
    std::fprintf(stderr, "fh-maker-server: %s\n", error.c_str());
    return 1;
  }
  running = &server;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("listening on %s\n", server.url().c_str());
  std::fflush(stdout);
  server.Run();
  running = nullptr;
  return 0;
}
