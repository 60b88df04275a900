// ShuffleUtil: uniform random orders and picks.
//
//   auto order = Vantor::ShuffleUtil::List(0, 5);        // 0..4 in random order (engine generator)
//   auto mixed = Vantor::ShuffleUtil::Sort(names);       // a shuffled copy; `names` is unchanged
//   auto three = Vantor::ShuffleUtil::Range(names, 3);   // the first min(3, size) of a shuffled copy
//   auto one   = Vantor::ShuffleUtil::Get(names);        // one element
//
// Every element has the same chance. `List` draws from the engine's shared generator (fh::Random);
// `Sort`, `Range` and `RandomGet(array)` from a new generator seeded from the wall clock's
// milliseconds (fh::SeededRandom::FromClock); `Get` from a new generator seeded with the
// millisecond part (0-999) of the current local time, so two calls within the same millisecond
// pick the same element. Tests fix fh::Clock (or the clock seed source) to make draws repeatable.
//
// `Get` and `RandomGet` need a non-empty list: an empty one is a programmer's error, reported as an
// assert line, and gives a default-constructed value.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace Vantor {

class ShuffleUtil {
 public:
  /// The integers start .. start + len - 1 in random order.
  static std::vector<int> List(int start, int len);

  template <class T>
  static std::vector<T> Sort(const std::vector<T>& list) {
    fh::SeededRandom rnd = fh::SeededRandom::FromClock();
    return Draw(list, list.size(), rnd);
  }
  template <class T>
  static std::vector<T> RandomClone(const std::vector<T>& list) {
    return Sort(list);
  }

  template <class T>
  static std::vector<T> Range(const std::vector<T>& list, int count) {
    std::vector<T> out = Sort(list);
    if (count < 0) count = 0;
    if (out.size() > std::size_t(count)) out.resize(std::size_t(count));
    return out;
  }
  template <class T>
  static std::vector<T> RandomRange(const std::vector<T>& list, int count) {
    return Range(list, count);
  }

  template <class T>
  static T Get(const std::vector<T>& list) {
    if (!fh::Log::Assert(!list.empty(), "ShuffleUtil::Get: the list is empty")) return T{};
    fh::SeededRandom rnd(fh::Clock::Now().millisecond);
    return list[std::size_t(rnd.Next(int(list.size())))];
  }
  template <class T>
  static T RandomGet(const std::vector<T>& list) {
    return Get(list);
  }

  template <class T, std::size_t N>
  static T RandomGet(const std::array<T, N>& array) {
    return PickArray(std::span<const T>(array));
  }
  template <class T, std::size_t N>
  static T RandomGet(const T (&array)[N]) {
    return PickArray(std::span<const T>(array, N));
  }

 private:
  template <class T>
  static T PickArray(std::span<const T> array) {
    if (!fh::Log::Assert(!array.empty(), "ShuffleUtil::RandomGet: the array is empty")) return T{};
    fh::SeededRandom rnd = fh::SeededRandom::FromClock();
    return array[std::size_t(rnd.Next(int(array.size())))];
  }

  // Draws `count` elements one by one without replacement.
  template <class T>
  static std::vector<T> Draw(const std::vector<T>& list, std::size_t count, fh::SeededRandom& rnd) {
    std::vector<T> pool = list;
    std::vector<T> out;
    out.reserve(count);
    while (out.size() < count && !pool.empty()) {
      const std::size_t i = std::size_t(rnd.Next(int(pool.size())));
      out.push_back(pool[i]);
      pool.erase(pool.begin() + std::ptrdiff_t(i));
    }
    return out;
  }
};

}  // namespace Vantor
