// The benchmark program's entry point: runs the benchmarks as Google Benchmark does (all of its
// --benchmark_* flags work), then prints one table of our time beside the independent library's
// time for the same job, the ratio ours/theirs and the speed we hold ourselves to. Exits with 1
// when a target is missed, so a script can tell. Times are CPU time per call. The table opens
// with the build type, compiler and flags the program was built with (from CMake).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// A row of the table: ours alone against an absolute bound (theirs empty, limit in ns), ours
// over theirs at most `limit` (kMaxRatio), or at least `limit` (kMinRatio, for comparing two
// of ours). limit 0 means no target: the row is shown for information.
enum class Check { kMaxRatio, kMinRatio, kMaxTime };

struct Row {
  const char* job;
  const char* ours;
  const char* theirs;
  Check check;
  double limit;
};

constexpr double kMillisecond = 1e6;

// clang-format off
const Row kRows[] = {
    {"DES, 1 block + key schedule",        "Des/tobri",            "Des/openssl",            Check::kMaxRatio, 30},
    {"3DES, 1 block + key schedule",       "TripleDes/tobri/1",    "TripleDes/openssl/1",    Check::kMaxRatio, 0},
    {"3DES, 2 blocks + key schedule",      "TripleDes/tobri/2",    "TripleDes/openssl/2",    Check::kMaxRatio, 0},
    {"3DES CBC, 2 blocks + key schedule",  "TripleDesCbc/tobri",   "TripleDesCbc/openssl",   Check::kMaxRatio, 0},
    {"AES-128, 1 block + key schedule",    "Aes/tobri",            "Aes/openssl",            Check::kMaxRatio, 20},
    {"AES-128 block, instructions/tables", "AesBlock/instructions/16", "AesBlock/tables/16", Check::kMaxRatio, 0},
    {"AES-256 block, instructions/tables", "AesBlock/instructions/32", "AesBlock/tables/32", Check::kMaxRatio, 0},
    {"AES-128 block, instructions/OpenSSL", "AesBlock/instructions/16", "AesBlock/openssl/16", Check::kMaxRatio, 0},
    {"AES-256 block, instructions/OpenSSL", "AesBlock/instructions/32", "AesBlock/openssl/32", Check::kMaxRatio, 0},
    {"1 MiB AES-128/CFB8, instr./tables",  "Modes/AES-128/CFB8/tobri", "AesTablesModes/AES-128/CFB8", Check::kMaxRatio, 0},
    {"1 MiB AES-256/CFB8, instr./tables",  "Modes/AES-256/CFB8/tobri", "AesTablesModes/AES-256/CFB8", Check::kMaxRatio, 0},
    {"CAST-128, 1 block + key schedule",   "Cast128/tobri",        "Cast128/openssl",        Check::kMaxRatio, 5},
    {"IDEA encrypt, 1 block + key",        "Idea/tobri/1",         "",                       Check::kMaxTime,  2000},
    {"IDEA decrypt, 1 block + key",        "Idea/tobri/2",         "",                       Check::kMaxTime,  2000},
    {"DUKPT AES-256, 16 counter bits set", "DukptAes256/tobri",    "",                       Check::kMaxTime,  0.1 * kMillisecond},
    {"ISO 8583 decode, 300 bytes/DES click", "Iso8583Decode300/tobri", "Page/Des",           Check::kMaxRatio, 2},
    {"ODA chain 1984-bit: issuer, ICC, DDA", "OdaWholeChain1984/tobri", "",              Check::kMaxTime,  2 * kMillisecond},
    {"SHA-1 of 32,760 bytes",              "Sha1/tobri",           "Sha1/openssl",           Check::kMaxRatio, 4},
    {"RSA worst case, 16-bit digits",      "DigitsPowMod16/tobri", "DigitsPowMod/gmp",       Check::kMaxRatio, 300},
    {"RSA worst case, 8-bit digits",       "DigitsPowMod8/tobri",  "DigitsPowMod/gmp",       Check::kMaxRatio, 500},
    {"RSA 8-bit over 16-bit digits",       "DigitsPowMod8/tobri",  "DigitsPowMod16/tobri",   Check::kMinRatio, 1.7},
    {"MwModPower, 1024 digits",            "MwModPower/tobri",     "MwModPower/gmp",         Check::kMaxRatio, 3},
    {"Python's pow over MwModPower",       "MwModPower/python/iterations:2/manual_time",
                                                                   "MwModPower/tobri",       Check::kMinRatio, 3},
    {"MwMultiply, 1024 x 1024 digits",     "MwMultiply/tobri",     "MwMultiply/gmp",         Check::kMaxRatio, 3},
    {"MwQuotient, 2048 / 1024 digits",     "MwQuotient/tobri",     "MwQuotient/gmp",         Check::kMaxRatio, 3},
    {"MwRemainder, 2048 / 1024 digits",    "MwRemainder/tobri",    "MwRemainder/gmp",        Check::kMaxRatio, 3},
    {"MwModInverse, 1024 digits",          "MwModInverse/tobri",   "MwModInverse/gmp",       Check::kMaxRatio, 6},
    {"MwGcd, 1024 digits",                 "MwGcd/tobri",          "MwGcd/gmp",              Check::kMaxRatio, 6},
};
// clang-format on

// One mebibyte through a cipher and mode ("Modes/<cipher>/<mode>/tobri", modes_bench.cpp), beside
// OpenSSL's ".../openssl" where it has one: AES within 0.1 s, every other cipher within 0.5 s.
constexpr const char* kModesPrefix = "Modes/";
constexpr double kModesLimit = 500 * kMillisecond;
constexpr double kAesModesLimit = 100 * kMillisecond;
// The same jobs through the Modes page's handler, typed and shown as hex ("ModesPage/<cipher>/
// <mode>", page_bench.cpp), beside the same OpenSSL rows and held to the same limits.
constexpr const char* kModesPagePrefix = "ModesPage/";

// Page clicks are found by name; every one but the powers and the clicks over a mebibyte of data
// must answer within 1 ms; those over a mebibyte within 0.5 s.
constexpr const char* kPagePrefix = "Page/";
const char* const kPagePowers[] = {"Page/RsaPower8", "Page/RsaPower16", "Page/CalcPower"};
const char* const kPageMebibytes[] = {"Page/MacCmacMiB", "Page/MacRetailMiB"};
constexpr double kPageMebibyteLimit = 500 * kMillisecond;

struct Measured {
  double ns = 0;
  bool failed = false;
};

// Shows the usual console output and keeps each benchmark's CPU time per iteration (the median
// when --benchmark_repetitions asks for several runs). A benchmark that times a job in another
// process reports that process's CPU time as its manual time, which is kept instead.
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      const std::string name = run.run_name.str();
      if (times_.find(name) == times_.end()) order_.push_back(name);
      Measured& measured = times_[name];
      measured.failed = run.error_occurred;
      const bool manual = run.run_name.time_type == "manual_time";
      const double time = manual ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
      measured.ns = time / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
    }
  }
  const std::map<std::string, Measured>& Times() const { return times_; }
  const std::vector<std::string>& Order() const { return order_; }

 private:
  std::map<std::string, Measured> times_;
  std::vector<std::string> order_;
};

std::string FormatTime(double ns) {
  char text[32];
  if (ns >= kMillisecond) {
    std::snprintf(text, sizeof text, "%.2f ms", ns / kMillisecond);
  } else if (ns >= 1e3) {
    std::snprintf(text, sizeof text, "%.2f us", ns / 1e3);
  } else {
    std::snprintf(text, sizeof text, "%.0f ns", ns);
  }
  return text;
}

class Table {
 public:
  explicit Table(const std::map<std::string, Measured>& times) : times_(times) {
    std::printf("\n%-36s %11s %11s %9s %9s  %s\n", "job", "ours", "theirs", "ratio", "target",
                "ok");
  }

  void Add(const Row& row) {
    const Measured* ours = Find(row.ours);
    const bool alone = row.check == Check::kMaxTime;
    // A time bound may still show the independent library beside it, when it has the job.
    const Measured* theirs = row.theirs[0] == '\0' ? nullptr : Find(row.theirs);
    if (ours == nullptr || (!alone && theirs == nullptr)) return;  // filtered out of this run
    char ratio[32] = "-", target[32] = "-";
    bool ok = !ours->failed && (alone || !theirs->failed);
    const double value = theirs == nullptr ? 0 : ours->ns / theirs->ns;
    if (theirs != nullptr && !theirs->failed) std::snprintf(ratio, sizeof ratio, "%.1fx", value);
    if (alone) {
      if (row.limit > 0)
        std::snprintf(target, sizeof target, "< %s", FormatTime(row.limit).c_str());
      ok = ok && ours->ns < row.limit;
    } else {
      if (row.check == Check::kMaxRatio && row.limit > 0) {
        std::snprintf(target, sizeof target, "<= %gx", row.limit);
        ok = ok && value <= row.limit;
      } else if (row.check == Check::kMinRatio) {
        std::snprintf(target, sizeof target, ">= %gx", row.limit);
        ok = ok && value >= row.limit;
      }
    }
    const bool checked = row.limit > 0;
    std::printf("%-36s %11s %11s %9s %9s  %s\n", row.job, Shown(ours).c_str(),
                theirs == nullptr ? "-" : Shown(theirs).c_str(), ratio, target,
                !checked ? "" : (ok ? "ok" : "FAIL"));
    if (checked && !ok) ++missed_;
  }

  int Missed() const { return missed_; }

 private:
  const Measured* Find(const std::string& name) const {
    auto it = times_.find(name);
    return it == times_.end() ? nullptr : &it->second;
  }
  static std::string Shown(const Measured* measured) {
    return measured->failed ? "error" : FormatTime(measured->ns);
  }

  const std::map<std::string, Measured>& times_;
  int missed_ = 0;
};

template <size_t N>
bool IsNamed(const std::string& name, const char* const (&names)[N]) {
  for (const char* listed : names) {
    if (name == listed) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nbuild: %s, %s, flags %s", TOBRI_BUILD_TYPE, TOBRI_COMPILER, TOBRI_CXX_FLAGS);
  Table table(reporter.Times());
  for (const Row& row : kRows) table.Add(row);
  const std::string ours_suffix = "/tobri";
  for (const std::string& name : reporter.Order()) {
    if (name.rfind(kModesPrefix, 0) != 0 || !name.ends_with(ours_suffix)) continue;
    const std::string job =
        "1 MiB " + name.substr(std::string(kModesPrefix).size(),
                               name.size() - ours_suffix.size() - std::string(kModesPrefix).size());
    const std::string theirs = name.substr(0, name.size() - ours_suffix.size()) + "/openssl";
    const bool aes = name.rfind("Modes/AES", 0) == 0;
    table.Add({job.c_str(), name.c_str(), theirs.c_str(), Check::kMaxTime,
               aes ? kAesModesLimit : kModesLimit});
  }
  for (const std::string& name : reporter.Order()) {
    if (name.rfind(kModesPagePrefix, 0) != 0) continue;
    const std::string cipher_mode = name.substr(std::string(kModesPagePrefix).size());
    const std::string job = "page, 1 MiB " + cipher_mode;
    const std::string theirs = kModesPrefix + cipher_mode + "/openssl";
    const bool aes = cipher_mode.rfind("AES", 0) == 0;
    table.Add({job.c_str(), name.c_str(), theirs.c_str(), Check::kMaxTime,
               aes ? kAesModesLimit : kModesLimit});
  }
  for (const std::string& name : reporter.Order()) {
    if (name.rfind(kPagePrefix, 0) != 0) continue;
    const std::string job = "click " + name.substr(std::string(kPagePrefix).size());
    const double limit = IsNamed(name, kPagePowers)      ? 0
                         : IsNamed(name, kPageMebibytes) ? kPageMebibyteLimit
                                                         : kMillisecond;
    table.Add({job.c_str(), name.c_str(), "", Check::kMaxTime, limit});
  }
  if (table.Missed() != 0) {
    std::printf("\n%d target(s) missed\n", table.Missed());
    return 1;
  }
  return 0;
}
