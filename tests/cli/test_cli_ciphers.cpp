// tobri-cli on the IDEA, AES, Cast129, 3DES and 3DES CBC pages: results, the block-count choice,
// the IV option and its default, a page message, the JSON fields.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/cli/cli_runner.h"

namespace tobri {
namespace {

struct CliCase {
  const char* arguments;
  const char* out;
};

// FIPS 197 Appendix C.1; Lai's IDEA vector; RFC 2144 B.1; tests/vectors/tdes2.json (ECB case 1,
// CAVP TCBCMMT2 COUNT 1); the default-IV case was computed with the cryptography package.
const CliCase kCliCases[] = {
    {"aes encrypt --data 00112233445566778899aabbccddeeff --key 000102030405060708090a0b0c0d0e0f",
     "69C4E0D86A7B0430D8CDB78070B4C55A\n"},
    {"aes decrypt --data 69C4E0D86A7B0430D8CDB78070B4C55A --key 000102030405060708090A0B0C0D0E0F",
     "00112233445566778899AABBCCDDEEFF\n"},
    {"idea encrypt --data '0000 0001 0002 0003' --key 00010002000300040005000600070008",
     "11FBED2B01986DE5\n"},
    {"cast128 decrypt --data 238B4FE5847E44B2 --key 0123456712345678234567893456789A",
     "0123456789ABCDEF\n"},
    {"3des encrypt --blocks 1 --data 0123456789ABCDEF --key 0123456789ABCDEFFEDCBA9876543210",
     "1A4D672DCA6CB335\n"},
    {"3des decrypt --data 1A4D672DCA6CB3351A4D672DCA6CB335 --key 0123456789ABCDEFFEDCBA9876543210",
     "0123456789ABCDEF0123456789ABCDEF\n"},
    {"3des encrypt --blocks 2 --data 0123456789ABCDEF0123456789ABCDEF"
     " --key 0123456789ABCDEFFEDCBA9876543210",
     "1A4D672DCA6CB3351A4D672DCA6CB335\n"},
    {"3des-cbc encrypt --data 9496469854AE6A74D37E3C2BAC780B75 --iv 96567ff62c6bfa95"
     " --key 498ADF3B0E0E0DCE8C917CFD19A83802",
     "E3B7F198520383B7B4E7FE146D830C85\n"},
    {"3des-cbc encrypt --data 0123456789ABCDEF4E6F772069732074"
     " --key 0123456789ABCDEFFEDCBA9876543210",
     "1994C7C7D3BDCB551CCD68371CA9D39E\n"},
};

void PrintTo(const CliCase& c, std::ostream* os) {
  *os << c.arguments;
}

class CliCipher : public ::testing::TestWithParam<CliCase> {};

TEST_P(CliCipher, PrintsTheResultField) {
  CliResult r = RunCli(GetParam().arguments);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, GetParam().out);
  EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, CliCipher, ::testing::ValuesIn(kCliCases));

TEST(CliTripleDes, BlockChoiceClicksTheRadioButtonAndSetsTheLabel) {
  CliResult r = RunCli(
      "3des encrypt --blocks 1 --data 0123456789ABCDEF0123456789ABCDEF"
      " --key 0123456789ABCDEFFEDCBA9876543210 --json");
  EXPECT_EQ(r.exit_code, 1);
  nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["fields"]["data-caption"], "Data 8 Bytes : ");
  EXPECT_EQ(j["fields"]["data"], "0123456789ABCDEF0123456789ABCDEF");
  EXPECT_EQ(j["fields"]["key"], "0123456789ABCDEFFEDCBA9876543210");
  EXPECT_EQ(j["fields"]["result"], "");
  EXPECT_EQ(j["message"]["text"], "DATA 8 Bytes!!!");
  EXPECT_EQ(j["message"]["type"], "plain");

  r = RunCli("3des encrypt --blocks 3 --data 00 --key 00");
  EXPECT_EQ(r.exit_code, 2);
}

TEST(CliTripleDesCbc, WrongIvIsReportedAfterTheDataIsNormalised) {
  CliResult r = RunCli(
      "3des-cbc decrypt --data 'e3b7f198520383b7 b4e7fe146d830c85' --iv 96567F"
      " --key 498adf3b0e0e0dce8c917cfd19a83802 --json");
  EXPECT_EQ(r.exit_code, 1);
  nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["fields"]["data"], "E3B7F198520383B7B4E7FE146D830C85");
  EXPECT_EQ(j["fields"]["iv"], "96567F");
  EXPECT_EQ(j["fields"]["key"], "498adf3b0e0e0dce8c917cfd19a83802");
  EXPECT_EQ(j["fields"]["result"], "");
  EXPECT_EQ(j["message"]["text"], "IV 8 Bytes!!!");
}

TEST(CliCiphers, MessagesGoToStandardError) {
  const struct {
    const char* arguments;
    const char* err;
  } cases[] = {
      {"aes encrypt --data 0011 --key 000102030405060708090a0b0c0d0e0f", "DATA AES 16 Bytes!!!\n"},
      {"idea decrypt --data 11FBED2B01986DE5 --key 0001", "KEY IDEA 16 Bytes!!!\n"},
      {"cast128 encrypt --data 0123456789ABCDEF --key 0123456712345678", "KEY 16 Bytes!!!\n"},
      {"3des decrypt --data 0123456789ABCDEF --key 0123456789ABCDEFFEDCBA9876543210",
       "DATA 16 Bytes!!!\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    CliResult r = RunCli(c.arguments);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

TEST(CliCiphers, JsonListsThePageFields) {
  const struct {
    const char* arguments;
    std::vector<const char*> fields;
  } cases[] = {
      {"aes encrypt --data 00 --key 00", {"data", "key", "result"}},
      {"idea encrypt --data 00 --key 00", {"data", "key", "result"}},
      {"cast128 encrypt --data 00 --key 00", {"data", "key", "result"}},
      {"3des encrypt --data 00 --key 00", {"data-caption", "data", "key", "result"}},
      {"3des-cbc encrypt --data 00 --key 00", {"data", "iv", "key", "result"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    CliResult r = RunCli(std::string(c.arguments) + " --json");
    nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["fields"].size(), c.fields.size());
    for (const char* field : c.fields) EXPECT_TRUE(j["fields"].contains(field)) << field;
  }
}

}  // namespace
}  // namespace tobri
