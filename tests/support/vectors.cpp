#include "tests/support/vectors.h"

#include <fstream>
#include <stdexcept>

namespace tobri::testing {

std::string VectorFilePath(const std::string& name) {
  return std::string(TOBRI_VECTORS_DIR) + "/" + name;
}

nlohmann::json LoadVectorFile(const std::string& name) {
  const std::string path = VectorFilePath(name);
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot open " + path);
  return nlohmann::json::parse(file);
}

}  // namespace tobri::testing
