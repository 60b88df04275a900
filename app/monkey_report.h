// MonkeyReport: what a monkey run is judged by. Counts error lines while it lives, and takes the
// longest frame (real time) and the resident memory at the start, after 5 minutes of game time
// and at the end; Print() writes one line per figure to stdout.
//
// Each scene load also prints a line (game time, scene and its visit number, resident memory,
// the heap's bytes in use and held, live textures and their pixels), so that a soak shows which
// visits grow and whether the growth is in live data (in use) or the allocator's keep (held).
// Since what is resident depends on the scene being played, the report also compares one scene
// with itself: the most visited scene's resident memory at its first load after 5 minutes and at
// its last.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace fh {
class SceneSystem;
}

namespace fh::app {

class MonkeyReport {
 public:
  explicit MonkeyReport(SceneSystem& scenes);
  ~MonkeyReport();
  MonkeyReport(const MonkeyReport&) = delete;
  MonkeyReport& operator=(const MonkeyReport&) = delete;

  /// Around each frame; `gameSeconds` is the game time after it.
  void FrameBegins();
  void FrameEnded(double gameSeconds);
  void Print(long long frames, long long gestures, long long gateAnswers, long long unaidedGatePasses) const;
  /// The app asked to quit and was started again.
  void CountQuit() { ++quits_; }

  /// This process's resident memory in bytes (0 when it cannot be read).
  static std::uint64_t ResidentBytes();

 private:
  void SceneLoaded(const std::string& name);

  SceneSystem& scenes_;
  int sceneListener_ = -1;
  std::map<std::string, int> visits_;
  // Per scene: resident bytes at its first load after 5 minutes and at its last.
  std::map<std::string, std::pair<std::uint64_t, std::uint64_t>> afterFive_;
  double gameSeconds_ = 0;
  int listener_ = -1;
  int errors_ = 0;
  int quits_ = 0;
  double longestFrame_ = 0;
  std::chrono::steady_clock::time_point frameStart_;
  std::uint64_t atStart_ = 0, atFiveMinutes_ = 0;
};

}  // namespace fh::app
