// tobri-cli for the Hash page: every algorithm by its command-line name, the data formats, and
// the refusals with their exit code.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/workbench/byte_text.h"
#include "hash/digest.h"
#include "tests/cli/cli_runner.h"
#include "tools/base64.h"

namespace tobri {
namespace {

struct HashCase {
  const char* algorithm;
  const char* digest;  // of "abc": FIPS 180-4, FIPS 202 and RFC 1321 examples
};

const HashCase kAbcDigests[] = {
    {"md5", "900150983CD24FB0D6963F7D28E17F72"},
    {"sha1", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
    {"sha224", "23097D223405D8228642A477BDA255B32AADBCE4BDA0B3F7E36C9DA7"},
    {"sha256", "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
    {"sha384",
     "CB00753F45A35E8BB5A03D699AC65007272C32AB0EDED1631A8B605A43FF5BED8086072BA1E7CC2358BAECA134C82"
     "5"
     "A7"},
    {"sha512",
     "DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A2192992A274FC1A836BA3C23A3FEE"
     "B"
     "BD454D4423643CE80E2A9AC94FA54CA49F"},
    {"sha512-224", "4634270F707B6A54DAAE7530460842E20E37ED265CEEE9A43E8924AA"},
    {"sha512-256", "53048E2681941EF99B2E29B76B4C7DABE4C2D0C634FC6D46E0E2F13107E7AF23"},
    {"sha3-224", "E642824C3F8CF24AD09234EE7D3C766FC9A3A5168D0C94AD73B46FDF"},
    {"sha3-256", "3A985DA74FE225B2045C172D6BD390BD855F086E3E9D525B46BFE24511431532"},
    {"sha3-384",
     "EC01498288516FC926459F58E2C6AD8DF9B473CB0FC08C2596DA7CF0E49BE4B298D88CEA927AC7F539F1EDF228376"
     "D"
     "25"},
    {"sha3-512",
     "B751850B1A57168A5693CD924B6B096E08F621827444F70D884F5D0240D2712E10E116E9192AF3C91A7EC57647E39"
     "3"
     "4057340B4CF408D5A56592F8274EEC53F0"},
};

TEST(CliHash, EveryAlgorithmByName) {
  for (const HashCase& c : kAbcDigests) {
    const CliResult r = RunCli(std::string("hash --algorithm ") + c.algorithm + " --data 616263");
    EXPECT_EQ(r.exit_code, 0) << c.algorithm;
    EXPECT_EQ(r.out, std::string(c.digest) + "\n") << c.algorithm;
    EXPECT_EQ(r.err, "") << c.algorithm;
  }
}

TEST(CliHash, DataFormatsAndStandardInput) {
  const std::string sha256 = std::string(kAbcDigests[3].digest) + "\n";
  EXPECT_EQ(RunCli("hash --data-format text --data abc").out, sha256);
  EXPECT_EQ(RunCli("hash --data-format base64 --data YWJj").out, sha256);
  EXPECT_EQ(RunCli("hash --data -", "0x61, 0x62, 0x63").out, sha256);
}

TEST(CliHash, RefusedDataExitsOneWithTheMessage) {
  CliResult r = RunCli("hash --data 6162z3");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Data: 'z' at position 5 is not a hex digit.\n");

  r = RunCli("hash --algorithm sha1 --data 616 --json");
  EXPECT_EQ(r.exit_code, 1);
  const nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["fields"]["data"], "616");
  EXPECT_EQ(j["fields"]["digest"], "");
  EXPECT_EQ(j["message"]["text"], "Data has 3 hex digits; whole bytes need an even number.");
}

// Standard input of several megabytes is read a megabyte at a time: the pieces' edges fall inside
// Base64 groups, line breaks and characters, and the digest and the messages are those of the
// whole text, which --json (it shows the field) still reads whole.
std::string Sha256Of(const std::string& bytes) {
  uint8_t digest[32];
  EXPECT_TRUE(ComputeDigest(DigestAlgorithm::kSha256,
                            reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), digest));
  return WriteBytesAs(ByteFormat::kHex, {digest, digest + 32}).text;
}

std::string JsonDigest(const std::string& arguments, const std::string& input) {
  const CliResult r = RunCli(arguments + " --json", input);
  return nlohmann::json::parse(r.out)["fields"]["digest"].get<std::string>();
}

TEST(CliHash, LongStandardInputReadInPieces) {
  const size_t mib = size_t{1} << 20;
  std::string bytes(3 * mib + 7, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 2654435761u >> 13);
  std::string wrapped;
  const std::string base64 =
      EncodeBase64(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  for (size_t at = 0; at < base64.size(); at += 76) wrapped += base64.substr(at, 76) + "\n";
  const std::string arguments = "hash --data-format base64 --data -";
  EXPECT_EQ(RunCli(arguments, wrapped).out, Sha256Of(bytes) + "\n");
  EXPECT_EQ(JsonDigest(arguments, wrapped), Sha256Of(bytes));

  // Text: a CR LF split between the first two megabytes, a lone CR, the final CR LF dropped.
  std::string text(2 * mib, 'a');
  text[mib - 1] = '\r';
  text[mib] = '\n';
  text[mib + 5] = '\r';
  text += "\xC3\xA9\r\n";
  std::string read = text.substr(0, text.size() - 2);
  read.replace(mib - 1, 2, "\n");
  read[mib + 4] = '\n';
  const std::string text_arguments = "hash --data-format text --data -";
  EXPECT_EQ(RunCli(text_arguments, text).out, Sha256Of(read) + "\n");
  EXPECT_EQ(JsonDigest(text_arguments, text), Sha256Of(read));

  // A refusal far into the input names its place in the whole text.
  std::string hex(3 * mib, '0');
  hex[mib + mib / 2] = 'g';
  const CliResult r = RunCli("hash --data -", hex);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "Data: 'g' at position " + std::to_string(mib + mib / 2 + 1) +
                       " is not a hex digit.\n");
}

TEST(CliHash, UnknownAlgorithmIsAUsageError) {
  EXPECT_EQ(RunCli("hash --algorithm sha2 --data 00").exit_code, 2);
}

}  // namespace
}  // namespace tobri
