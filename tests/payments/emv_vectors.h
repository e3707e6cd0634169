// The cases of tests/vectors/payments/emv.json, group by group.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tobri::testing {

// Every case of every group of emv.json whose name starts with prefix, in file order, each with
// its group's name added as "group". Throws std::runtime_error when no group matches.
std::vector<nlohmann::json> EmvVectorCases(const std::string& prefix);

}  // namespace tobri::testing
