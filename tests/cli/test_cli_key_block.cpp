// tobri-cli keyblock: unwrap and wrap with the contract's option names, the JSON with its field
// names and the obfuscate choice, exit codes 0, 1 and 2, a wrap unwrapped again, and one batch
// line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/cli/cli_case.h"
#include "tests/cli/cli_runner.h"

namespace tobri {
namespace {

// A two-key TDES KBPK, as the refusal for an AES key under it names it. The refusal test changes
// its last digit to get a wrong KBPK.
constexpr char kKbpk[] = "EFE0853B256B583D868F251CE99EA1D9";
// TR-31:2018 A.7.2 as payShield writes it, and X9.143's example with a key set ID.
constexpr char kBlockA[] =
    "A0072K0TN00N0000F40D5672C6D0EC86F860BA88D44D00F0CA9A8CE8CD2F640287A9A9EB";
// The clear key inside kBlockA. The wrap tests wrap it again under other headers and KBPKs, and
// its KCV stays 5C9405 in every one of them.
constexpr char kKey[] = "5DB50B454F8389ADCE573BE50861F2BF";

const CliCase kCases[] = {
    {"UnwrapPrintsTheKey", std::string("keyblock unwrap --kbpk ") + kKbpk + " --block " + kBlockA,
     0, std::string(kKey) + "\n", ""},
    {"UnwrapChangedBlock",
     std::string("keyblock unwrap --kbpk ") + kKbpk +
         " --block A0072K0TN00N0000F40D5672C6D0EC86F860BA88D44D00F0CA9A8CE8CD2F640287A9A9EC",
     1, "",
     "Key block refused: the MAC does not match: the block was changed or the KBPK is wrong.\n"},
    {"WrapWithoutKey", std::string("keyblock wrap --kbpk ") + kKbpk + " --header B0000K0TN00N0000",
     1, "", "The key is empty; type the key to wrap in hex.\n"},
    {"UnknownButton", "keyblock rewrap", 2, "", nullptr},
    {"ReadHeaderPrintsTheVersion", std::string("keyblock read-header --block ") + kBlockA, 0, "A\n",
     ""},
    {"WrapUndefinedUsage",
     std::string("keyblock wrap --kbpk ") + kKbpk + " --header B0000Q9TE00E0000 --key " + kKey, 1,
     "", "Key block refused: key usage Q9 is not one the standards define.\n"},
    {"WrapReservedField",
     std::string("keyblock wrap --kbpk ") + kKbpk + " --header B0000P0TE00E00XX --key " + kKey, 1,
     "", "Key block refused: the reserved field (characters 15 and 16) is XX, not 00.\n"},
    {"WrapAesKeyOf15Bytes",
     "keyblock wrap --kbpk 88E1AB2A2E3DD38C1FA039A536500CC8 --header D0000P0AE00E0000 --key "
     "3F419E1CB7079442AA37474C2EFBF8",
     1, "", "Key block refused: an AES key has 16, 24 or 32 bytes, not 15.\n"},
    {"WrapAesUnderTwoKeyTdes",
     std::string("keyblock wrap --kbpk ") + kKbpk +
         " --header B0000P0AE00E0000 --key 3F419E1CB7079442AA37474C2EFBF8B8",
     1, "", "Key block refused: an AES-128 key is stronger than a two-key TDES KBPK protects.\n"},
    {"UnknownObfuscation",
     std::string("keyblock wrap --obfuscate maybe --kbpk ") + kKbpk +
         " --header B0000K0TN00N0000 --key " + kKey,
     2, "", nullptr},
};

// An empty fixture; kCases supplies the parameter of each instance.
class CliKeyBlock : public ::testing::TestWithParam<CliCase> {};

TEST_P(CliKeyBlock, AnswerAndExitCode) {
  // ExpectCliCase runs the case and checks all three of its results.
  ExpectCliCase(GetParam());
}

// Makes one test per case, named through CliCaseName.
INSTANTIATE_TEST_SUITE_P(Cases, CliKeyBlock, ::testing::ValuesIn(kCases), CliCaseName);

TEST(CliKeyBlockJson, UnwrapNamesEveryFieldAsTheContractDoes) {
  // A version C block with one optional block. The JSON names each part of the header separately.
  const CliResult r = RunCli(
      "keyblock unwrap --json --kbpk B8ED59E0A279A295E9F5ED7944FD06B9 --block "
      "C0096B0TX12S0100KS1800604B120F9292800000BFB9B689CB567E66FC3FEE5AD5F52161FC6545B9D60989015D"
      "02155C");
  // ASSERT rather than EXPECT, so that no parse is tried on the empty output a failure would
  // leave.
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const nlohmann::json j = nlohmann::json::parse(r.out);
  const nlohmann::json& f = j["fields"];
  EXPECT_EQ(f["kbpk"], "B8ED59E0A279A295E9F5ED7944FD06B9");
  EXPECT_EQ(f["key"], "EDB380DD340BC2620247D445F5B8D678");
  EXPECT_EQ(f["kcv"], "F4B08D");
  EXPECT_EQ(f["version"], "C");
  EXPECT_EQ(f["key-usage"], "B0");
  EXPECT_EQ(f["algorithm"], "T");
  EXPECT_EQ(f["mode-of-use"], "X");
  EXPECT_EQ(f["key-version"], "12");
  EXPECT_EQ(f["exportability"], "S");
  // Optional blocks are shown as the two-character ID, a space and the block's data; this block
  // carries a single KS block.
  EXPECT_EQ(f["optional-blocks"], "KS 00604B120F9292800000");
  // Unwrap leaves header empty and fills the separate parts instead; --header is what wrap takes.
  EXPECT_EQ(f["header"], "");
  EXPECT_EQ(j["choices"]["obfuscate"], "no");
  // A null message means nothing was refused and nothing was noted.
  EXPECT_EQ(j["message"], nullptr);
}

TEST(CliKeyBlockJson, ReadHeaderNeedsNoKbpk) {
  // The same block with no KBPK: the header parts are read, but nothing is deciphered, so key
  // stays empty. The length is 96 because the block string is 96 characters long.
  const CliResult r = RunCli(
      "keyblock read-header --json --block "
      "C0096B0TX12S0100KS1800604B120F9292800000BFB9B689CB567E66FC3FEE5AD5F52161FC6545B9D60989015D"
      "02155C");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const nlohmann::json f = nlohmann::json::parse(r.out)["fields"];
  EXPECT_EQ(f["version"], "C");
  EXPECT_EQ(f["key-usage"], "B0");
  EXPECT_EQ(f["algorithm"], "T");
  EXPECT_EQ(f["mode-of-use"], "X");
  EXPECT_EQ(f["key-version"], "12");
  EXPECT_EQ(f["exportability"], "S");
  EXPECT_EQ(f["optional-blocks"], "KS 00604B120F9292800000");
  EXPECT_EQ(f["length"], "96");
  EXPECT_EQ(f["note"], "");
  EXPECT_EQ(f["key"], "");
}

// Both check values appear in unwrap's JSON and in wrap's JSON.
TEST(CliKeyBlockJson, UnwrapAndWrapGiveBothCheckValues) {
  const CliResult u =
      RunCli(std::string("keyblock unwrap --json --kbpk ") + kKbpk + " --block " + kBlockA);
  ASSERT_EQ(u.exit_code, 0) << u.err;
  const nlohmann::json uf = nlohmann::json::parse(u.out)["fields"];
  // The KCV depends on the clear key alone, so it reads 5C9405 both here and after the wrap below
  // under another KBPK. The KBPK's check value is 3 bytes for this TDES KBPK and 5 bytes for the
  // 32-byte AES KBPK below.
  EXPECT_EQ(uf["kcv"], "5C9405");
  EXPECT_EQ(uf["kbpk-kcv"], "C41B33");
  EXPECT_EQ(uf["note"], "");
  const CliResult w = RunCli(
      "keyblock wrap --json --kbpk "
      "88E1AB2A2E3DD38C1FA039A536500CC8A87AB9D62DC92C01058FA79F44657DE6 --header "
      "D0000P0TE00E0000 --key " +
      std::string(kKey));
  ASSERT_EQ(w.exit_code, 0) << w.err;
  const nlohmann::json wf = nlohmann::json::parse(w.out)["fields"];
  EXPECT_EQ(wf["kcv"], "5C9405");
  EXPECT_EQ(wf["kbpk-kcv"], "2331550BC9");
  // The padding is drawn at random, so only the header is compared. Its length field, 0000 as
  // given, is filled in as 0112.
  EXPECT_EQ(wf["block"].get<std::string>().substr(0, 16), "D0112P0TE00E0000");
}

TEST(CliKeyBlockJson, ARefusalLeavesEveryWrittenFieldEmpty) {
  // The KBPK differs from kKbpk in its last digit, and that gives the same sentence as a changed
  // block.
  const CliResult r =
      RunCli("keyblock unwrap --json --kbpk EFE0853B256B583D868F251CE99EA1DB --block " +
             std::string(kBlockA));
  ASSERT_EQ(r.exit_code, 1) << r.err;
  const nlohmann::json j = nlohmann::json::parse(r.out);
  // Every part that unwrap writes is listed, so no field keeps a value from the header it had
  // already parsed.
  for (const char* name : {"key", "kcv", "version", "key-usage", "algorithm", "mode-of-use",
                           "key-version", "exportability", "optional-blocks"})
    EXPECT_EQ(j["fields"][name], "") << name;
  EXPECT_EQ(j["message"]["text"],
            "Key block refused: the MAC does not match: the block was changed or the KBPK is "
            "wrong.");
}

// What wrap prints, unwrapped by a second run, with key length obfuscation: a 16-byte TDES key
// padded as if it had 24.
TEST(CliKeyBlockWrap, UnwrapsAgain) {
  const CliResult wrapped = RunCli(std::string("keyblock wrap --obfuscate yes --kbpk ") + kKbpk +
                                   " --header B0000P0TE00E0000 --key " + kKey);
  ASSERT_EQ(wrapped.exit_code, 0) << wrapped.err;
  // 96 characters plus the newline, and the header's length field below agrees with that count.
  ASSERT_EQ(wrapped.out.size(), 97u) << wrapped.out;
  EXPECT_EQ(wrapped.out.substr(0, 16), "B0096P0TE00E0000");
  // Drops the newline before the block is passed on.
  const std::string block = wrapped.out.substr(0, 96);
  const CliResult unwrapped =
      RunCli(std::string("keyblock unwrap --kbpk ") + kKbpk + " --block " + block + " --json");
  ASSERT_EQ(unwrapped.exit_code, 0) << unwrapped.err;
  const nlohmann::json j = nlohmann::json::parse(unwrapped.out);
  EXPECT_EQ(j["fields"]["key"], kKey);
  EXPECT_EQ(j["fields"]["key-usage"], "P0");
}

// A padding given is the padding used: the same block every time, one that unwraps; another
// padding, another block. A padding of another length than the key takes is refused.
TEST(CliKeyBlockWrap, GivenPaddingGivesOneBlock) {
  // --padding comes last, so each run below only appends its hex.
  const std::string wrap = std::string("keyblock wrap --kbpk ") + kKbpk +
                           " --header B0000P0TE00E0000 --key " + kKey + " --padding ";
  // Two runs with the same padding must print the same block, so nothing else in the wrap varies
  // from run to run.
  const CliResult first = RunCli(wrap + "0102030405FF"), again = RunCli(wrap + "0102030405FF");
  ASSERT_EQ(first.exit_code, 0) << first.err;
  EXPECT_EQ(again.out, first.out);
  // Changing only the last padding byte must change the block.
  EXPECT_NE(RunCli(wrap + "0102030405FE").out, first.out);
  // The trailing newline is dropped before the block is passed as --block.
  const CliResult unwrapped = RunCli(std::string("keyblock unwrap --kbpk ") + kKbpk + " --block " +
                                     first.out.substr(0, first.out.size() - 1));
  EXPECT_EQ(unwrapped.out, std::string(kKey) + "\n");

  // 4 bytes against the 6 this key takes in version B. The refusal names both counts and says how
  // to get random padding.
  const CliResult refused = RunCli(wrap + "01020304");
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.err,
            "The padding has 4 bytes; this key takes 6 in a version B block. Leave the padding "
            "empty to draw it at random.\n");
}

TEST(CliKeyBlockBatch, OneLineAnswersAsTheCommandDoes) {
  const std::string request =
      std::string(R"({"page": "keyblock", "button": "unwrap", "fields": )") + R"({"kbpk": ")" +
      kKbpk + R"(", "block": ")" + kBlockA + R"("}, "choices": {"obfuscate": "yes"}})";
  const CliResult r = RunCli("batch", request + "\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["fields"]["key"], kKey);
  EXPECT_EQ(j["fields"]["kcv"], "5C9405");
  // The request's choices come back in its answer.
  EXPECT_EQ(j["choices"]["obfuscate"], "yes");
  // Batch answers carry an exit field, which a single --json run, such as the added page's
  // refusal, does not have.
  EXPECT_EQ(j["exit"], 0);
}

}  // namespace
}  // namespace tobri
