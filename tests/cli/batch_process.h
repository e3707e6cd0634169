// `tobri-cli batch` as a child process with a pipe to its standard input and one from its
// standard output, for tests that talk to it line by line or measure what it used.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/cli/cli_paths.h"

namespace tobri {

// Two requests the batch tests send and their answers: the FIPS 81 / common DES example (key
// 133457799BBCDFF1, 0123456789ABCDEF -> 85E813540F0AB405), and a key too short, which the page
// answers with a message.
inline constexpr const char* kDes =
    R"({"page": "des", "button": "encrypt", "fields": {"data": "0123456789ABCDEF", )"
    R"("key": "133457799BBCDFF1"}})";
inline constexpr const char* kDesAnswer =
    R"({"fields":{"data":"0123456789ABCDEF","key":"133457799BBCDFF1",)"
    R"("result":"85E813540F0AB405"},"choices":{},"message":null,"exit":0})";
inline constexpr const char* kShortKey =
    R"({"page": "des", "button": "decrypt", "fields": {"data": "00", "key": "1334"}})";
inline constexpr const char* kShortKeyAnswer =
    R"({"fields":{"data":"00","key":"1334","result":""},"choices":{},)"
    R"("message":{"text":"DATA 8 Bytes!!!","type":"plain"},"exit":1})";

class BatchProcess {
 public:
  BatchProcess() {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
      // AddressSanitizer holds freed memory back in a quarantine of up to 256 MB, which would
      // look like growth; without it the figure is the program's own.
      std::string asan = "quarantine_size_mb=1";
      if (const char* options = std::getenv("ASAN_OPTIONS"))
        asan = std::string(options) + ':' + asan;
      setenv("ASAN_OPTIONS", asan.c_str(), 1);
      execl(kTobriCli, kTobriCli, "batch", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
    signal(SIGPIPE, SIG_IGN);  // a child that died shows as a failed write, not a dead test
  }

  ~BatchProcess() {
    CloseInput();
    if (from_ >= 0) close(from_);
    if (pid_ > 0) Wait();
  }

  bool Started() const { return pid_ > 0; }

  bool Write(const std::string& text) {
    for (size_t done = 0; done < text.size();) {
      ssize_t n = write(to_, text.data() + done, text.size() - done);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }

  void CloseInput() {
    if (to_ >= 0) close(to_);
    to_ = -1;
  }

  // The next line without its LF; false at the end of the output or after `timeout_ms` without
  // a whole line.
  bool ReadLine(std::string& line, int timeout_ms = 10000) {
    for (;;) {
      const size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return true;
      }
      pollfd fd{from_, POLLIN, 0};
      if (poll(&fd, 1, timeout_ms) <= 0) return false;
      char chunk[65536];
      ssize_t n = read(from_, chunk, sizeof chunk);
      if (n <= 0) return false;
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }

  // The exit code (-1 when it did not exit), and its peak resident memory in kilobytes.
  int Wait() {
    if (pid_ <= 0) return exit_code_;
    int status = 0;
    rusage usage{};
    if (wait4(pid_, &status, 0, &usage) == pid_) {
      exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      max_rss_kb_ = usage.ru_maxrss;
    }
    pid_ = -1;
    return exit_code_;
  }
  long MaxRssKb() const { return max_rss_kb_; }

 private:
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
  std::string buffer_;
  int exit_code_ = -1;
  long max_rss_kb_ = 0;
};

}  // namespace tobri
