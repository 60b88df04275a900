/*
 * Fills a pool with consecutive integers, then moves randomly picked ones to the result until the
 * pool is empty.
 */
#include "framework/util/shuffle_util.h"

namespace Vantor {

std::vector<int> ShuffleUtil::List(int start, int len) {
  std::vector<int> pool;
  // A zero or negative `len` gives an empty list.
  for (int i = 0; i < len; ++i) pool.push_back(start + i);
  std::vector<int> out;
  out.reserve(pool.size());
  while (!pool.empty()) {
    const int i = fh::Random::Range(0, int(pool.size()));
    out.push_back(pool[std::size_t(i)]);
    pool.erase(pool.begin() + i);
  }
  return out;
}

}  // namespace Vantor
