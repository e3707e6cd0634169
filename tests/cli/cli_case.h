// A row of a command-line test table: tobri-cli's arguments, and its exit code and output.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "tests/cli/cli_runner.h"

namespace tobri {

struct CliCase {
  const char* name;
  std::string arguments;  // after `tobri-cli`
  int exit_code;
  std::string out;  // standard output, whole
  // Standard error, whole; null for a usage error whose wording is not the point (it must still
  // say something).
  const char* err;
};

inline void ExpectCliCase(const CliCase& c) {
  const CliResult r = RunCli(c.arguments);
  EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
  EXPECT_EQ(r.out, c.out);
  if (c.err != nullptr) {
    EXPECT_EQ(r.err, c.err);
  } else {
    EXPECT_FALSE(r.err.empty());
  }
}

// The case's name with every character GoogleTest does not take in a name as '_'.
inline std::string CliCaseName(const ::testing::TestParamInfo<CliCase>& param_info) {
  std::string name = param_info.param.name;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

}  // namespace tobri
