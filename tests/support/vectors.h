// The published known-answer vectors of tests/vectors, read at run time.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace tobri::testing {

// Where a file of tests/vectors is, for a program that reads it itself.
std::string VectorFilePath(const std::string& name);

// One file of tests/vectors, parsed; throws std::runtime_error naming the path when it cannot be
// opened. Keep the result in a variable before looping over a part of it: a loop over a member
// of the returned temporary outlives it.
nlohmann::json LoadVectorFile(const std::string& name);

}  // namespace tobri::testing
