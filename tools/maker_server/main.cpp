// fh-maker-server: the stand-in for the maker's servers (see maker_server.h).
//
//   fh-maker-server --content DIR --port P --db FILE [--host ADDRESS] [--public-url URL]
//                   [--static DIR]
//
// Listens on 127.0.0.1 unless --host says otherwise. Port 0 picks a free port. Once listening it
// prints "listening on http://HOST:PORT" on stdout (and flushes), so a script can wait for it.
// Ends cleanly on SIGINT and SIGTERM.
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

int Usage(const char* why) {
  std::fprintf(stderr, "fh-maker-server: %s\n", why);
  std::fprintf(stderr,
               "usage: fh-maker-server --content DIR --port P --db FILE [--host ADDRESS] [--public-url URL]"
               " [--static DIR]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  maker::MakerServerDef def;
  bool havePort = false;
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
    } else if (arg == "--port") {
      char* end = nullptr;
      const long port = std::strtol(value.c_str(), &end, 10);
      if (!end || *end || port < 0 || port > 65535) return Usage("--port takes a number from 0 to 65535");
      def.port = static_cast<int>(port);
      havePort = true;
    } else {
      return Usage("unknown option");
    }
  }
  if (def.content.empty() || def.database.empty() || !havePort)
    return Usage("--content, --port and --db are needed");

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
