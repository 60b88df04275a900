// SingleInstance: one running copy of the app per data folder.
//
//   switch (fh::SingleInstance::Claim(dataFolder, "shortcut Meadow")) {
//     case SingleInstance::Role::kHandedOver: return 0;    // the running copy got the message
//     case SingleInstance::Role::kPrimary:                  // this copy runs; poll each frame:
//     case SingleInstance::Role::kAlone: break;             // no way to tell: run on our own
//   }
//   for (const std::string& m : fh::SingleInstance::Poll()) Handle(m);
//
// A small child clicks the launcher icon ten times: the first start claims a local socket, every
// later start connects to it, hands over one line of text (its shortcut, or "open") and exits, so
// one window comes to the front. The key is the data folder, because two copies that share one
// preference store and cache would overwrite each other's files; copies with different data folders
// (tests, portable runs) do not meet.
//
// The socket lives in $XDG_RUNTIME_DIR (else a folder of our own under the temporary folder, made
// 0700 and checked to be ours), is 0600, and a message is accepted only from a peer of the same user
// (SO_PEERCRED). A socket left by a copy that died is noticed (nobody answers) and replaced.
// Messages are at most kMaxMessage bytes, one line, without control characters; others are dropped.
//
// Nothing blocks: Poll accepts and reads without waiting and keeps a half-sent message for the next
// frame. A connection that has not sent its whole line within kSilentSeconds of real time
// (Time::realtimeSinceStartup, which tests drive) is closed, and at most kMaxPending wait at once,
// so a program that connects and says nothing holds no socket for long. Main thread only. Where the platform
// has no local sockets, Claim answers kAlone.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace fh {

class SingleInstance {
 public:
  enum class Role {
    kPrimary,     ///< this copy holds the instance; Poll delivers what later starts send
    kHandedOver,  ///< another copy runs and has the message: this one should exit
    kAlone,       ///< the instance cannot be claimed nor reached; run without it
  };
  static constexpr std::size_t kMaxMessage = 256;
  static constexpr double kSilentSeconds = 3;
  static constexpr std::size_t kMaxPending = 16;

  /// Claims the instance of `dataFolder`, or hands `message` to the copy that holds it.
  static Role Claim(const std::filesystem::path& dataFolder, const std::string& message);
  /// The complete messages received since the last call, oldest first. Empty unless primary.
  static std::vector<std::string> Poll();
  /// Gives the instance up (also at exit): the socket is closed and removed.
  static void Release();
  /// The socket of a data folder's instance (for logs and tests).
  static std::filesystem::path SocketPath(const std::filesystem::path& dataFolder);
};

}  // namespace fh
