// tobri-cli dukpt: each button's answer and exit code with X9.24-1's and X9.24-3's examples, the
// JSON with the contract's field and choice names, usage errors, and a batch line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/cli/cli_case.h"
#include "tests/cli/cli_runner.h"

namespace tobri {
namespace {

#define TDES_KEYS "--bdk 0123456789ABCDEFFEDCBA9876543210 --ksn FFFF9876543210E00001 "
#define AES_KEYS "--bdk FEDCBA9876543210F1F1F1F1F1F1F1F1 --ksn 123456789012345600000001 "
#define UPDATE_KSN "--ksn 1234567890123456FFFFFFFF "
// "4012345678909D987" in ASCII.
#define REQUEST_DATA "34303132333435363738393039443938 37"

const CliCase kCases[] = {
    {"derive TDES", "dukpt derive " TDES_KEYS, 0, "042666B49184CFA368DE9628D0397BC9\n", ""},
    {"derive from the initial key",
     "dukpt derive --initial-key 6AC292FAA1315B4D858AB3A3D7D5933A --ksn FFFF9876543210E00002", 0,
     "C46551CEF9FD24B0AA9AD834130D3BC7\n", ""},
    {"encrypt-pin TDES", "dukpt encrypt-pin " TDES_KEYS "--pin-block 041274EDCBA9876F", 0,
     "1B9C1845EB993A7A\n", ""},
    {"decrypt-pin TDES", "dukpt decrypt-pin " TDES_KEYS "--encrypted-pin-block 1B9C1845EB993A7A", 0,
     "041274EDCBA9876F\n", ""},
    {"mac request", "dukpt mac " TDES_KEYS "--data '" REQUEST_DATA "'", 0, "9CCC7817\n", ""},
    {"mac response", "dukpt mac " TDES_KEYS "--direction response --data '" REQUEST_DATA "'", 0,
     "20364223\n", ""},
    {"encrypt-data request",
     "dukpt encrypt-data " TDES_KEYS "--data '" REQUEST_DATA "00000000000000'", 0,
     "FC0D53B7EA1FDA9EE68AAF2E70D9B9506229BE2AA993F04F\n", ""},
    {"decrypt-data request",
     "dukpt decrypt-data " TDES_KEYS "--data FC0D53B7EA1FDA9EE68AAF2E70D9B9506229BE2AA993F04F", 0,
     "343031323334353637383930394439383700000000000000\n", ""},
    {"derive AES", "dukpt derive " AES_KEYS, 0, "4F21B565BAD9835E112B6465635EAE44\n", ""},
    {"encrypt-pin AES format 4",
     "dukpt encrypt-pin " AES_KEYS
     "--pin-block 441234AAAAAAAAAA2F69ADDE2E9E7ACE --pan 4111111111111111",
     0, "A912150391AB65A67E52883D81CE2D15\n", ""},
    {"decrypt-pin AES format 4",
     "dukpt decrypt-pin " AES_KEYS
     "--encrypted-pin-block A912150391AB65A67E52883D81CE2D15 --pan 4111111111111111 "
     "--key-usage pin --key-type aes128",
     0, "441234AAAAAAAAAA2F69ADDE2E9E7ACE\n", ""},
    {"check-ksn TDES", "dukpt check-ksn --ksn FFFF9876543210E00001", 0, "000001\n", ""},
    {"check-ksn AES", "dukpt check-ksn --ksn 1234567890123456FFFF0000", 0, "FFFF0000\n", ""},
    {"check-ksn counter no device uses", "dukpt check-ksn --ksn 12345678901234560001FFFF", 1, "",
     "The KSN's transaction counter has 17 bits set; an AES DUKPT device skips every counter "
     "with more than 16.\n"},
    // Counter FFFFFFFF: with key usage kek, the update key's chain (derive prints its transaction
    // key, the key of that counter); refused under any other usage, and by check-ksn.
    {"derive AES update key",
     "dukpt derive --initial-key 1273671EA26AC29AFA4D1084127652A1 " UPDATE_KSN "--key-usage kek", 0,
     "36C6EBBCC0536FC91C1D50660D4F82AE\n", ""},
    {"update-key counter under a PIN key",
     "dukpt derive --bdk FEDCBA9876543210F1F1F1F1F1F1F1F1 " UPDATE_KSN, 1, "",
     "The KSN's counter is FFFFFFFF, the update-key counter: only key usage kek (key encryption "
     "key) takes it, and gives the update key; the key usage chosen is PIN encryption.\n"},
    {"check-ksn update-key counter", "dukpt check-ksn " UPDATE_KSN, 1, "",
     "The KSN's counter is FFFFFFFF, the update-key counter, which no transaction uses; derive "
     "with key usage kek (key encryption key) gives the update key from it.\n"},
    {"data not whole blocks", "dukpt encrypt-data " TDES_KEYS "--data '" REQUEST_DATA "'", 1, "",
     "The data is 17 bytes; it must be a whole, non-zero number of 8-byte blocks (pad it "
     "first).\n"},
    {"AES key type stronger than the BDK", "dukpt derive " AES_KEYS "--key-type aes256", 1, "",
     "An AES-256 working key would be stronger than the AES-128 BDK it comes from; choose a key "
     "type no stronger than the BDK.\n"},
    {"no key", "dukpt derive --ksn FFFF9876543210E00001", 1, "",
     "Type the BDK, or the initial key (IPEK) the device was loaded with.\n"},
    {"unknown button", "dukpt unwrap " TDES_KEYS, 2, "", nullptr},
    {"unknown key usage", "dukpt derive " AES_KEYS "--key-usage pin-both", 2, "", nullptr},
    {"unknown option", "dukpt derive " TDES_KEYS "--key 00", 2, "", nullptr},
};

class CliDukpt : public ::testing::TestWithParam<CliCase> {};

TEST_P(CliDukpt, AnswerAndExitCode) {
  ExpectCliCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, CliDukpt, ::testing::ValuesIn(kCases), CliCaseName);

TEST(CliDukptJson, DeriveNamesTheChainAndTheChoices) {
  const CliResult r = RunCli("dukpt derive " TDES_KEYS "--json");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const nlohmann::json j = nlohmann::json::parse(r.out);
  const nlohmann::json& f = j["fields"];
  EXPECT_EQ(f["initial-key"], "6AC292FAA1315B4D858AB3A3D7D5933A");
  EXPECT_EQ(f["initial-key-kcv"], "AF8C07");
  EXPECT_EQ(f["transaction-key"], "042666B49184CFA368DE9628D0397BC9");
  EXPECT_EQ(f["transaction-key-kcv"], "646E6C");
  EXPECT_EQ(f["pin-key"], "042666B49184CF5C68DE9628D0397B36");
  EXPECT_EQ(f["mac-request-key"], "042666B4918430A368DE9628D03984C9");
  EXPECT_EQ(f["mac-response-key"], "042666B46E84CFA368DE96282F397BC9");
  EXPECT_EQ(f["data-request-key"], "448D3F076D8304036A55A3D7E0055A78");
  EXPECT_EQ(f["data-response-key"], "AD7BFC8B06AD3A08A560B4105CF8D9E5");
  EXPECT_EQ(f["working-key"], "");
  EXPECT_EQ(f["ksn-parts"], "KSN: key set ID FFFF987654, device ID 19087, counter 000001 (1)");
  for (const char* name : {"bdk", "ksn", "pin-block", "pan", "encrypted-pin-block", "data", "iv",
                           "counter", "mac", "result", "pin-key-kcv", "working-key-kcv"})
    EXPECT_TRUE(f.contains(name)) << name;
  EXPECT_EQ(j["choices"]["key-usage"], "pin");
  EXPECT_EQ(j["choices"]["key-type"], "aes128");
  EXPECT_EQ(j["choices"]["direction"], "request");
  EXPECT_EQ(j["message"], nullptr);
}

TEST(CliDukptJson, AesWorkingKeyAndARefusal) {
  CliResult r = RunCli("dukpt derive " AES_KEYS "--key-usage mac-generate --json");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["fields"]["working-key"], "A2DC23DE6FDE0824A2BC321E08E4B8B7");
  EXPECT_EQ(j["fields"]["initial-key"], "1273671EA26AC29AFA4D1084127652A1");
  EXPECT_EQ(j["choices"]["key-usage"], "mac-generate");

  r = RunCli("dukpt check-ksn --ksn FFFF9876543210E00000 --json");
  EXPECT_EQ(r.exit_code, 1);
  j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["fields"]["counter"], "");
  EXPECT_EQ(j["message"]["text"],
            "The KSN's transaction counter is 0; a device's first transaction uses counter 1.");
  EXPECT_EQ(j["message"]["type"], "error");
}

// X9.24-3's update keys of the AES-256 BDK, from the BDK: the working key is the update key.
TEST(CliDukptJson, AesUpdateKeys) {
  const struct {
    const char* key_type;
    const char* update_key;
  } kUpdateKeys[] = {
      {"aes128", "90E54E4A70160C7E085C09D2B241D343"},
      {"aes256", "AEFB210C136278A1279F7C8815F446DB8EBE2AA910B157AA4E6484D8DE9C4807"},
  };
  for (const auto& c : kUpdateKeys) {
    SCOPED_TRACE(c.key_type);
    const CliResult r = RunCli(
        std::string("dukpt derive --bdk "
                    "FEDCBA9876543210F1F1F1F1F1F1F1F1FEDCBA9876543210F1F1F1F1F1F1F1F1 " UPDATE_KSN
                    "--key-usage kek --json --key-type ") +
        c.key_type);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["fields"]["working-key"], c.update_key);
    EXPECT_EQ(j["fields"]["initial-key"],
              "CE9CE0C101D1138F97FB6CAD4DF045A7083D4EAE2D35A31789D01CCF0949550F");
    EXPECT_EQ(j["fields"]["transaction-key"],
              "39064FDC8373D710AFAA823E757E59190C92DD8FBF86B87B673632F4E04C97D2");
    EXPECT_EQ(j["fields"]["ksn-parts"],
              "KSN: BDK ID 12345678, derivation ID 90123456, counter FFFFFFFF (the update-key "
              "counter)");
    EXPECT_EQ(j["choices"]["key-usage"], "kek");
    EXPECT_EQ(j["choices"]["key-type"], c.key_type);
  }
}

TEST(CliDukptBatch, OneLineAPress) {
  const CliResult r = RunCli(
      "batch",
      R"({"page": "dukpt", "button": "mac", "fields": {"bdk": "0123456789ABCDEFFEDCBA9876543210", )"
      R"("ksn": "FFFF9876543210E00001", "data": ")" REQUEST_DATA R"("}, )"
      R"("choices": {"direction": "response"}})"
      "\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["fields"]["mac"], "20364223");
  EXPECT_EQ(j["fields"]["mac-response-key"], "042666B46E84CFA368DE96282F397BC9");
  EXPECT_EQ(j["choices"]["direction"], "response");
}

// A refused line answers with an error, as the page's refusal is one.
TEST(CliDukptBatch, ARefusalIsAnError) {
  const CliResult r = RunCli(
      "batch",
      R"({"page": "dukpt", "button": "encrypt-pin", "fields": {"bdk": )"
      R"("0123456789ABCDEFFEDCBA9876543210", "ksn": "FFFF9876543210E00001", "pin-block": "0412"}})"
      "\n");
  const nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["message"]["text"], "The PIN block is 2 bytes; a TDES PIN key takes 8 bytes.");
  EXPECT_EQ(j["message"]["type"], "error");
  EXPECT_EQ(j["fields"]["encrypted-pin-block"], "");
}

}  // namespace
}  // namespace tobri
