/*
 * Holds the process-wide state that the fuzz targets share: a log listener installed once, and one
 * scratch folder that is created on first use and emptied on request. Failed checks and serious
 * log lines both end in abort, which the fuzzer sees as a crash. The headless engine wrapper
 * resets global stores around each engine, so that one input's settings do not carry over into the
 * next.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>  // Required for: getpid()

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/prefs.h"
#include "platform/core/resources.h"

namespace fh::fuzz {

namespace {

struct Scratch {
  std::filesystem::path path;
  Scratch() {
    path = std::filesystem::temp_directory_path() / ("fh-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
  }
  ~Scratch() {
    // The error code overload reports failure without throwing, which matters because an exception
    // leaving a destructor would terminate the process.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// The static is destroyed at normal exit only; abort skips destructors, so the folder stays behind
// after a failed check.
Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

}  // namespace

void Begin() {
  // The static's initializer runs on the first call only, so repeated inputs don't stack up
  // listeners.
  static const bool once = [] {
    const char* echo = std::getenv("FH_FUZZ_LOG");
    // Unset, empty and "0" all leave the console off.
    Log::SetConsole(echo && *echo && std::string_view(echo) != "0");
    Log::AddListener([](LogKind kind, std::string_view text) {
      if (kind != LogKind::Assert && kind != LogKind::Exception) return;
      std::fprintf(stderr, "%s line from outside data: %.*s\n", std::string(ToString(kind)).c_str(),
                   int(text.size()), text.data());
      std::abort();
    });
    return true;
  }();
  (void)once;
}

const std::filesystem::path& FreshScratch() {
  const auto& dir = TheScratch().path;
  std::error_code ec;
  // Only the entries are removed, so the folder itself and the returned reference stay valid.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    std::filesystem::remove_all(entry.path(), ec);
  return dir;
}

void WriteFile(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) Fail(("cannot write " + file.string()).c_str(), __FILE__, __LINE__);
}

void WriteFile(const std::filesystem::path& file, std::string_view text) {
  WriteFile(file, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: %s\n", file, line, what);
  std::abort();
}

std::pair<std::string_view, std::string_view> SplitAtSeparator(std::string_view text) {
  // A separator at the very start has no newline before it, so the search below would miss it.
  if (text.starts_with("---\n")) return {{}, text.substr(4)};
  const size_t at = text.find("\n---\n");
  if (at == std::string_view::npos) return {text, {}};
  // The first part keeps its newline: "a\n---\nb" is found at 1 and gives "a\n" and "b". Both are
  // views into the caller's text.
  return {text.substr(0, at + 1), text.substr(at + 5)};
}

HeadlessEngine::HeadlessEngine(const std::filesystem::path& dataDir,
                               const std::filesystem::path& resourceRoot) {
  Resources::ClearRoots();
  if (!resourceRoot.empty()) Resources::AddRoot(resourceRoot);
  Prefs::Close();
  Paths::SetPersistentDataPath(dataDir);
  Application::Reset();
  // Built last, so the engine starts with the roots, data path and application state set above.
  engine_ = std::make_unique<Engine>(EngineDef{.headless = true});
}

HeadlessEngine::~HeadlessEngine() {
  // Released explicitly because members are destroyed after this body, which would leave the
  // engine alive while the preferences close and resources unload.
  engine_.reset();
  Prefs::Close();
  Resources::UnloadUnused();
  Paths::SetPersistentDataPath({});
}

void HeadlessEngine::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine_->Step(1.0f / 60.0f);
}

}  // namespace fh::fuzz
