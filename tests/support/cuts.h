// The ways a text read a buffer at a time may be cut, for tests that read it in pieces: at each
// single place (into two pieces, one of them maybe empty), and everywhere (pieces of one byte).
#pragma once

#include <cstddef>
#include <vector>

namespace testing {

inline std::vector<std::vector<size_t>> WaysToCut(size_t size) {
  std::vector<std::vector<size_t>> ways;
  for (size_t cut = 0; cut <= size; ++cut) ways.push_back({cut});
  ways.emplace_back();
  for (size_t cut = 1; cut < size; ++cut) ways.back().push_back(cut);
  return ways;
}

}  // namespace testing
