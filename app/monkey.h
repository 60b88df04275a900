// Monkey: random play at a child's pace, for soak runs (--monkey SEED, headless or in a window).
//
// Every 0.2-1.2 s (virtual time) the monkey starts one gesture at random places of the screen:
// a tap (most often), a drag, a fling, two to ten fingers held down at once, a pinch, or the back
// key (rarely). A gesture runs over the following frames and ends with every finger lifted, so
// the app always sees whole touches. The same seed and screen size give the same play.
//
// It feeds the input service like a touch screen would and knows nothing of scenes. Its gestures
// only pass the parental gate by chance; a MonkeyGate beside it answers the gate now and then, and
// the monkey keeps its fingers off the screen while it does.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "app/monkey_gate.h"
#include "platform/core/math.h"

namespace fh::app {

class Monkey {
 public:
  explicit Monkey(std::uint64_t seed);
  /// Feeds this frame's touches and keys for a screen of `width` x `height` pixels; call once per
  /// frame before the engine steps, with the frame's duration in seconds.
  void Feed(float dt, int width, int height);
  /// Gestures started so far.
  long long gestures() const { return gestures_; }
  /// Gate questions answered correctly so far.
  long long gateAnswers() const { return gate_.answers(); }
  long long unaidedGatePasses() const { return gate_.unaidedPasses(); }

 private:
  struct Finger {
    std::int64_t id;
    Vec2 from, to;
  };
  void Start(int width, int height);
  void Finish();

  std::mt19937_64 random_;
  MonkeyGate gate_{random_};
  float untilNext_ = 0.5f;
  float elapsed_ = 0;
  float length_ = 0;  // seconds of the running gesture; 0 when none runs
  bool backKey_ = false;
  std::vector<Finger> fingers_;
  std::int64_t nextId_ = 100;
  long long gestures_ = 0;
};

}  // namespace fh::app
