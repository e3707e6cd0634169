// The openssl command as an oracle: a shell command's standard output (its errors dropped).
#pragma once

#include <cstdio>
#include <string>

namespace tobri::testing {

inline std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  while (size_t got = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, got);
  pclose(pipe);
  return out;
}

}  // namespace tobri::testing
