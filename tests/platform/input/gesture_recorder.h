// Records every event a GestureService raises, as "event#finger" words and full records.
#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/gesture_service.h"

namespace fh::test {

struct RecordedGesture {
  GestureEvent event;
  Gesture gesture;
};

class GestureRecorder {
 public:
  explicit GestureRecorder(GestureService& service) {
    for (int e = 0; e < kGestureEventCount; ++e) {
      service.Subscribe(GestureEvent(e), [this, e](const Gesture& g) {
        all.push_back({GestureEvent(e), g});
      });
    }
  }

  /// "touch start#0, touch down#0, ..." since the last Take().
  std::string Take() {
    std::string out;
    for (size_t i = taken_; i < all.size(); ++i) {
      if (!out.empty()) out += ", ";
      out += fmt::format("{}#{}", ToString(all[i].event), all[i].gesture.finger);
    }
    taken_ = all.size();
    return out;
  }

  /// The last recorded gesture of `event`; fails the test when there is none.
  const Gesture& Last(GestureEvent event) const {
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
      if (it->event == event) return it->gesture;
    }
    ADD_FAILURE() << "no " << ToString(event) << " recorded";
    static Gesture none;
    return none;
  }

  int Count(GestureEvent event) const {
    int n = 0;
    for (const auto& r : all) n += r.event == event;
    return n;
  }

  std::vector<RecordedGesture> all;

 private:
  size_t taken_ = 0;
};

}  // namespace fh::test
