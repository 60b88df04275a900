// tmpDebugInFile: keeps every log line of the run in "debug_log.txt" in the persistent data folder
// (fh::Paths::PersistentDataPath()).
//
// When the component is created, the file gets the start banner
// "\n\n=============== Game started ================\n\n", the object is marked to survive scene
// loads, and a log listener is registered that appends each line as
//   "\n <local date and time> <kind> \n <message>\n <stack trace>"
// with the date and time as "yyyy-MM-dd HH:mm:ss", the kind as Error, Assert, Warning, Log or
// Exception, and an empty stack trace (the engine keeps none). Each line is appended and flushed at
// once. The listener stays registered after the component is destroyed; it belongs to the run (the
// fh::Engine), so further copies of the component (a scene entered again) add no second banner
// and no second listener, and a new Engine starts a new run.
//
// The file is appended to across runs but capped: when an append takes it past kMaxBytes, only
// the newer half (from the first line break after the cut) is kept, replaced atomically. A failed
// append (a full disk) is dropped and logged by fh::Files once until appends succeed again; a failed
// trim is logged and keeps the file as it was. Neither line is written back into the file (the
// handler does not re-enter itself), and the run goes on.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/core/component.h"

namespace Vantor {

class DebugLogFileComponent : public fh::Component {
  FH_COMPONENT_NAMED(DebugLogFileComponent, fh::Component, "tmpDebugInFile")
 public:
  static constexpr std::size_t kMaxBytes = std::size_t(1) << 20;
  static constexpr const char* kFileName = "debug_log.txt";
  static constexpr const char* kBanner = "\n\n=============== Game started ================\n\n";

  /// persistent data folder + "/debug_log.txt".
  static std::filesystem::path FilePath();
  /// Appends `text`, then applies the cap.
  static void AppendCapped(const std::filesystem::path& file, const std::string& text,
                           std::size_t maxBytes = kMaxBytes);

  void Awake() override;
};

}  // namespace Vantor
