// MonkeyGate: the grown-up beside the monkey. Now and then, when the parental gate opens, it
// answers the gate's questions correctly (about one opening in three), so that a soak run also
// plays the parents' area and the cross-promotion pages behind the gate. On the other openings it
// leaves the gate to the monkey's random taps, which almost never pass it.
//
// It answers as a parent would: a short pause to read the question, then the missing digit and
// the confirm key, one question at a time, until the gate passes or closes. It does nothing while
// the gate is cooling down after wrong answers.
#pragma once

#include <random>

namespace fh::app {

class MonkeyGate {
 public:
  /// `random` is the monkey's own generator, so that one seed gives one run.
  explicit MonkeyGate(std::mt19937_64& random);
  ~MonkeyGate();
  MonkeyGate(const MonkeyGate&) = delete;
  MonkeyGate& operator=(const MonkeyGate&) = delete;
  /// Call once per frame before the monkey's gestures; true while it is answering (the monkey
  /// keeps its fingers off the screen meanwhile).
  bool Feed(float dt);
  /// Questions answered so far.
  long long answers() const { return answers_; }
  /// Passes of the gate that the grown-up did not answer: the monkey's random taps must never
  /// pass it, so each one is also logged as an error.
  long long unaidedPasses() const { return unaidedPasses_; }

 private:
  std::mt19937_64& random_;
  bool wasShown_ = false;
  bool answering_ = false;
  float wait_ = 0;
  long long answers_ = 0;
  long long unaidedPasses_ = 0;
  int passHandler_ = 0;
};

}  // namespace fh::app
