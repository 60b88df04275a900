// Collects log lines for the life of a test and keeps them off the console.
#pragma once

#include <string>
#include <vector>

#include "platform/core/log.h"

namespace fh::test {

class LogCapture {
 public:
  LogCapture() {
    Log::SetConsole(false);
    id_ = Log::AddListener([this](LogKind kind, std::string_view text) {
      if (kind == LogKind::Error || kind == LogKind::Warning) lines_.emplace_back(text);
    });
  }
  ~LogCapture() {
    Log::RemoveListener(id_);
    Log::SetConsole(true);
  }
  /// Warning and error lines, in order.
  const std::vector<std::string>& Lines() const { return lines_; }
  std::string All() const {
    std::string s;
    for (const std::string& l : lines_) s += l + "\n";
    return s;
  }

 private:
  int id_ = 0;
  std::vector<std::string> lines_;
};

}  // namespace fh::test
