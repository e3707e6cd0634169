// start_time TOBRI TOBRI_CLI [DOUBLED_CLI]: how long the programs take to start, as a user waits
// for them.
//
// - The window: from starting `tobri` to the X server mapping the start-up notice (run it under
//   an X display, e.g. xvfb-run). Target: about 200 ms.
// - The command line: one two-key 3DES block through `tobri-cli` as a whole process, beside
//   `openssl enc` doing the same block. Target: about the same time (at most 1.5x).
// - Batch mode: one-block DES requests a second through `tobri-cli batch`, beside one
//   `tobri-cli des` process per request. Target: at least 100,000 a second. DOUBLED_CLI, a
//   tobri-cli that holds every page twice, must keep that rate: a request builds only its page.
// - Checked batch: 10,000 requests of four pages, each with what its answer must hold, through
//   `tobri-cli batch --check`, beside `tobri-cli batch` answering the same file. Target: at most
//   1.1x its time.
// - A digest of a big file: SHA-256 of 64 MiB piped into `tobri-cli hash` as Base64, beside
//   `sha256sum` reading the bytes. Target: at most twice its time.
//
// Each is started once to warm the file cache, then timed kRuns times (a batch kBatchRuns
// times); the median counts.
// Prints a table like tobri_bench's and exits with 1 when a target is missed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 15;
constexpr int kBatchRuns = 3;
constexpr int kBatchRequests = 100000;
constexpr double kBatchLimitPerSecond = 100000;
// The rate with twice the pages, over the rate with the shipped pages.
constexpr double kDoubledLimitRatio = 0.9;
constexpr double kWindowLimitMs = 200;
constexpr double kCliLimitRatio = 1.5;
constexpr int kCheckRequests = 10000;
constexpr double kCheckLimitRatio = 1.1;
// SHA-256 of 64 MiB piped into tobri-cli as Base64, beside sha256sum reading the bytes.
constexpr size_t kHashBytes = size_t{64} << 20;
constexpr double kHashLimitRatio = 2;
constexpr const char* kNoticeTitle = "Yelmar Quindrel @";
constexpr int kWaitForWindowMs = 10000;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Starts the program args[0] reading `input` (nothing when empty), its output discarded.
pid_t Start(const std::vector<std::string>& args, const std::string& input = "") {
  pid_t pid = fork();
  if (pid != 0) return pid;
  int in = open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY);
  int out = open("/dev/null", O_WRONLY);
  if (in < 0 || out < 0) _exit(127);
  dup2(in, STDIN_FILENO);
  dup2(out, STDOUT_FILENO);
  dup2(out, STDERR_FILENO);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

// The whole process, start to exit; negative when it fails.
double TimeProcess(const std::vector<std::string>& args, const std::string& input = "") {
  Clock::time_point start = Clock::now();
  pid_t pid = Start(args, input);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  double ms = MillisecondsSince(start);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

// The window's title as the X server holds it: _NET_WM_NAME (UTF-8), else WM_NAME.
std::string TitleOf(Display* display, Window window) {
  for (const char* name : {"_NET_WM_NAME", "WM_NAME"}) {
    Atom property = XInternAtom(display, name, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 256, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
      std::string title(reinterpret_cast<char*>(data), count);
      XFree(data);
      if (format == 8 && count > 0) return title;
    }
  }
  return "";
}

// From starting the window program to the notice being mapped; negative when it never is.
double TimeWindow(Display* display, const std::string& tobri) {
  Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, True);  // drops events of earlier runs
  Clock::time_point start = Clock::now();
  pid_t pid = Start({tobri});
  double ms = -1;
  while (ms < 0 && MillisecondsSince(start) < kWaitForWindowMs) {
    if (XPending(display) == 0) {
      pollfd fd{ConnectionNumber(display), POLLIN, 0};
      poll(&fd, 1, 10);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify && TitleOf(display, event.xmap.window) == kNoticeTitle)
      ms = MillisecondsSince(start);
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  XSelectInput(display, root, NoEventMask);
  return ms;
}

template <typename Run>
double Median(Run run, int runs = kRuns) {
  run();  // warms the file cache
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    double ms = run();
    if (ms < 0) return -1;
    times.push_back(ms);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// A file of `count` one-block DES requests for `tobri-cli batch` (the FIPS 81 example); its
// path, or "" when it cannot be written.
std::string WriteDesRequests(int count) {
  char path[] = "/tmp/start_time_batchXXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return "";
  FILE* file = fdopen(fd, "w");
  for (int i = 0; i < count; ++i)
    std::fputs(
        "{\"page\": \"des\", \"button\": \"encrypt\", \"fields\": {\"data\": "
        "\"0123456789ABCDEF\", \"key\": \"133457799BBCDFF1\"}}\n",
        file);
  return std::fclose(file) == 0 ? path : "";
}

// A file of `count` requests of four pages in turn (DES, CMAC, a PIN block, a key check value),
// each with the answer's published value as "expect"; its path, or "" when it cannot be written.
std::string WriteCheckedRequests(int count) {
  static const char* const kRequests[] = {
      R"({"page": "des", "button": "encrypt", "fields": {"data": "0123456789ABCDEF", )"
      R"("key": "133457799BBCDFF1"}, "expect": {"result": "85E813540F0AB405"}})",
      R"({"page": "mac", "fields": {"key": "2B7E151628AED2A6ABF7158809CF4F3C", )"
      R"("data": "6BC1BEE22E409F96E93D7E117393172A"}, "choices": {"algorithm": "cmac", )"
      R"("cipher": "aes"}, "expect": {"result": "070a16b4 6b4d4144 f79bdd9d d04a287c"}})",
      R"({"page": "pin", "button": "encode", "fields": {"pin": "1234", "pan": "4012345678909"}, )"
      R"("choices": {"format": "0"}, "expect": {"pin-block": "041274EDCBA9876F"}, )"
      R"("expect-exit": 0})",
      R"({"page": "keys", "fields": {"key": "0123456789ABCDEFFEDCBA9876543210"}, )"
      R"("expect": {"kcv": "08D7B4"}, "expect-message": null})",
  };
  char path[] = "/tmp/start_time_checkXXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return "";
  FILE* file = fdopen(fd, "w");
  for (int i = 0; i < count; ++i) {
    std::fputs(kRequests[i % 4], file);
    std::fputc('\n', file);
  }
  return std::fclose(file) == 0 ? path : "";
}

// 64 MiB of bytes in a file and the same as Base64 in another, for the digest row; the two
// paths, or "" when they cannot be written.
std::pair<std::string, std::string> WriteHashInputs() {
  char bytes_path[] = "/tmp/start_time_bytesXXXXXX", text_path[] = "/tmp/start_time_b64XXXXXX";
  const int bytes_fd = mkstemp(bytes_path), text_fd = mkstemp(text_path);
  if (bytes_fd < 0 || text_fd < 0) return {"", ""};
  FILE* bytes = fdopen(bytes_fd, "w");
  FILE* text = fdopen(text_fd, "w");
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  uint32_t state = 20261215;
  char group[3], encoded[4];
  for (size_t done = 0; done < kHashBytes; done += 3) {
    for (char& byte : group) {
      state = state * 1664525u + 1013904223u;
      byte = static_cast<char>(state >> 24);
    }
    const size_t take = std::min<size_t>(3, kHashBytes - done);
    const uint32_t bits = uint32_t{static_cast<uint8_t>(group[0])} << 16 |
                          (take > 1 ? uint32_t{static_cast<uint8_t>(group[1])} << 8 : 0) |
                          (take > 2 ? uint32_t{static_cast<uint8_t>(group[2])} : 0);
    for (int i = 0; i < 4; ++i) encoded[i] = kAlphabet[(bits >> (18 - 6 * i)) & 63];
    if (take < 3) encoded[3] = '=';
    if (take < 2) encoded[2] = '=';
    std::fwrite(group, 1, take, bytes);
    std::fwrite(encoded, 1, 4, text);
  }
  const bool written = std::fclose(bytes) == 0 && std::fclose(text) == 0;
  if (!written) return {"", ""};
  return {bytes_path, text_path};
}

std::string PerSecond(double rate) {
  if (rate < 0) return "error";
  char text[32];
  std::snprintf(text, sizeof text, "%.0f/s", rate);
  return text;
}

std::string Shown(double ms) {
  if (ms < 0) return "error";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f ms", ms);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: start_time TOBRI TOBRI_CLI [DOUBLED_CLI]\n");
    return 2;
  }
  const std::string tobri = argv[1], cli = argv[2], doubled = argc == 4 ? argv[3] : "";
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "start_time: no X display (run it under xvfb-run -a)\n");
    return 2;
  }
  char block[] = "/tmp/start_time_blockXXXXXX";
  int fd = mkstemp(block);
  if (fd < 0 || write(fd, "\0\0\0\0\0\0\0\0", 8) != 8) return 2;
  close(fd);

  const std::string key = "0123456789ABCDEFFEDCBA9876543210";
  double window = Median([&] { return TimeWindow(display, tobri); });
  double ours = Median([&] {
    return TimeProcess(
        {cli, "3des", "--blocks", "1", "--data", "0000000000000000", "--key", key, "encrypt"});
  });
  double theirs = Median([&] {
    return TimeProcess({"openssl", "enc", "-des-ede-ecb", "-K", key, "-nopad", "-in", block});
  });
  unlink(block);
  XCloseDisplay(display);

  const std::string requests = WriteDesRequests(kBatchRequests);
  const double batch_ms = requests.empty() ? -1
                                           : Median(
                                                 [&] {
                                                   return TimeProcess({cli, "batch", requests});
                                                 },
                                                 kBatchRuns);
  const double doubled_ms = requests.empty() || doubled.empty()
                                ? -1
                                : Median(
                                      [&] {
                                        return TimeProcess({doubled, "batch", requests});
                                      },
                                      kBatchRuns);
  if (!requests.empty()) unlink(requests.c_str());
  const double call_ms = Median([&] {
    return TimeProcess(
        {cli, "des", "encrypt", "--data", "0123456789ABCDEF", "--key", "133457799BBCDFF1"});
  });
  const double batch_rate = batch_ms > 0 ? kBatchRequests / batch_ms * 1000 : -1;
  const double doubled_rate = doubled_ms > 0 ? kBatchRequests / doubled_ms * 1000 : -1;
  const double call_rate = call_ms > 0 ? 1000 / call_ms : -1;

  const std::string checked = WriteCheckedRequests(kCheckRequests);
  const double check_ms = checked.empty()
                              ? -1
                              : Median(
                                    [&] {
                                      return TimeProcess({cli, "batch", "--check", checked});
                                    },
                                    kBatchRuns);
  const double unchecked_ms = checked.empty() ? -1
                                              : Median(
                                                    [&] {
                                                      return TimeProcess({cli, "batch", checked});
                                                    },
                                                    kBatchRuns);
  if (!checked.empty()) unlink(checked.c_str());

  const auto [hash_bytes, hash_text] = WriteHashInputs();
  const double hash_ours = hash_text.empty() ? -1 : Median([&, path = hash_text] {
    return TimeProcess({cli, "hash", "--data-format", "base64", "--data", "-"}, path);
  });
  const double hash_theirs = hash_bytes.empty() ? -1 : Median([&, path = hash_bytes] {
    return TimeProcess({"sha256sum", path});
  });
  if (!hash_bytes.empty()) unlink(hash_bytes.c_str());
  if (!hash_text.empty()) unlink(hash_text.c_str());

  bool window_ok = window >= 0 && window <= kWindowLimitMs;
  bool hash_ok = hash_ours >= 0 && hash_theirs > 0 && hash_ours <= kHashLimitRatio * hash_theirs;
  bool cli_ok = ours >= 0 && theirs >= 0 && ours <= kCliLimitRatio * theirs;
  bool batch_ok = batch_rate >= kBatchLimitPerSecond;
  char ratio[32] = "-";
  if (ours >= 0 && theirs > 0) std::snprintf(ratio, sizeof ratio, "%.1fx", ours / theirs);
  char heading[48], window_target[16], cli_target[16];
  std::snprintf(heading, sizeof heading, "start (median of %d)", kRuns);
  std::snprintf(window_target, sizeof window_target, "< %g ms", kWindowLimitMs);
  std::snprintf(cli_target, sizeof cli_target, "<= %gx", kCliLimitRatio);
  std::printf("\n%-36s %11s %11s %9s %9s  %s\n", heading, "ours", "theirs", "ratio", "target",
              "ok");
  std::printf("%-36s %11s %11s %9s %9s  %s\n", "window: start to notice on screen",
              Shown(window).c_str(), "-", "-", window_target, window_ok ? "ok" : "FAIL");
  std::printf("%-36s %11s %11s %9s %9s  %s\n", "tobri-cli 3des block (openssl enc)",
              Shown(ours).c_str(), Shown(theirs).c_str(), ratio, cli_target,
              cli_ok ? "ok" : "FAIL");
  char batch_ratio[32] = "-", batch_target[24];
  if (batch_rate > 0 && call_rate > 0)
    std::snprintf(batch_ratio, sizeof batch_ratio, "%.0fx", batch_rate / call_rate);
  std::snprintf(batch_target, sizeof batch_target, ">= %.0f/s", kBatchLimitPerSecond);
  std::printf("%-36s %11s %11s %9s %9s  %s\n", "tobri-cli batch DES (process a call)",
              PerSecond(batch_rate).c_str(), PerSecond(call_rate).c_str(), batch_ratio,
              batch_target, batch_ok ? "ok" : "FAIL");
  bool doubled_ok = true;
  if (!doubled.empty()) {
    doubled_ok =
        doubled_rate > 0 && batch_rate > 0 && doubled_rate >= kDoubledLimitRatio * batch_rate;
    char doubled_ratio[32] = "-", doubled_target[24];
    if (doubled_ok || (doubled_rate > 0 && batch_rate > 0))
      std::snprintf(doubled_ratio, sizeof doubled_ratio, "%.2fx", doubled_rate / batch_rate);
    std::snprintf(doubled_target, sizeof doubled_target, ">= %.1fx", kDoubledLimitRatio);
    std::printf("%-36s %11s %11s %9s %9s  %s\n", "batch DES, twice the pages (shipped)",
                PerSecond(doubled_rate).c_str(), PerSecond(batch_rate).c_str(), doubled_ratio,
                doubled_target, doubled_ok ? "ok" : "FAIL");
  }
  const bool check_ok =
      check_ms > 0 && unchecked_ms > 0 && check_ms <= kCheckLimitRatio * unchecked_ms;
  char check_ratio[32] = "-", check_target[16];
  if (check_ms > 0 && unchecked_ms > 0)
    std::snprintf(check_ratio, sizeof check_ratio, "%.2fx", check_ms / unchecked_ms);
  std::snprintf(check_target, sizeof check_target, "<= %gx", kCheckLimitRatio);
  std::printf("%-36s %11s %11s %9s %9s  %s\n", "batch --check 10,000 mixed (batch)",
              Shown(check_ms).c_str(), Shown(unchecked_ms).c_str(), check_ratio, check_target,
              check_ok ? "ok" : "FAIL");
  char hash_ratio[32] = "-", hash_target[16];
  if (hash_ours >= 0 && hash_theirs > 0)
    std::snprintf(hash_ratio, sizeof hash_ratio, "%.1fx", hash_ours / hash_theirs);
  std::snprintf(hash_target, sizeof hash_target, "<= %gx", kHashLimitRatio);
  std::printf("%-36s %11s %11s %9s %9s  %s\n", "tobri-cli hash 64 MiB Base64 (sha256sum)",
              Shown(hash_ours).c_str(), Shown(hash_theirs).c_str(), hash_ratio, hash_target,
              hash_ok ? "ok" : "FAIL");
  return window_ok && cli_ok && batch_ok && doubled_ok && check_ok && hash_ok ? 0 : 1;
}
