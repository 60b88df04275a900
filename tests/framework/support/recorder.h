// Recorder: a test component whose operations write "<label>:<what>@<game time>" lines into a
// shared journal, so bound event lists in scene data can be checked in order and in time.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace fh::test {

std::vector<std::string>& Calls();

class Recorder : public Component {
  FH_COMPONENT(Recorder, Component)
 public:
  std::string label = "r";
  /// "<label>:<what>"; with `withTime`, "@<seconds>" (two decimals) is appended.
  void Hit(std::string what);
  void Ping() { Hit("ping"); }
  static inline bool withTime = false;
};

}  // namespace fh::test
