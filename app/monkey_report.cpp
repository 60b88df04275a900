/*
 * Gathers the figures of a soak run through two listeners, one on the log and one on scene loads,
 * and through a pair of calls around each frame. The frame calls supply the game time that the
 * scene lines and the five-minute marks depend on. Figures pile up in counters and per-scene maps
 * until Print writes the summary.
 */
#include "app/monkey_report.h"

#include <fmt/format.h>
#include <malloc.h>  // Required for: mallinfo2
#include <unistd.h>  // Required for: sysconf(_SC_PAGESIZE)

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/core/scene_system.h"
#include "platform/render/texture.h"

namespace fh::app {

MonkeyReport::MonkeyReport(SceneSystem& scenes) : scenes_(scenes), atStart_(ResidentBytes()) {
  listener_ = Log::AddListener([this](LogKind kind, std::string_view) {
    if (kind == LogKind::Error) ++errors_;
  });
  sceneListener_ = scenes_.AddSceneLoaded([this](const SceneInfo& scene) { SceneLoaded(scene.name); });
}

// Both listeners capture `this`, so they have to go before the members they write to.
MonkeyReport::~MonkeyReport() {
  scenes_.RemoveSceneLoaded(sceneListener_);
  Log::RemoveListener(listener_);
}

void MonkeyReport::SceneLoaded(const std::string& name) {
  const double mb = 1024.0 * 1024.0;
  const struct mallinfo2 heap = mallinfo2();
  // In use: what the app holds (small blocks plus mapped large ones). Held: what the allocator
  // keeps from the system for it; held growing while in use stays flat is fragmentation.
  const double inUse = double(heap.uordblks + heap.hblkhd) / mb;
  // Mapped blocks count in both sums, so held minus in use is just the free space inside the heap.
  const double held = double(heap.arena + heap.hblkhd) / mb;
  const std::uint64_t resident = ResidentBytes();
  if (gameSeconds_ >= 300) {
    auto& [first, last] = afterFive_[name];
    // A new map entry starts as a pair of zeros, so zero means "not taken yet"; a failed reading,
    // also zero, is tried again at the next load.
    if (first == 0) first = resident;
    last = resident;
  }
  // Split for the mm:ss print: 754.6 s gives 12 minutes, then 754 - 720 = 34 seconds.
  const int minutes = int(gameSeconds_ / 60);
  std::printf(
      "monkey: %3d:%02d %-16s visit %3d: resident %.1f MB, heap %.1f MB in use of %.1f MB held, "
      "%zu textures of %.1f MB\n",
      minutes, int(gameSeconds_) - minutes * 60, name.c_str(), ++visits_[name], double(resident) / mb, inUse,
      held, Texture::LiveCount(), double(Texture::LivePixelBytes()) / mb);
  std::fflush(stdout);
}

void MonkeyReport::FrameBegins() { frameStart_ = std::chrono::steady_clock::now(); }

void MonkeyReport::FrameEnded(double gameSeconds) {
  gameSeconds_ = gameSeconds;
  longestFrame_ = std::max(
      longestFrame_, std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart_).count());
  // Taken once, at the first frame to reach 300 s; zero marks it as still open.
  if (atFiveMinutes_ == 0 && gameSeconds >= 300) atFiveMinutes_ = ResidentBytes();
}

void MonkeyReport::Print(long long frames, long long gestures, long long gateAnswers,
                         long long unaidedGatePasses) const {
  const double mb = 1024.0 * 1024.0;
  std::printf("monkey: %lld frames, %lld gestures, %d quits (each followed by a new start)\n", frames,
              gestures, quits_);
  std::printf("monkey: %lld parental gate questions answered by the grown-up, %lld passes on random taps\n",
              gateAnswers, unaidedGatePasses);
  std::printf("monkey: %d error lines\n", errors_);
  std::printf("monkey: longest frame %.1f ms\n", longestFrame_ * 1000);
  const std::string five = atFiveMinutes_ ? fmt::format("{:.1f} MB", double(atFiveMinutes_) / mb) : "-";
  std::printf("monkey: resident memory %.1f MB at the start, %s after 5 minutes, %.1f MB at the end\n",
              double(atStart_) / mb, five.c_str(), double(ResidentBytes()) / mb);
  const std::string* most = nullptr;
  // Only scenes loaded after five minutes compete, but their visits count from the start of the
  // run. On a tie the first name in map order stays. SceneLoaded counts a visit for each name it
  // puts in afterFive_, so at() finds them all.
  for (const auto& [name, loads] : afterFive_)
    if (!most || visits_.at(name) > visits_.at(*most)) most = &name;
  if (most) {
    const auto& [first, last] = afterFive_.at(*most);
    std::printf(
        "monkey: %s, the most visited scene (%d visits): resident %.1f MB at its first load after "
        "5 minutes, %.1f MB at its last\n",
        most->c_str(), visits_.at(*most), double(first) / mb, double(last) / mb);
  }
  std::fflush(stdout);
}

std::uint64_t MonkeyReport::ResidentBytes() {
  // The second field of statm: resident pages.
  std::ifstream statm("/proc/self/statm");
  std::uint64_t size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  // Pages to bytes: 25600 pages of 4096 bytes make 104857600, or 100 MB.
  return resident * std::uint64_t(sysconf(_SC_PAGESIZE));
}

}  // namespace fh::app
