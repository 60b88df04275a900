// Random: the engine's generator and clock-seeded generators of their own.
//
// `Random` is the one shared generator (scene picks, weighted animation choices):
//   Random::value()            a float in [0, 1], both ends included
//   Random::Range(3, 7)        an int in 3..6: low end included, high end excluded
//   Random::Range(0.5f, 2.0f)  a float in [0.5, 2.0], both ends included
//   Random::InitState(42)      the same sequence again after the same seed
// Its words come from a PCG32 generator seeded from the operating system at start, or from a
// source a test installs with Random::SetSource (a fixed list of words, a counter, ...).
//
// `SeededRandom` is a generator object of its own, deterministic for a seed on every platform.
// `SeededRandom::FromClock()` seeds one from the wall clock's milliseconds (fh::Clock), so two
// made within the same millisecond draw the same values. Tests make every FromClock generator
// deterministic either by fixing fh::Clock or with SeededRandom::SetClockSeedSource.
//
// Integer draws are unbiased (rejection of the uneven tail). An empty integer range
// (maxExclusive <= min) returns min. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

namespace fh {

/// PCG32: 64-bit state, 32-bit output; small, fast and well mixed.
class Pcg32 {
 public:
  explicit Pcg32(std::uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint32_t Next();

 private:
  std::uint64_t state_ = 0;
};

/// Where generator words come from: any callable returning uniform 32-bit words.
using RandomSource = std::function<std::uint32_t()>;

class Random {
 public:
  /// A float in [0, 1], both ends included.
  static float value();
  /// An int in [min, maxExclusive); min when the range is empty.
  static int Range(int min, int maxExclusive);
  /// A float in [min, max], both ends included.
  static float Range(float min, float max);
  /// Reseeds the engine's own generator (also when a test source is installed, for later).
  static void InitState(int seed);
  /// The next raw word.
  static std::uint32_t NextWord();

  /// Replaces where the words come from; an empty source restores the engine's own generator.
  static void SetSource(RandomSource source);
};

/// A generator object of its own ("new System.Random(seed)" style).
class SeededRandom {
 public:
  explicit SeededRandom(int seed);
  /// Seeded from the wall clock's milliseconds since 1970, or from the installed clock-seed source.
  static SeededRandom FromClock();
  /// Replaces the seed FromClock uses; an empty function restores the wall clock.
  static void SetClockSeedSource(std::function<int()> source);

  /// An int in [0, maxExclusive); 0 when maxExclusive <= 0.
  int Next(int maxExclusive);
  /// An int in [min, maxExclusive); min when the range is empty.
  int Next(int min, int maxExclusive);
  /// A double in [0, 1): 1 is never returned.
  double NextDouble();

 private:
  Pcg32 gen_;
};

}  // namespace fh
