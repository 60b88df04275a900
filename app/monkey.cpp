/*
 * Plays one random gesture at a time and feeds it to the input service frame by frame. While
 * length_ is above zero, Feed slides the fingers along straight lines, and Finish lifts them and
 * sets length_ back to zero. Between gestures the gate helper gets the frame first; only when it
 * is not answering does the pause run down and Start draw the next gesture. All draws come from
 * one generator shared with the gate, so adding or reordering a draw changes what a seed plays.
 */
#include "app/monkey.h"

#include <algorithm>

#include "platform/input/input.h"

namespace fh::app {

Monkey::Monkey(std::uint64_t seed) : random_(seed) {}

void Monkey::Feed(float dt, int width, int height) {
  Input& input = Input::Current();
  if (length_ > 0) {
    elapsed_ += dt;
    // Clamped because a frame can outlast the gesture: at 0.25 s into a 0.1 s fling, t is 1 and
    // not 2.5, so the finger reaches its end point before Finish lifts it there.
    const float t = std::min(1.0f, elapsed_ / length_);
    if (!backKey_) {
      for (const Finger& f : fingers_)
        input.FeedTouch(PointerAction::Move, f.id, f.from + (f.to - f.from) * t);
    }
    if (elapsed_ >= length_) Finish();
    return;
  }
  if (gate_.Feed(dt)) return;
  untilNext_ -= dt;
  if (untilNext_ > 0) return;
  std::uniform_real_distribution<float> pause(0.2f, 1.2f);
  untilNext_ = pause(random_);
  Start(width, height);
}

void Monkey::Start(int width, int height) {
  std::uniform_real_distribution<float> x(0.0f, float(width)), y(0.0f, float(height)), unit(0.0f, 1.0f);
  auto point = [&] { return Vec2(x(random_), y(random_)); };
  ++gestures_;
  fingers_.clear();
  backKey_ = false;
  elapsed_ = 0;
  const float kind = unit(random_);
  if (kind < 0.03f) {  // the back key
    backKey_ = true;
    length_ = 0.1f;
    Input::Current().FeedKey("back", true);
    return;
  }
  if (kind < 0.55f) {  // a tap
    const Vec2 p = point();
    fingers_.push_back({nextId_++, p, p});
    length_ = 0.05f + 0.15f * unit(random_);
  } else if (kind < 0.8f) {  // a drag
    fingers_.push_back({nextId_++, point(), point()});
    length_ = 0.5f + 1.5f * unit(random_);
  } else if (kind < 0.88f) {  // a fling
    fingers_.push_back({nextId_++, point(), point()});
    length_ = 0.08f + 0.1f * unit(random_);
  } else if (kind < 0.95f) {  // two to ten fingers at once
    // Truncation gives 0 to 8 on top of the 2: a draw of 0.5 makes 4.4995, so 4, so six fingers.
    const int n = 2 + int(unit(random_) * 8.999f);
    for (int i = 0; i < n; ++i) {
      const Vec2 p = point();
      fingers_.push_back({nextId_++, p, p + Vec2(unit(random_) - 0.5f, unit(random_) - 0.5f) * 40.0f});
    }
    length_ = 0.3f + 0.7f * unit(random_);
  } else {  // a pinch: two fingers towards or away from their middle
    const Vec2 middle = point();
    const Vec2 arm(20.0f + 150.0f * unit(random_), 30.0f * (unit(random_) - 0.5f));
    // An arm of 100 pixels ends 30 or 250 pixels from the middle, which may lie off the screen.
    const float grow = unit(random_) < 0.5f ? 0.3f : 2.5f;
    fingers_.push_back({nextId_++, middle + arm, middle + arm * grow});
    fingers_.push_back({nextId_++, middle - arm, middle - arm * grow});
    length_ = 0.4f + 0.6f * unit(random_);
  }
  for (const Finger& f : fingers_) Input::Current().FeedTouch(PointerAction::Down, f.id, f.from);
}

void Monkey::Finish() {
  if (backKey_) Input::Current().FeedKey("back", false);
  for (const Finger& f : fingers_) Input::Current().FeedTouch(PointerAction::Up, f.id, f.to);
  fingers_.clear();
  length_ = 0;
}

}  // namespace fh::app
