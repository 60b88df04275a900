#include "app/monkey_report.h"

#include <fmt/format.h>
#include <unistd.h>  // Required for: sysconf(_SC_PAGESIZE)

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/core/log.h"

namespace fh::app {

MonkeyReport::MonkeyReport() : atStart_(ResidentBytes()) {
  listener_ = Log::AddListener([this](LogKind kind, std::string_view) {
    if (kind == LogKind::Error) ++errors_;
  });
}

MonkeyReport::~MonkeyReport() { Log::RemoveListener(listener_); }

void MonkeyReport::FrameBegins() { frameStart_ = std::chrono::steady_clock::now(); }

void MonkeyReport::FrameEnded(double gameSeconds) {
  longestFrame_ = std::max(
      longestFrame_, std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart_).count());
  if (atFiveMinutes_ == 0 && gameSeconds >= 300) atFiveMinutes_ = ResidentBytes();
}

void MonkeyReport::Print(long long frames, long long gestures) const {
  const double mb = 1024.0 * 1024.0;
  std::printf("monkey: %lld frames, %lld gestures, %d quits (each followed by a new start)\n", frames,
              gestures, quits_);
  std::printf("monkey: %d error lines\n", errors_);
  std::printf("monkey: longest frame %.1f ms\n", longestFrame_ * 1000);
  const std::string five = atFiveMinutes_ ? fmt::format("{:.1f} MB", double(atFiveMinutes_) / mb) : "-";
  std::printf("monkey: resident memory %.1f MB at the start, %s after 5 minutes, %.1f MB at the end\n",
              double(atStart_) / mb, five.c_str(), double(ResidentBytes()) / mb);
  std::fflush(stdout);
}

std::uint64_t MonkeyReport::ResidentBytes() {
  // The second field of statm: resident pages.
  std::ifstream statm("/proc/self/statm");
  std::uint64_t size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return resident * std::uint64_t(sysconf(_SC_PAGESIZE));
}

}  // namespace fh::app
