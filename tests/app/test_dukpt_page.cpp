// The DUKPT page: ANSI X9.24-1's TDES examples (every KSN's transaction key, PIN block, request
// and response MACs and request data) and X9.24-3's AES examples (initial, transaction and working
// keys, format 4 PIN blocks) through the page, from the BDK and from the initial key; the
// refusals with their messages and every written field left empty.
#include <bitset>
#include <map>
#include <string>
#include <vector>

#include "tests/app/page_fixture.h"
#include "tests/support/vectors.h"

namespace tobri {
namespace {

using testing::LoadVectorFile;

// The fields a press may write, as --json names them: all empty after a refusal.
const char* const kWrittenFields[] = {
    "dukptinitialkeykcv", "dukptksnparts",      "dukpttranskey",   "dukpttranskeykcv",
    "dukptpinkey",        "dukptpinkeykcv",     "dukptmacreqkey",  "dukptmacreqkeykcv",
    "dukptmacreskey",     "dukptmacreskeykcv",  "dukptdatareqkey", "dukptdatareqkeykcv",
    "dukptdatareskey",    "dukptdatareskeykcv", "dukptworkingkey", "dukptworkingkeykcv",
    "dukptcounter",       "dukptmac",           "dukptresult"};

class DukptPageTest : public PageTest {
 protected:
  void Choose(const std::string& list, const std::string& item) {
    form_.Controls().Get<vcl::TComboBox>(list).SetText(item);
    ASSERT_EQ(form_.Controls().Get<vcl::TComboBox>(list).Text(), item);
  }
  // A press that must show no message.
  void Press(const std::string& button) {
    Click(button);
    ExpectMessage("");
  }
  void ExpectNothingWritten() { ExpectNothingWrittenBut(""); }
  void ExpectNothingWrittenBut(const std::string& kept) {
    for (const char* field : kWrittenFields) {
      if (field != kept) {
        EXPECT_EQ(Text(field), "") << field;
      }
    }
  }
};

// "4012345678909D987" in ASCII, and zero-padded to whole TDES blocks as X9.24-1 encrypts it.
std::string AsciiHex(const std::string& text) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char c : text) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return hex;
}

TEST_F(DukptPageTest, TdesExamplesFromTheBdk) {
  const nlohmann::json file = LoadVectorFile("payments/dukpt_tdes.json");
  const std::string data = AsciiHex(file["request_data_ascii"]);
  const std::string padded = data + std::string(48 - data.size(), '0');
  Type("dukptbdk", file["bdk"]);
  Type("dukptpinblock", file["clear_pin_block"]);
  for (const auto& group : file["groups"]) {
    for (const auto& c : group["cases"]) {
      const std::string ksn = c["ksn"];
      SCOPED_TRACE(ksn);
      Type("dukptksn", ksn);
      Press("ButtonDukptDerive");
      EXPECT_EQ(Text("dukptinitialkey"), file["ipek"]);
      EXPECT_EQ(Text("dukpttranskey"), c["transaction_key"]);
      Press("ButtonDukptEncryptPin");
      EXPECT_EQ(Text("dukptencpinblock"), c["encrypted_pin_block"]);
      EXPECT_EQ(Text("dukpttranskey"), c["transaction_key"]);
      Press("ButtonDukptDecryptPin");
      EXPECT_EQ(Text("dukptpinblock"), file["clear_pin_block"]);

      Type("dukptdata", data);
      Choose("dukptdirection", "request");
      Press("ButtonDukptMac");
      EXPECT_EQ(Text("dukptmac"), c["mac_request"]);
      Choose("dukptdirection", "response");
      Press("ButtonDukptMac");
      EXPECT_EQ(Text("dukptmac"), c["mac_response"]);
      Choose("dukptdirection", "request");
      if (c.contains("encrypted_request_data")) {
        Type("dukptdata", padded);
        Press("ButtonDukptEncryptData");
        EXPECT_EQ(Text("dukptresult"), c["encrypted_request_data"]);
        Type("dukptdata", Text("dukptresult"));
        Press("ButtonDukptDecryptData");
        EXPECT_EQ(Text("dukptresult"), padded);
      }
    }
  }
}

// A device holds only its initial key: the same keys, the initial key left as typed.
TEST_F(DukptPageTest, TdesExamplesFromTheInitialKey) {
  const nlohmann::json file = LoadVectorFile("payments/dukpt_tdes.json");
  Type("dukptinitialkey", file["ipek"]);
  Type("dukptpinblock", file["clear_pin_block"]);
  for (const auto& group : file["groups"]) {
    for (const auto& c : group["cases"]) {
      SCOPED_TRACE(std::string(c["ksn"]));
      Type("dukptksn", c["ksn"]);
      Press("ButtonDukptEncryptPin");
      EXPECT_EQ(Text("dukptencpinblock"), c["encrypted_pin_block"]);
      EXPECT_EQ(Text("dukpttranskey"), c["transaction_key"]);
      EXPECT_EQ(Text("dukptinitialkey"), file["ipek"]);
    }
  }
}

// The chain as a host shows it for X9.24-1's first KSN, check values computed with Python's
// cryptography package (TDES over a zero block, 3 bytes).
TEST_F(DukptPageTest, TdesChainWithCheckValues) {
  Type("dukptbdk", "0123456789ABCDEFFEDCBA9876543210");
  Type("dukptksn", "FFFF9876543210E00001");
  Press("ButtonDukptDerive");
  const std::vector<std::pair<const char*, const char*>> expected = {
      {"dukptinitialkeykcv", "AF8C07"},
      {"dukpttranskeykcv", "646E6C"},
      {"dukptpinkey", "042666B49184CF5C68DE9628D0397B36"},
      {"dukptmacreqkey", "042666B4918430A368DE9628D03984C9"},
      {"dukptmacreskey", "042666B46E84CFA368DE96282F397BC9"},
      {"dukptdatareqkey", "448D3F076D8304036A55A3D7E0055A78"},
      {"dukptdatareskey", "AD7BFC8B06AD3A08A560B4105CF8D9E5"},
      {"dukptksnparts", "KSN: key set ID FFFF987654, device ID 19087, counter 000001 (1)"},
      {"dukptworkingkey", ""},
  };
  for (const auto& [field, text] : expected) EXPECT_EQ(Text(field), text) << field;
}

struct AesKey {
  const char* name;  // in the vectors' working_keys
  const char* usage;
  const char* type;
};
const AesKey kAesKeys[] = {
    {"pin_AES128", "PIN encryption", "AES-128"},
    {"pin_AES256", "PIN encryption", "AES-256"},
    {"mac_generate_AES128", "MAC generation", "AES-128"},
    {"mac_generate_AES256", "MAC generation", "AES-256"},
    {"data_encrypt_AES128", "data encryption", "AES-128"},
    {"data_encrypt_AES256", "data encryption", "AES-256"},
};

TEST_F(DukptPageTest, AesExamples) {
  const nlohmann::json file = LoadVectorFile("payments/dukpt_aes.json");
  int checked = 0;
  for (const auto& group : file["groups"]) {
    if (!group.contains("bdk")) continue;  // the update keys: counter FFFFFFFF, no device uses it
    for (const bool from_bdk : {true, false}) {
      Type("dukptbdk", from_bdk ? group["bdk"] : "");
      Type("dukptinitialkey", from_bdk ? "" : group["initial_key"]);
      for (const auto& c : group["cases"]) {
        const std::string ksn = c["ksn"];
        SCOPED_TRACE(ksn);
        Type("dukptksn", ksn);
        Click("ButtonDukptDerive");
        if (std::bitset<32>(std::stoul(std::string(c["counter"]), nullptr, 16)).count() > 16) {
          EXPECT_EQ(OnlyMessage(),
                    "The KSN's transaction counter has 17 bits set; an AES DUKPT device skips "
                    "every counter with more than 16.");
          continue;
        }
        ExpectMessage("");
        EXPECT_EQ(Text("dukptinitialkey"), group["initial_key"]);
        EXPECT_EQ(Text("dukpttranskey"), c["transaction_key"]);
        ++checked;
        if (!c.contains("working_keys")) continue;
        for (const AesKey& key : kAesKeys) {
          if (!c["working_keys"].contains(key.name)) continue;
          SCOPED_TRACE(key.name);
          Choose("dukptusage", key.usage);
          Choose("dukpttype", key.type);
          Press("ButtonDukptDerive");
          EXPECT_EQ(Text("dukptworkingkey"), c["working_keys"][key.name]);
          EXPECT_EQ(Text("dukpttranskey"), c["transaction_key"]);
        }
        Choose("dukptusage", "PIN encryption");
        Choose("dukpttype", "AES-128");
        if (!c.contains("encrypted_pin_block_format4")) continue;
        Type("dukptpinblock", "441234AAAAAAAAAA2F69ADDE2E9E7ACE");
        Type("dukptpan", "4111111111111111");
        Press("ButtonDukptEncryptPin");
        EXPECT_EQ(Text("dukptencpinblock"), c["encrypted_pin_block_format4"]);
        EXPECT_EQ(Text("dukptworkingkey"), c["working_keys"]["pin_AES128"]);
        Type("dukptpinblock", "");
        Press("ButtonDukptDecryptPin");
        EXPECT_EQ(Text("dukptpinblock"), "441234AAAAAAAAAA2F69ADDE2E9E7ACE");
      }
    }
  }
  EXPECT_GT(checked, 0);
}

// AES data and MACs under the working keys: compared with Python's cryptography package (AES-CBC
// with a zero IV, AES-CMAC) under the data encryption and MAC generation keys of counter 1.
TEST_F(DukptPageTest, AesDataAndMac) {
  Type("dukptbdk", "FEDCBA9876543210F1F1F1F1F1F1F1F1");
  Type("dukptksn", "123456789012345600000001");
  Type("dukptdata", "00112233445566778899AABBCCDDEEFF");
  Choose("dukptusage", "data encryption");
  Press("ButtonDukptEncryptData");
  EXPECT_EQ(Text("dukptworkingkey"), "A35C412EFD41FDB98B69797C02DCD08F");
  const std::string encrypted = Text("dukptresult");
  EXPECT_EQ(encrypted.size(), 32u);
  Type("dukptdata", encrypted);
  Press("ButtonDukptDecryptData");
  EXPECT_EQ(Text("dukptresult"), "00112233445566778899AABBCCDDEEFF");
  Choose("dukptusage", "MAC generation");
  Press("ButtonDukptMac");
  EXPECT_EQ(Text("dukptmac").size(), 32u);
  EXPECT_EQ(Text("dukptresult"), "");
}

// X9.24-3's update keys: derive with key usage kek and counter FFFFFFFF gives the key
// encryption key of that counter as the working key, beside the transaction key of the counter
// (computed with Python's cryptography package: AES-ECB over the derivation data of each of the
// 32 counter bits) and the check values of both. From the initial key, and from the BDK that
// gives it.
TEST_F(DukptPageTest, AesUpdateKeys) {
  const nlohmann::json file = LoadVectorFile("payments/dukpt_aes.json");
  const std::map<std::string, std::string> kTransactionKeys = {
      {"1273671EA26AC29AFA4D1084127652A1", "36C6EBBCC0536FC91C1D50660D4F82AE"},
      {"CE9CE0C101D1138F97FB6CAD4DF045A7083D4EAE2D35A31789D01CCF0949550F",
       "39064FDC8373D710AFAA823E757E59190C92DD8FBF86B87B673632F4E04C97D2"}};
  const std::map<std::string, std::string> kTypeItems = {{"TDES2", "TDES two-key"},
                                                         {"TDES3", "TDES three-key"},
                                                         {"AES128", "AES-128"},
                                                         {"AES256", "AES-256"}};
  std::map<std::string, std::string> bdk_of;  // by initial key
  for (const auto& group : file["groups"])
    if (group.contains("bdk")) bdk_of[group["initial_key"]] = group["bdk"];
  int checked = 0;
  for (const auto& group : file["groups"]) {
    if (group.contains("bdk")) continue;
    for (const auto& c : group["cases"]) {
      for (const bool from_bdk : {false, true}) {
        const std::string initial_key = c["initial_key"];
        SCOPED_TRACE(std::string(c["key_type"]) + " from " + (from_bdk ? "the BDK" : initial_key));
        Type("dukptbdk", from_bdk ? bdk_of.at(initial_key) : "");
        Type("dukptinitialkey", from_bdk ? "" : initial_key);
        Type("dukptksn", std::string(c["initial_key_id"]) + "FFFFFFFF");
        Choose("dukptusage", "key encryption key");
        Choose("dukpttype", kTypeItems.at(c["key_type"]));
        Press("ButtonDukptDerive");
        EXPECT_EQ(Text("dukptworkingkey"), c["update_key"]);
        EXPECT_EQ(Text("dukpttranskey"), kTransactionKeys.at(initial_key));
        EXPECT_EQ(Text("dukptinitialkey"), initial_key);
        EXPECT_EQ(Text("dukptksnparts"),
                  "KSN: BDK ID 12345678, derivation ID 90123456, counter FFFFFFFF (the update-key "
                  "counter)");
        EXPECT_EQ(Text("dukpttranskeykcv").size(), 10u);  // AES CMAC, 5 bytes
        EXPECT_EQ(Text("dukptworkingkeykcv").size(),
                  std::string(c["key_type"]).rfind("TDES", 0) == 0 ? 6u : 10u);
        EXPECT_EQ(Text("dukptpinkey"), "");  // the TDES chain's
        ++checked;
      }
    }
  }
  EXPECT_EQ(checked, 10);
}

// The check values of the AES-128 initial key's update chain, computed with Python's
// cryptography package (AES CMAC of a zero block, 5 bytes; TDES over a zero block, 3 bytes).
TEST_F(DukptPageTest, AesUpdateKeyCheckValues) {
  Type("dukptinitialkey", "1273671EA26AC29AFA4D1084127652A1");
  Type("dukptksn", "1234567890123456FFFFFFFF");
  Choose("dukptusage", "key encryption key");
  Press("ButtonDukptDerive");
  EXPECT_EQ(Text("dukptinitialkeykcv"), "05EF4531EC");
  EXPECT_EQ(Text("dukpttranskeykcv"), "A2FAF332C4");
  EXPECT_EQ(Text("dukptworkingkeykcv"), "923E3134B1");
  Choose("dukpttype", "TDES two-key");
  Press("ButtonDukptDerive");
  EXPECT_EQ(Text("dukptworkingkeykcv"), "A25309");
}

struct RefusalCase {
  const char* name;
  const char* button;
  std::vector<std::pair<const char*, const char*>> typed;
  std::vector<std::pair<const char*, const char*>> chosen;
  const char* message;
};

constexpr char kBdk[] = "0123456789ABCDEFFEDCBA9876543210";
constexpr char kKsn[] = "FFFF9876543210E00001";
constexpr char kAesBdk[] = "FEDCBA9876543210F1F1F1F1F1F1F1F1";
constexpr char kAesKsn[] = "123456789012345600000001";
constexpr char kUpdateKsn[] = "1234567890123456FFFFFFFF";

const RefusalCase kRefusals[] = {
    {"no key",
     "ButtonDukptDerive",
     {{"dukptksn", kKsn}},
     {},
     "Type the BDK, or the initial key (IPEK) the device was loaded with."},
    {"bad hex in the BDK",
     "ButtonDukptDerive",
     {{"dukptbdk", "01G3"}, {"dukptksn", kKsn}},
     {},
     "BDK: 'G' at position 3 is not a hex digit."},
    {"KSN of no scheme",
     "ButtonDukptDerive",
     {{"dukptbdk", kBdk}, {"dukptksn", "FFFF98765432"}},
     {},
     "The KSN is 6 bytes; DUKPT takes 10 bytes (TDES DUKPT) or 12 bytes (AES DUKPT)."},
    {"empty KSN",
     "ButtonDukptCheckKsn",
     {},
     {},
     "The KSN is 0 bytes; DUKPT takes 10 bytes (TDES DUKPT) or 12 bytes (AES DUKPT)."},
    {"short TDES BDK",
     "ButtonDukptDerive",
     {{"dukptbdk", "0123456789ABCDEF"}, {"dukptksn", kKsn}},
     {},
     "The BDK is 8 bytes; TDES DUKPT takes 16 bytes (a double-length TDES key)."},
    {"short initial key",
     "ButtonDukptMac",
     {{"dukptinitialkey", "6AC292FAA1315B4D"}, {"dukptksn", kKsn}},
     {},
     "The initial key is 8 bytes; TDES DUKPT takes 16 bytes (a double-length TDES key)."},
    {"BDK and initial key disagree",
     "ButtonDukptDerive",
     {{"dukptbdk", kBdk},
      {"dukptinitialkey", "00000000000000000000000000000000"},
      {"dukptksn", kKsn}},
     {},
     "Both a BDK and an initial key are given, and this BDK gives the KSN's device another "
     "initial key; clear the initial key to derive it from the BDK, or clear the BDK to start "
     "from the initial key."},
    {"counter zero",
     "ButtonDukptDerive",
     {{"dukptbdk", kBdk}, {"dukptksn", "FFFF9876543210E00000"}},
     {},
     "The KSN's transaction counter is 0; a device's first transaction uses counter 1."},
    {"check-ksn counter zero",
     "ButtonDukptCheckKsn",
     {{"dukptksn", "FFFF9876543210E00000"}},
     {},
     "The KSN's transaction counter is 0; a device's first transaction uses counter 1."},
    {"eleven counter bits",
     "ButtonDukptCheckKsn",
     {{"dukptksn", "FFFF9876543210E007FF"}},
     {},
     "The KSN's transaction counter has 11 bits set; a TDES DUKPT device skips every counter "
     "with more than 10."},
    {"short TDES PIN block",
     "ButtonDukptEncryptPin",
     {{"dukptbdk", kBdk}, {"dukptksn", kKsn}, {"dukptpinblock", "041274"}},
     {},
     "The PIN block is 3 bytes; a TDES PIN key takes 8 bytes."},
    {"long encrypted PIN block",
     "ButtonDukptDecryptPin",
     {{"dukptbdk", kBdk}, {"dukptksn", kKsn}, {"dukptencpinblock", "1B9C1845EB993A7A00"}},
     {},
     "The encrypted PIN block is 9 bytes; a TDES PIN key takes 8 bytes."},
    {"TDES data not whole blocks",
     "ButtonDukptEncryptData",
     {{"dukptbdk", kBdk},
      {"dukptksn", kKsn},
      {"dukptdata",
       "34303132333435363738393039443938"
       "37"}},
     {},
     "The data is 17 bytes; it must be a whole, non-zero number of 8-byte blocks (pad it "
     "first)."},
    {"empty data",
     "ButtonDukptDecryptData",
     {{"dukptbdk", kBdk}, {"dukptksn", kKsn}},
     {},
     "The data is 0 bytes; it must be a whole, non-zero number of 8-byte blocks (pad it first)."},
    {"TDES IV",
     "ButtonDukptEncryptData",
     {{"dukptbdk", kBdk},
      {"dukptksn", kKsn},
      {"dukptdata", "0000000000000000"},
      {"dukptiv", "00000000000000000000000000000000"}},
     {},
     "The IV is 16 bytes; it must be 8 bytes."},
    {"AES key type stronger than the BDK",
     "ButtonDukptDerive",
     {{"dukptbdk", kAesBdk}, {"dukptksn", kAesKsn}},
     {{"dukpttype", "AES-256"}},
     "An AES-256 working key would be stronger than the AES-128 BDK it comes from; choose a key "
     "type no stronger than the BDK."},
    {"AES PIN without the PAN",
     "ButtonDukptEncryptPin",
     {{"dukptbdk", kAesBdk},
      {"dukptksn", kAesKsn},
      {"dukptpinblock", "441234AAAAAAAAAA2F69ADDE2E9E7ACE"}},
     {},
     "An AES PIN block (format 4) is enciphered with its PAN field; type the PAN."},
    {"AES PIN block of TDES length",
     "ButtonDukptEncryptPin",
     {{"dukptbdk", kAesBdk},
      {"dukptksn", kAesKsn},
      {"dukptpinblock", "041274EDCBA9876F"},
      {"dukptpan", "4111111111111111"}},
     {},
     "The PIN block is 8 bytes; an AES PIN key (format 4) takes 16 bytes."},
    {"AES MAC under a PIN key",
     "ButtonDukptMac",
     {{"dukptbdk", kAesBdk}, {"dukptksn", kAesKsn}, {"dukptdata", "00"}},
     {},
     "AES DUKPT computes MACs under a MAC key (MAC generation, MAC verification or MAC both "
     "ways); the key usage chosen is PIN encryption."},
    {"AES data under a MAC key",
     "ButtonDukptEncryptData",
     {{"dukptbdk", kAesBdk}, {"dukptksn", kAesKsn}, {"dukptdata", "00"}},
     {{"dukptusage", "MAC both ways"}},
     "AES DUKPT enciphers data under a data key (data encryption, data decryption or data both "
     "ways); the key usage chosen is MAC both ways."},
    {"AES PIN under a data key",
     "ButtonDukptDecryptPin",
     {{"dukptbdk", kAesBdk}, {"dukptksn", kAesKsn}},
     {{"dukptusage", "data both ways"}},
     "AES DUKPT enciphers PIN blocks under a PIN encryption key; the key usage chosen is data "
     "both ways."},
    {"AES data not whole blocks",
     "ButtonDukptEncryptData",
     {{"dukptbdk", kAesBdk}, {"dukptksn", kAesKsn}, {"dukptdata", "0000000000000000"}},
     {{"dukptusage", "data encryption"}},
     "The data is 8 bytes; it must be a whole, non-zero number of 16-byte blocks (pad it "
     "first)."},
    {"AES counter of 17 bits",
     "ButtonDukptCheckKsn",
     {{"dukptksn", "12345678901234560001FFFF"}},
     {},
     "The KSN's transaction counter has 17 bits set; an AES DUKPT device skips every counter with "
     "more than 16."},
    // Counter FFFFFFFF: the update key's, under key usage kek alone.
    {"check-ksn update-key counter",
     "ButtonDukptCheckKsn",
     {{"dukptksn", kUpdateKsn}},
     {},
     "The KSN's counter is FFFFFFFF, the update-key counter, which no transaction uses; derive "
     "with key usage kek (key encryption key) gives the update key from it."},
    {"update-key counter under a PIN key",
     "ButtonDukptDerive",
     {{"dukptbdk", kAesBdk}, {"dukptksn", kUpdateKsn}},
     {},
     "The KSN's counter is FFFFFFFF, the update-key counter: only key usage kek (key encryption "
     "key) takes it, and gives the update key; the key usage chosen is PIN encryption."},
    {"update-key counter under a data key",
     "ButtonDukptEncryptData",
     {{"dukptbdk", kAesBdk}, {"dukptksn", kUpdateKsn}, {"dukptdata", kAesKsn}},
     {{"dukptusage", "data both ways"}},
     "The KSN's counter is FFFFFFFF, the update-key counter: only key usage kek (key encryption "
     "key) takes it, and gives the update key; the key usage chosen is data both ways."},
    {"update key to encipher a PIN",
     "ButtonDukptEncryptPin",
     {{"dukptbdk", kAesBdk},
      {"dukptksn", kUpdateKsn},
      {"dukptpinblock", "441234AAAAAAAAAA2F69ADDE2E9E7ACE"},
      {"dukptpan", "4111111111111111"}},
     {{"dukptusage", "key encryption key"}},
     "AES DUKPT enciphers PIN blocks under a PIN encryption key; the key usage chosen is key "
     "encryption key."},
    {"update key stronger than the BDK",
     "ButtonDukptDerive",
     {{"dukptbdk", kAesBdk}, {"dukptksn", kUpdateKsn}},
     {{"dukptusage", "key encryption key"}, {"dukpttype", "AES-256"}},
     "An AES-256 working key would be stronger than the AES-128 BDK it comes from; choose a key "
     "type no stronger than the BDK."},
    {"TDES KSN of every counter bit",
     "ButtonDukptDerive",
     {{"dukptbdk", kBdk}, {"dukptksn", "FFFF98765432101FFFFF"}},
     {{"dukptusage", "key encryption key"}},
     "The KSN's transaction counter has 21 bits set; a TDES DUKPT device skips every counter "
     "with more than 10."},
};

class DukptRefusalTest : public DukptPageTest, public ::testing::WithParamInterface<RefusalCase> {};

// Every written field holds an earlier answer before the refused press (set after the typing,
// which empties them itself); none is left showing.
TEST_P(DukptRefusalTest, ShowsTheMessageAndLeavesNothingWritten) {
  const RefusalCase& c = GetParam();
  for (const auto& [list, item] : c.chosen) Choose(list, item);
  for (const auto& [field, text] : c.typed) Type(field, text);
  for (const char* field : kWrittenFields)
    form_.Controls().Get<vcl::TControl>(field).SetText("earlier");
  Click(c.button);
  EXPECT_EQ(OnlyMessage(), c.message);
  EXPECT_EQ(LastKinds(), std::vector{vcl::RecordedMessage::kError});
  ExpectNothingWritten();
}

INSTANTIATE_TEST_SUITE_P(Refusals, DukptRefusalTest, ::testing::ValuesIn(kRefusals),
                         CaseName<RefusalCase>);

// What the user typed stays: the initial key without a BDK, and the other press's PIN block field.
TEST_F(DukptPageTest, ARefusedPressClearsTheEarlierResultButNotTheInputs) {
  Type("dukptbdk", kBdk);
  Type("dukptksn", kKsn);
  Type("dukptpinblock", "041274EDCBA9876F");
  Press("ButtonDukptEncryptPin");
  EXPECT_EQ(Text("dukptencpinblock"), "1B9C1845EB993A7A");
  Type("dukptksn", "FFFF9876543210E00000");
  Click("ButtonDukptEncryptPin");
  EXPECT_EQ(OnlyMessage(),
            "The KSN's transaction counter is 0; a device's first transaction uses counter 1.");
  ExpectNothingWritten();
  EXPECT_EQ(Text("dukptencpinblock"), "");
  EXPECT_EQ(Text("dukptinitialkey"), "");  // written from the BDK, so cleared
  EXPECT_EQ(Text("dukptpinblock"), "041274EDCBA9876F");

  Type("dukptbdk", "");
  Type("dukptinitialkey", "6AC292FAA1315B4D858AB3A3D7D5933A");
  Click("ButtonDukptDerive");
  EXPECT_EQ(OnlyMessage(),
            "The KSN's transaction counter is 0; a device's first transaction uses counter 1.");
  EXPECT_EQ(Text("dukptinitialkey"), "6AC292FAA1315B4D858AB3A3D7D5933A");
}

// The initial key the BDK wrote is taken by the next press while the BDK and KSN stay; an edit of
// either empties it, so that another device's KSN gets its own. A typed initial key stays.
TEST_F(DukptPageTest, TheInitialKeyWrittenFromTheBdkGoesWithAnEditOfTheBdkOrKsn) {
  Type("dukptbdk", kBdk);
  Type("dukptksn", kKsn);
  Press("ButtonDukptDerive");
  ASSERT_EQ(Text("dukptinitialkey"), "6AC292FAA1315B4D858AB3A3D7D5933A");
  Type("dukptdata", "00");
  EXPECT_EQ(Text("dukptinitialkey"), "6AC292FAA1315B4D858AB3A3D7D5933A");
  Press("ButtonDukptDerive");
  Type("dukptksn", "FFFF9876543210E00002");
  EXPECT_EQ(Text("dukptinitialkey"), "");
  Press("ButtonDukptDerive");
  EXPECT_EQ(Text("dukpttranskey"), "C46551CEF9FD24B0AA9AD834130D3BC7");
  Type("dukptksn", "FFFF9876543211E00001");  // another device
  Press("ButtonDukptDerive");
  EXPECT_NE(Text("dukptinitialkey"), "6AC292FAA1315B4D858AB3A3D7D5933A");
  EXPECT_NE(Text("dukptinitialkey"), "");

  Type("dukptbdk", "");
  Type("dukptinitialkey", "6AC292FAA1315B4D858AB3A3D7D5933A");
  Type("dukptksn", kKsn);
  Press("ButtonDukptDerive");
  Type("dukptksn", "FFFF9876543210E00002");
  EXPECT_EQ(Text("dukptinitialkey"), "6AC292FAA1315B4D858AB3A3D7D5933A");
  Press("ButtonDukptDerive");
  EXPECT_EQ(Text("dukpttranskey"), "C46551CEF9FD24B0AA9AD834130D3BC7");
}

// The BDK emptied leaves the initial key it gave, for the next press to start from; a BDK typed
// again empties it.
TEST_F(DukptPageTest, TheInitialKeyStaysForTheNextPressWhenTheBdkIsEmptied) {
  Type("dukptbdk", kBdk);
  Type("dukptksn", kKsn);
  Press("ButtonDukptDerive");
  Type("dukptbdk", "");
  EXPECT_EQ(Text("dukptinitialkey"), "6AC292FAA1315B4D858AB3A3D7D5933A");
  Press("ButtonDukptDerive");
  EXPECT_EQ(Text("dukpttranskey"), "042666B49184CFA368DE9628D0397BC9");
  Type("dukptbdk", kBdk);
  EXPECT_EQ(Text("dukptinitialkey"), "");
}

struct CounterCase {
  const char* name;
  const char* ksn;
  const char* counter;
  const char* parts;
};
const CounterCase kCounters[] = {
    {"TDES first", kKsn, "000001",
     "KSN: key set ID FFFF987654, device ID 19087, counter 000001 (1)"},
    {"TDES ten bits", "FFFF9876543210E003FF", "0003FF",
     "KSN: key set ID FFFF987654, device ID 19087, counter 0003FF (1023)"},
    {"AES sixteen bits", "1234567890123456FFFF0000", "FFFF0000",
     "KSN: BDK ID 12345678, derivation ID 90123456, counter FFFF0000 (4294901760)"},
};

TEST_F(DukptPageTest, CheckKsnShowsTheCounterAndTheParts) {
  for (const CounterCase& c : kCounters) {
    SCOPED_TRACE(c.name);
    Type("dukptksn", c.ksn);
    Type("dukpttranskey", "earlier");
    Press("ButtonDukptCheckKsn");
    EXPECT_EQ(Text("dukptcounter"), c.counter);
    EXPECT_EQ(Text("dukptksnparts"), c.parts);
    EXPECT_EQ(Text("dukpttranskey"), "");
  }
}

// The KSN's parts as the KSN is typed, before any press: shown while it reads as 10 or 12 bytes
// of hex, whatever its counter; empty otherwise.
struct TypedKsnCase {
  const char* name;
  const char* ksn;
  const char* parts;
};
const TypedKsnCase kTypedKsns[] = {
    {"TDES", kKsn, "KSN: key set ID FFFF987654, device ID 19087, counter 000001 (1)"},
    {"TDES in groups", "FFFF 9876 5432 10E0 0001",
     "KSN: key set ID FFFF987654, device ID 19087, counter 000001 (1)"},
    {"TDES counter zero", "FFFF9876543210E00000",
     "KSN: key set ID FFFF987654, device ID 19087, counter 000000 (0)"},
    {"AES", kAesKsn, "KSN: BDK ID 12345678, derivation ID 90123456, counter 00000001 (1)"},
    {"AES update-key counter", kUpdateKsn,
     "KSN: BDK ID 12345678, derivation ID 90123456, counter FFFFFFFF (the update-key counter)"},
    {"empty", "", ""},
    {"too short", "FFFF98765432", ""},
    {"between the two", "FFFF9876543210E0000100", ""},
    {"too long", "123456789012345600000001FF", ""},
    {"odd digits", "FFFF9876543210E0000", ""},
    {"not hex", "FFFF9876543210E0000G", ""},
};

TEST_F(DukptPageTest, TheKsnPartsShowAsTheKsnIsTyped) {
  for (const TypedKsnCase& c : kTypedKsns) {
    SCOPED_TRACE(c.name);
    Type("dukptksn", kAesKsn);  // parts showing from the KSN before
    Type("dukptksn", c.ksn);
    EXPECT_EQ(Text("dukptksnparts"), c.parts);
    ExpectMessage("");
  }
}

// An edit of any input, or a change of a list, empties every key and result of the earlier
// press; the KSN's parts stay, as the KSN still reads.
TEST_F(DukptPageTest, EditingAnInputAfterAPressEmptiesTheKeys) {
  const char* const kEdits[] = {"dukptbdk", "dukptinitialkey",  "dukptksn",  "dukptpinblock",
                                "dukptpan", "dukptencpinblock", "dukptdata", "dukptiv"};
  const std::string parts = "KSN: key set ID FFFF987654, device ID 19087, counter 000001 (1)";
  auto press_good = [this] {
    Type("dukptinitialkey", "");
    Type("dukptbdk", kBdk);
    Type("dukptksn", kKsn);
    Type("dukptdata", "0000000000000000");
    Press("ButtonDukptEncryptData");
    ASSERT_EQ(Text("dukpttranskey"), "042666B49184CFA368DE9628D0397BC9");
    ASSERT_NE(Text("dukptresult"), "");
  };
  for (const char* input : kEdits) {
    SCOPED_TRACE(input);
    press_good();
    const std::string typed = Text(input);
    Type(input, typed);  // the same text typed again is an edit all the same
    ExpectNothingWrittenBut("dukptksnparts");
    EXPECT_EQ(Text("dukptksnparts"), parts);
    EXPECT_EQ(Text(input), typed);
  }
  for (const char* list : {"dukptusage", "dukpttype", "dukptdirection"}) {
    SCOPED_TRACE(list);
    press_good();
    Click(list);
    ExpectNothingWrittenBut("dukptksnparts");
    EXPECT_EQ(Text("dukptksnparts"), parts);
  }
}

}  // namespace
}  // namespace tobri
