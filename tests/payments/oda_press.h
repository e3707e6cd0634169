// A verifying press of the oda page in the engines' terms, for the tests: the options of a case of
// tests/vectors/oda (names as on the page, absent meaning empty) turned into a chain request, run,
// and its result given back as the page writes it: exit code, checks lines and fields in hex.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tobri::testing {

struct OdaPressResult {
  int exit = 0;
  std::string refusal;  // a refused press's sentence; then checks and fields are empty
  std::string checks;   // the lines, joined by line feeds
  std::map<std::string, std::string> fields;  // name to upper-case hex
};

// button: "issuer-key", "icc-key", "sda", "dda" or "cda"; options as in the vector files.
OdaPressResult PressOda(const std::string& button, const nlohmann::json& options);

// Every case of tests/vectors/oda/<file> whose button is among buttons (all when empty), each with
// its group's name added as "group".
std::vector<nlohmann::json> OdaCases(const std::string& file,
                                     const std::vector<std::string>& buttons = {});

}  // namespace tobri::testing
