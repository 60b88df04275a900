// MonkeyReport: what a monkey run is judged by. Counts error lines while it lives, and takes the
// longest frame (real time) and the resident memory at the start, after 5 minutes of game time
// and at the end; Print() writes one line per figure to stdout.
#pragma once

#include <chrono>
#include <cstdint>

namespace fh::app {

class MonkeyReport {
 public:
  MonkeyReport();
  ~MonkeyReport();
  MonkeyReport(const MonkeyReport&) = delete;
  MonkeyReport& operator=(const MonkeyReport&) = delete;

  /// Around each frame; `gameSeconds` is the game time after it.
  void FrameBegins();
  void FrameEnded(double gameSeconds);
  void Print(long long frames, long long gestures) const;
  /// The app asked to quit and was started again.
  void CountQuit() { ++quits_; }

  /// This process's resident memory in bytes (0 when it cannot be read).
  static std::uint64_t ResidentBytes();

 private:
  int listener_ = -1;
  int errors_ = 0;
  int quits_ = 0;
  double longestFrame_ = 0;
  std::chrono::steady_clock::time_point frameStart_;
  std::uint64_t atStart_ = 0, atFiveMinutes_ = 0;
};

}  // namespace fh::app
