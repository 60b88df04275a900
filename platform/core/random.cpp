#include "platform/core/random.h"

#include <algorithm>
#include <random>  // Required for: std::random_device (the engine generator's first seed)

#include "platform/core/clock.h"
#include "platform/core/run_context.h"

namespace fh {
namespace {

// The integer of [min, maxExclusive) for uniform words from `next`. Rejecting the words below
// 2^32 mod span removes the bias that a plain modulo would give to the low values.
template <class Next>
int UniformInt(Next&& next, int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const std::uint32_t span = std::uint32_t(std::int64_t(maxExclusive) - min);
  const std::uint32_t threshold = std::uint32_t(-span) % span;
  std::uint32_t word;
  do {
    word = next();
  } while (word < threshold);
  return int(std::int64_t(min) + word % span);
}

// 24 bits give every float step of [0, 1]; dividing by 2^24 - 1 makes both ends reachable.
float UnitInclusive(std::uint32_t word) { return float(word >> 8) / float((1u << 24) - 1); }

struct EngineGenerator {
  Pcg32 own{(std::uint64_t(std::random_device{}()) << 32) | std::random_device{}()};
  RandomSource source;
  std::uint32_t Next() { return source ? source() : own.Next(); }
};

// The run's (run_context.h): a seed or a source set for one run does not carry into the next.
EngineGenerator& Shared() { return RunContext::Get<EngineGenerator>(); }

struct ClockSeed {
  std::function<int()> source;
};
std::function<int()>& ClockSeedSource() { return RunContext::Get<ClockSeed>().source; }

}  // namespace

void Pcg32::Seed(std::uint64_t seed) {
  state_ = 0;
  Next();
  state_ += seed;
  Next();
}

std::uint32_t Pcg32::Next() {
  const std::uint64_t old = state_;
  // One fixed stream (the increment must be odd).
  state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
  const std::uint32_t xorshifted = std::uint32_t(((old >> 18u) ^ old) >> 27u);
  const std::uint32_t rot = std::uint32_t(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::value() { return UnitInclusive(NextWord()); }

int Random::Range(int min, int maxExclusive) {
  return UniformInt([] { return NextWord(); }, min, maxExclusive);
}

float Random::Range(float min, float max) {
  const float r = min + (max - min) * value();
  // Rounding can step just past an end; keep the result inside the closed range.
  const float lo = std::min(min, max), hi = std::max(min, max);
  return std::clamp(r, lo, hi);
}

void Random::InitState(int seed) { Shared().own.Seed(std::uint64_t(std::uint32_t(seed))); }

std::uint32_t Random::NextWord() { return Shared().Next(); }

void Random::SetSource(RandomSource source) { Shared().source = std::move(source); }

SeededRandom::SeededRandom(int seed) : gen_(std::uint64_t(std::uint32_t(seed))) {}

SeededRandom SeededRandom::FromClock() {
  if (auto& source = ClockSeedSource()) return SeededRandom(source());
  // The low 32 bits of the millisecond count: generators made in different milliseconds differ.
  return SeededRandom(int(std::uint32_t(Clock::UnixMilliseconds())));
}

void SeededRandom::SetClockSeedSource(std::function<int()> source) { ClockSeedSource() = std::move(source); }

int SeededRandom::Next(int maxExclusive) { return Next(0, maxExclusive); }

int SeededRandom::Next(int min, int maxExclusive) {
  return UniformInt([this] { return gen_.Next(); }, min, maxExclusive);
}

double SeededRandom::NextDouble() {
  const std::uint64_t hi = gen_.Next() >> 5;                    // 27 bits
  const std::uint64_t lo = gen_.Next() >> 6;                    // 26 bits
  return double((hi << 26) | lo) * (1.0 / 9007199254740992.0);  // / 2^53
}

}  // namespace fh
