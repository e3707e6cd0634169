// Runs the built tobri-cli as a separate process and captures what it prints.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/page_description.h"
#include "tests/cli/cli_paths.h"

namespace tobri {

// "idea, aes, ...": every page's command, in the window's order.
inline std::string PageList() {
  std::string list;
  for (const PageDescription& page : PageDescriptions())
    list += (list.empty() ? "" : ", ") + page.command;
  return list;
}

struct CliResult {
  int exit_code;
  std::string out;
  std::string err;
};

// Runs a shell command line (through popen's `sh -c`); `input` goes to standard input.
inline CliResult RunShell(const std::string& command_line, const std::string& input = "") {
  // One pair of files per test process: ctest runs several at once.
  const std::string dir = ::testing::TempDir() + "/tobri_cli_" + std::to_string(getpid());
  const std::string in_path = dir + "_in", err_path = dir + "_err";
  std::ofstream(in_path, std::ios::binary) << input;
  // Appended piece by piece: GCC 12 misreads a chain of + on a temporary as an overflow.
  std::string command = command_line;
  command += " <";
  command += in_path;
  command += " 2>";
  command += err_path;
  CliResult result{-1, "", ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  int status = pclose(pipe);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ostringstream err;
  err << std::ifstream(err_path, std::ios::binary).rdbuf();
  result.err = err.str();
  std::remove(in_path.c_str());
  std::remove(err_path.c_str());
  return result;
}

// `arguments` is a shell fragment after the built tobri-cli.
inline CliResult RunCli(const std::string& arguments, const std::string& input = "") {
  std::string command = kTobriCli;
  command += ' ';
  command += arguments;
  return RunShell(command, input);
}

}  // namespace tobri
