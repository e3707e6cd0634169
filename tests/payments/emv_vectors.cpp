/*
 * Reads payments/emv.json and gathers, in file order, the cases of every group whose name starts
 * with a prefix, each tagged with its group's name.
 */
#include "tests/payments/emv_vectors.h"

#include <stdexcept>

#include "tests/support/vectors.h"

namespace tobri::testing {

std::vector<nlohmann::json> EmvVectorCases(const std::string& prefix) {
  const nlohmann::json file = LoadVectorFile("payments/emv.json");
  std::vector<nlohmann::json> cases;
  bool found = false;
  for (const auto& group : file.at("groups")) {
    const std::string name = group.at("name");
    if (name.rfind(prefix, 0) != 0) continue;
    found = true;
    for (nlohmann::json c : group.at("cases")) {
      c["group"] = name;
      cases.push_back(std::move(c));
    }
  }
  // Throwing keeps a mistyped prefix from yielding a suite with no cases.
  if (!found) throw std::runtime_error("no group of emv.json starts with " + prefix);
  return cases;
}

}  // namespace tobri::testing
