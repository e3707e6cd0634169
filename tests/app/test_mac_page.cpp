// The MAC page: the published CMAC, HMAC and retail MAC examples typed into the page, CMAC and
// HMAC against OpenSSL's EVP_MAC and CBC-MAC against its CBC encryption on random keys and data
// lengths, the retail MAC rebuilt from single-DES steps, Verify's verdicts and the refusals that
// leave every field as typed.
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/provider.h>

#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/app/page_fixture.h"
#include "tests/support/hex.h"
#include "tests/support/vectors.h"

namespace tobri {
namespace {

using testing::Bytes;
using testing::BytesToHex;
using testing::HexToBytes;

// Fixed seed, so every run draws the same keys and data; each random test starts its own generator
// from it, so its draws do not depend on which tests ran before, and the seed is printed with
// every failure.
constexpr uint64_t kSeed = 20261215;

// The whole MAC of data by OpenSSL's EVP_MAC: "CMAC" with a cipher, "HMAC" with a digest.
Bytes OpenSslMac(const char* mac_name, const char* param, const std::string& value,
                 const Bytes& key, const Bytes& data) {
  // Both handles are freed by their deleters on every way out, the throw below included; a null
  // library context means the providers loaded in SetUpTestSuite are the ones searched.
  std::unique_ptr<EVP_MAC, decltype(&EVP_MAC_free)> mac(EVP_MAC_fetch(nullptr, mac_name, nullptr),
                                                        EVP_MAC_free);
  std::unique_ptr<EVP_MAC_CTX, decltype(&EVP_MAC_CTX_free)> ctx(EVP_MAC_CTX_new(mac.get()),
                                                                EVP_MAC_CTX_free);
  // OSSL_PARAM_construct_utf8_string takes a non-const char pointer, hence the local copy; a size
  // of 0 lets OpenSSL take the length from the string itself.
  std::string name = value;
  const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(param, name.data(), 0),
                               OSSL_PARAM_construct_end()};
  // 64 bytes is the largest MAC asked for here (HMAC with SHA-512); CMAC gives one cipher block,
  // at most 16 bytes, and EVP_MAC_final reports the real length in n.
  Bytes out(64);
  size_t n = 0;
  // The data pointer of an empty vector may be null, so an empty key passes the address of this
  // byte with a length of 0; an HMAC key drawn with length 0 is still a valid zero-length key.
  const uint8_t none = 0;
  // The chain stops at the first failing step, and the exception names the MAC and the cipher or
  // digest, so a misspelt name or a provider that is not loaded shows up as a test error rather
  // than a wrong MAC.
  if (!ctx || EVP_MAC_init(ctx.get(), key.empty() ? &none : key.data(), key.size(), params) != 1 ||
      EVP_MAC_update(ctx.get(), data.data(), data.size()) != 1 ||
      EVP_MAC_final(ctx.get(), out.data(), &n, out.size()) != 1)
    throw std::runtime_error(std::string("OpenSSL ") + mac_name + " failed for " + value);
  // n is the MAC's length, e.g. 16 for AES CMAC, 8 for 3DES CMAC, 32 for HMAC with SHA2-256.
  out.resize(n);
  return out;
}

// Whole blocks through an OpenSSL cipher without padding, zero IV for CBC.
Bytes OpenSslCrypt(const std::string& name, bool encrypt, const Bytes& key, const Bytes& in) {
  // A fetch that fails leaves cipher empty, and the check below turns that into an exception.
  std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)> cipher(
      EVP_CIPHER_fetch(nullptr, name.c_str(), nullptr), EVP_CIPHER_free);
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                      EVP_CIPHER_CTX_free);
  // Sixteen zero bytes cover the largest block here (AES); DES-based ciphers read only the first
  // 8, and ECB ignores the IV.
  const uint8_t iv[16] = {};
  // EVP_CipherUpdate may write up to one block more than its input, so 16 spare bytes cover every
  // cipher used here.
  Bytes out(in.size() + 16);
  int n = 0;
  // There is no EVP_CipherFinal_ex: callers pass whole blocks only, and with padding off, Update
  // hands back every block, decryption included.
  if (!cipher ||
      EVP_CipherInit_ex(ctx.get(), cipher.get(), nullptr, key.data(), iv, encrypt) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1 ||
      EVP_CipherUpdate(ctx.get(), out.data(), &n, in.data(), static_cast<int>(in.size())) != 1)
    throw std::runtime_error("OpenSSL " + name + " failed");
  // For whole-block input n equals in.size(), e.g. 24 padded bytes of DES-CBC give 24 bytes back.
  out.resize(static_cast<size_t>(n));
  return out;
}

// ISO/IEC 9797-1 padding: method 1 adds zeros to a whole, non-zero number of blocks; method 2
// adds 80 then zeros.
Bytes Pad(Bytes data, int method, size_t block) {
  // Worked lengths with 8-byte blocks: method 2 turns 5 bytes into 5 + 80 + 2 zeros = 8 and turns
  // 8 bytes into 16; method 1 leaves 8 bytes as they are and turns empty data into one block of 8
  // zeros, because the loop also runs while data is empty.
  if (method == 2) data.push_back(0x80);
  while (data.empty() || data.size() % block != 0) data.push_back(0);
  return data;
}

// Each byte is the low 8 bits of one 64-bit draw, so n bytes use n draws and the bytes depend on
// the order of the calls.
Bytes RandomBytes(std::mt19937_64& rng, size_t n) {
  Bytes bytes(n);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
  return bytes;
}

// Requires data.size() >= block; every caller passes padded data that went through the cipher, so
// at least one block is there.
Bytes LastBlock(const Bytes& data, size_t block) {
  return Bytes(data.end() - block, data.end());
}

// Fixture for the MAC page: loads the OpenSSL providers once for each suite and adds helpers that
// pick a list item and press Compute.
class MacPageTest : public PageTest {
 protected:
  // The legacy provider holds single DES, which DES-CBC and DES-ECB below need; loading any
  // provider explicitly stops OpenSSL from loading the default one by itself, so default is loaded
  // here too for AES, 3DES, SHA and the MACs.
  static void SetUpTestSuite() {
    legacy_ = OSSL_PROVIDER_load(nullptr, "legacy");
    default_ = OSSL_PROVIDER_load(nullptr, "default");
  }
  // Runs once after the last test of each suite that derives from this fixture (MacCompute and
  // MacVerify each count as a suite), so every suite loads and unloads the providers itself.
  static void TearDownTestSuite() {
    OSSL_PROVIDER_unload(legacy_);
    OSSL_PROVIDER_unload(default_);
  }

  // The assertion fails when the list has no such item (its text does not take the value).
  // ASSERT_EQ in a void helper returns only from the helper, so the test goes on and its later
  // checks fail too.
  void Choose(const std::string& list, const std::string& item) {
    auto& combo = form_.Controls().Get<vcl::TComboBox>(list);
    combo.SetText(item);
    ASSERT_EQ(combo.Text(), item) << list;
  }

  // The MAC field after Compute, with the data as hex; "" when refused.
  std::string Compute(const std::string& key, const std::string& data,
                      const std::string& length = "") {
    // All three inputs are typed on every call, so an output length typed by an earlier call never
    // carries over.
    Type("mackey", key);
    Type("macdata", data);
    Type("maclength", length);
    // "previous" is seeded so that a refused press must clear the field: the returned "" then
    // proves the refusal emptied the result, not that nothing was ever written.
    Type("macresult", "previous");
    Click("ButtonMacCompute");
    return Text("macresult");
  }

  // Shared by every test of the suite; set in SetUpTestSuite and released in TearDownTestSuite.
  static OSSL_PROVIDER* legacy_;
  static OSSL_PROVIDER* default_;
};

OSSL_PROVIDER* MacPageTest::legacy_ = nullptr;
OSSL_PROVIDER* MacPageTest::default_ = nullptr;

// Each case of a group is run under the group's key and, where the file also gives key16, under
// that key as well; both runs must give the case's MAC.
TEST_F(MacPageTest, CmacExamplesOfRfc4493AndSp800_38B) {
  const nlohmann::json file = testing::LoadVectorFile("cmac.json");
  Choose("macalgorithm", "CMAC");
  for (const auto& group : file["groups"]) {
    // The vector file writes TDEA where the page's list names the cipher 3DES.
    Choose("maccipher", group["cipher"] == "TDEA" ? "3DES" : "AES");
    std::vector<std::string> keys = {group["key"]};
    if (group.contains("key16")) keys.push_back(group["key16"]);
    for (const std::string& key : keys) {
      for (const auto& row : group["cases"]) {
        SCOPED_TRACE(std::string(group["name"]) + " " + std::string(row["example"]) + " " + key);
        EXPECT_EQ(Compute(key, row["message"]), row["mac"]);
      }
    }
  }
  // None of the examples above may raise a message.
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(MacPageTest, HmacExamplesOfRfc4231AndRfc2202) {
  const nlohmann::json file = testing::LoadVectorFile("hmac.json");
  Choose("macalgorithm", "HMAC");
  for (const auto& group : file["groups"]) {
    // The vector file's hash names are used as the list's items as they stand.
    Choose("machash", group["hash"]);
    for (const auto& row : group["cases"]) {
      SCOPED_TRACE(std::string(group["name"]) + " case " + std::to_string(int(row["test_case"])));
      // A truncated case gives only the MAC's leftmost bytes.
      const std::string length =
          row.contains("truncated_bits") ? std::to_string(int(row["truncated_bits"]) / 8) : "";
      EXPECT_EQ(Compute(row["key"], row["data"], length), row["mac"]);
    }
  }
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(MacPageTest, RetailMacExamplesOfIcaoDoc9303) {
  const nlohmann::json file = testing::LoadVectorFile("retail_mac.json");
  Choose("macalgorithm", "retail MAC");
  for (const auto& group : file["groups"]) {
    for (const auto& row : group["cases"]) {
      SCOPED_TRACE(std::string(row["example"]));
      // Chosen again in each pass because the second half of the previous pass switched to method
      // 1.
      Choose("macpadding", "method 2");
      EXPECT_EQ(Compute(row["key"], row["data"]), row["mac"]);
      // The data padded already, by method 1 (which adds nothing to whole blocks), gives the same.
      Choose("macpadding", "method 1");
      EXPECT_EQ(Compute(row["key"], row["data_padded"]), row["mac"]);
    }
  }
  EXPECT_TRUE(TakeMessages().empty());
}

// Random keys and data lengths around the block edges; the seed is printed on a failure.
TEST_F(MacPageTest, CmacAndHmacAgreeWithOpenSsl) {
  // A generator of its own, so these draws repeat whatever ran before.
  std::mt19937_64 rng(kSeed);
  auto random_bytes = [&rng](size_t n) { return RandomBytes(rng, n); };
  struct Cmac {
    const char* item;
    size_t key_bytes;
    const char* evp;
  };
  // Each CMAC item with its key length and the OpenSSL cipher it stands for; OpenSSL's CMAC takes
  // a CBC cipher name. 3DES with 16 bytes is two-key DES-EDE and with 24 bytes three-key DES-EDE3,
  // so one list item covers both key lengths.
  const Cmac cmacs[] = {{"AES", 16, "AES-128-CBC"},
                        {"AES", 24, "AES-192-CBC"},
                        {"AES", 32, "AES-256-CBC"},
                        {"3DES", 16, "DES-EDE-CBC"},
                        {"3DES", 24, "DES-EDE3-CBC"}};
  Choose("macalgorithm", "CMAC");
  for (const Cmac& c : cmacs) {
    Choose("maccipher", c.item);
    for (int i = 0; i < 40; ++i) {
      // Data of 0 to 69 bytes covers empty data and lengths just under, at and over 8-, 16-, 32-
      // and 64-byte edges; key and data are drawn in that order.
      const Bytes key = random_bytes(c.key_bytes), data = random_bytes(rng() % 70);
      EXPECT_EQ(Compute(BytesToHex(key), BytesToHex(data)),
                BytesToHex(OpenSslMac("CMAC", OSSL_MAC_PARAM_CIPHER, c.evp, key, data)))
          << c.evp << " key " << BytesToHex(key) << " data " << BytesToHex(data) << " seed "
          << kSeed;
    }
  }
  // Each hash as the page's list names it, with the digest name OpenSSL's HMAC takes.
  const std::pair<const char*, const char*> hashes[] = {{"SHA-1", "SHA1"},
                                                        {"SHA-224", "SHA2-224"},
                                                        {"SHA-256", "SHA2-256"},
                                                        {"SHA-384", "SHA2-384"},
                                                        {"SHA-512", "SHA2-512"}};
  Choose("macalgorithm", "HMAC");
  // SHA-1, SHA-224 and SHA-256 have 64-byte blocks and SHA-384 and SHA-512 128-byte blocks, so
  // keys of 0 to 199 bytes fall on both sides of every block length, and a longer key is hashed
  // first.
  for (const auto& [item, evp] : hashes) {
    Choose("machash", item);
    for (int i = 0; i < 40; ++i) {
      // Keys shorter than, as long as and longer than the hash's block.
      const Bytes key = random_bytes(rng() % 200), data = random_bytes(rng() % 300);
      EXPECT_EQ(Compute(BytesToHex(key), BytesToHex(data)),
                BytesToHex(OpenSslMac("HMAC", OSSL_MAC_PARAM_DIGEST, evp, key, data)))
          << item << " key " << BytesToHex(key) << " data " << BytesToHex(data) << " seed "
          << kSeed;
    }
  }
  EXPECT_TRUE(TakeMessages().empty());
}

// CBC-MAC is the last block of CBC encryption with a zero IV over the padded data; the retail MAC
// then decrypts that block under K' and encrypts it again under K, each a single-DES step.
TEST_F(MacPageTest, CbcAndRetailMacsRebuiltFromOpenSslBlocks) {
  // Starts from the same seed as the test above, so it draws the same sequence from its start.
  std::mt19937_64 rng(kSeed);
  auto random_bytes = [&rng](size_t n) { return RandomBytes(rng, n); };
  struct Cbc {
    const char* item;
    size_t key_bytes;
    const char* evp;
    size_t block;
  };
  // Each CBC-MAC item with a key length, the OpenSSL CBC cipher and its block size, which sets
  // both the padding and the length of the MAC.
  const Cbc cbcs[] = {{"DES", 8, "DES-CBC", 8},
                      {"3DES", 16, "DES-EDE-CBC", 8},
                      {"3DES", 24, "DES-EDE3-CBC", 8},
                      {"AES", 16, "AES-128-CBC", 16},
                      {"AES", 32, "AES-256-CBC", 16}};
  // Both padding methods run the whole CBC-MAC table and then the retail MAC, since both
  // algorithms read the padding list.
  for (int method : {1, 2}) {
    Choose("macpadding", "method " + std::to_string(method));
    // The padding is chosen first and the algorithm after it.
    Choose("macalgorithm", "CBC-MAC");
    for (const Cbc& c : cbcs) {
      Choose("maccipher", c.item);
      for (int i = 0; i < 30; ++i) {
        // Data of 0 to 49 bytes includes empty data, which method 1 pads to one zero block and
        // method 2 to 80 followed by zeros.
        const Bytes key = random_bytes(c.key_bytes), data = random_bytes(rng() % 50);
        const Bytes expected =
            LastBlock(OpenSslCrypt(c.evp, true, key, Pad(data, method, c.block)), c.block);
        EXPECT_EQ(Compute(BytesToHex(key), BytesToHex(data)), BytesToHex(expected))
            << c.evp << " method " << method << " key " << BytesToHex(key) << " data "
            << BytesToHex(data) << " seed " << kSeed;
      }
    }
    Choose("macalgorithm", "retail MAC");
    for (int i = 0; i < 60; ++i) {
      const Bytes key = random_bytes(16), data = random_bytes(rng() % 50);
      // The 16-byte retail key splits into K, the left 8 bytes, and K', the right 8 bytes.
      const Bytes left(key.begin(), key.begin() + 8), right(key.begin() + 8, key.end());
      // Single-DES CBC under K over the padded data, keeping the last block.
      Bytes block = LastBlock(OpenSslCrypt("DES-CBC", true, left, Pad(data, method, 8)), 8);
      // Decrypt that block under K', then encrypt it again under K.
      block = OpenSslCrypt("DES-ECB", false, right, block);
      block = OpenSslCrypt("DES-ECB", true, left, block);
      // Output bytes are typed as "8", the full length of the retail MAC, which must equal the
      // leftover block.
      EXPECT_EQ(Compute(BytesToHex(key), BytesToHex(data), "8"), BytesToHex(block))
          << "method " << method << " key " << BytesToHex(key) << " data " << BytesToHex(data)
          << " seed " << kSeed;
    }
  }
  EXPECT_TRUE(TakeMessages().empty());
}

// One row of the Compute table; every string is typed into its field or chosen in its list, and
// result and message are what the page must show.
struct MacCase {
  const char* name;
  const char* algorithm;
  const char* cipher;
  const char* format;
  const char* key;
  const char* data;
  const char* length;
  const char* result;   // "" when refused
  const char* message;  // "" when none
};

// The 4-byte retail MAC is the ICAO example's first four bytes; the text and Base64 rows are
// RFC 4231 test case 2 ("what do ya want for nothing?") typed as text and as Base64.
const MacCase kMacCases[] = {
    {"retail MAC cut to 4 bytes", "retail MAC", "DES", "hex", "7962D9ECE03D1ACD4C76089DCE131543",
     "72C29C2371CC9BDB65B779B8E8D37B29ECC154AA56A8799FAE2F498F76ED92F2", "4", "5F1448EE", ""},
    {"HMAC over text", "HMAC", "AES", "text", "4A656665", "what do ya want for nothing?", "",
     "5BDCC146BF60754E6A042426089575C75A003F089D2739839DEC58B964EC3843", ""},
    {"HMAC over Base64", "HMAC", "AES", "Base64", "4A656665",
     "d2hhdCBkbyB5YSB3YW50IGZvciBub3RoaW5nPw==", "8", "5BDCC146BF60754E", ""},
    {"HMAC with an empty key", "HMAC", "AES", "hex", "", "", "",
     "B613679A0814D9EC772F95D778C35FC5FF1697C493715653C6C712144292C5AD", ""},
    {"CBC-MAC of empty data by method 1 is one zero block", "CBC-MAC", "DES", "hex",
     "0123456789ABCDEF", "", "", "D5D44FF720683D0D", ""},
    {"a MAC shorter than verify takes can be computed", "CMAC", "AES", "hex",
     "2B7E151628AED2A6ABF7158809CF4F3C", "", "2", "BB1D", ""},
    {"CMAC refuses single DES", "CMAC", "DES", "hex", "0123456789ABCDEF", "00", "", "",
     "CMAC is offered with AES and 3DES; choose one of them instead of DES."},
    {"AES key length", "CMAC", "AES", "hex", "0123456789ABCDEF", "00", "", "",
     "The key has 8 bytes; AES takes 16, 24 or 32."},
    {"3DES key length", "CBC-MAC", "3DES", "hex", "0123456789ABCDEF", "00", "", "",
     "The key has 8 bytes; 3DES takes 16 or 24."},
    {"DES key length", "CBC-MAC", "DES", "hex", "0123456789ABCDEF00", "00", "", "",
     "The key has 9 bytes; DES takes 8."},
    {"retail key length", "retail MAC", "AES", "hex", "0123456789ABCDEF", "00", "", "",
     "The key has 8 bytes; the retail MAC takes 16 (K then K')."},
    {"bad data", "CMAC", "AES", "hex", "2B7E151628AED2A6ABF7158809CF4F3C", "6BC1 BEZ", "", "",
     "Data: 'Z' at position 8 is not a hex digit."},
    {"bad Base64", "HMAC", "AES", "Base64", "00", "QQ=*", "", "",
     "Data: '*' at position 4 is not a Base64 character."},
    {"bad key", "HMAC", "AES", "hex", "0x12 3", "", "", "",
     "Key has 3 hex digits; whole bytes need an even number."},
    {"output longer than the MAC", "CMAC", "AES", "hex", "2B7E151628AED2A6ABF7158809CF4F3C", "",
     "17", "", "Output bytes takes a whole number from 1 to 16 (empty for 16); it is '17'."},
    {"output of a retail MAC", "retail MAC", "DES", "hex", "7962D9ECE03D1ACD4C76089DCE131543", "",
     "9", "", "Output bytes takes a whole number from 1 to 8 (empty for 8); it is '9'."},
};

// Runs MacPageTest once for each row of kMacCases.
class MacCompute : public MacPageTest, public ::testing::WithParamInterface<MacCase> {};

TEST_P(MacCompute, FieldsAndMessage) {
  const MacCase& c = GetParam();
  Choose("macalgorithm", c.algorithm);
  Choose("maccipher", c.cipher);
  Choose("macformat", c.format);
  // Every row uses method 1 except the retail MAC, which uses method 2 as in the ICAO example the
  // first row is cut from.
  Choose("macpadding", "method 1");
  if (std::string(c.algorithm) == "retail MAC") Choose("macpadding", "method 2");
  // Seeded so that both a fresh MAC and a refusal must clear a verdict left from before.
  Type("macverdict", "previous");
  EXPECT_EQ(Compute(c.key, c.data, c.length), c.result);
  // Compute types key, data and length; they must read back exactly as typed, whether or not the
  // press was refused.
  EXPECT_EQ(Text("mackey"), c.key);
  EXPECT_EQ(Text("macdata"), c.data);
  EXPECT_EQ(Text("maclength"), c.length);
  // An empty message marks a row that must compute without any message.
  if (*c.message == '\0') {
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(Text("macverdict"), "");  // a fresh MAC has no verdict yet
  } else {
    EXPECT_EQ(OnlyMessage(), c.message);
    EXPECT_EQ(Text("macverdict"), "");  // no verdict of an earlier press stays
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MacCompute, ::testing::ValuesIn(kMacCases), CaseName<MacCase>);

// One row of the Verify table: the output bytes typed, the MAC typed to compare with, and the
// verdict, MAC field and message the page must show.
struct VerifyCase {
  const char* name;
  const char* length;
  const char* typed;
  const char* verdict;  // "" when refused
  const char* result;
  const char* message;
};

// RFC 4493 example 2: AES-128 CMAC 070A16B46B4D4144F79BDD9DD04A287C.
const VerifyCase kVerifyCases[] = {
    {"whole MAC matches", "", "070A16B46B4D4144F79BDD9DD04A287C", "match",
     "070A16B46B4D4144F79BDD9DD04A287C", ""},
    {"lower case and blanks match", "", "070a16b4 6b4d4144 f79bdd9d d04a287c", "match",
     "070A16B46B4D4144F79BDD9DD04A287C", ""},
    {"a short MAC compares its leftmost bytes", "", "070A16B4", "match", "070A16B4", ""},
    {"the output bytes agree", "4", "070A16B4", "match", "070A16B4", ""},
    {"one bit off", "", "070A16B46B4D4144F79BDD9DD04A287D", "no match",
     "070A16B46B4D4144F79BDD9DD04A287C",
     "The MAC does not match: computed 070A16B46B4D4144F79BDD9DD04A287C, typed "
     "070A16B46B4D4144F79BDD9DD04A287D."},
    {"rightmost bytes are not the MAC", "", "D04A287C", "no match", "070A16B4",
     "The MAC does not match: computed 070A16B4, typed D04A287C."},
    {"output bytes disagree with the typed MAC", "8", "070A16B4", "", "",
     "The MAC to verify has 4 bytes; the output bytes say 8."},
    {"longer than the MAC", "", "070A16B46B4D4144F79BDD9DD04A287C00", "", "",
     "The MAC to verify has 17 bytes; this MAC has 16 bytes."},
    {"three bytes are too few", "", "070A16", "", "",
     "A MAC to verify needs at least 4 bytes; 3 were given: a forged MAC of 3 bytes would pass "
     "one time in 16777216."},
    {"one byte is too few", "", "07", "", "",
     "A MAC to verify needs at least 4 bytes; 1 was given: a forged MAC of 1 byte would pass one "
     "time in 256."},
    {"two bytes are too few, whatever the output bytes say", "2", "070A", "", "",
     "A MAC to verify needs at least 4 bytes; 2 were given: a forged MAC of 2 bytes would pass "
     "one time in 65536."},
    {"nothing typed", "", " ", "", "", "The MAC to verify is empty; type the MAC to compare with."},
    {"not hex", "", "07:0A:1G", "", "", "MAC to verify: 'G' at position 8 is not a hex digit."},
};

class MacVerify : public MacPageTest, public ::testing::WithParamInterface<VerifyCase> {};

// Every row uses the same CMAC key and data, so the computed MAC is always the one in the comment
// above the table, and only the output bytes and the typed MAC change.
TEST_P(MacVerify, VerdictAndMessage) {
  const VerifyCase& c = GetParam();
  Choose("macalgorithm", "CMAC");
  Choose("maccipher", "AES");
  Type("mackey", "2B7E151628AED2A6ABF7158809CF4F3C");
  Type("macdata", "6BC1BEE22E409F96E93D7E117393172A");
  Type("maclength", c.length);
  Type("macexpected", c.typed);
  // Both fields start as "previous" so a refusal must empty them; a verdict also rewrites the MAC
  // field with the MAC it compared.
  Type("macresult", "previous");
  Type("macverdict", "previous");
  Click("ButtonMacVerify");
  EXPECT_EQ(Text("macverdict"), c.verdict);
  EXPECT_EQ(Text("macresult"), c.result);
  // The typed MAC is left as typed, even with blanks or lower case.
  EXPECT_EQ(Text("macexpected"), c.typed);
  // An empty message in the row means none is expected.
  ExpectMessage(c.message);
}

INSTANTIATE_TEST_SUITE_P(Cases, MacVerify, ::testing::ValuesIn(kVerifyCases), CaseName<VerifyCase>);

// Only the lists the chosen algorithm reads take a choice; the others are greyed.
TEST_F(MacPageTest, TheAlgorithmEnablesTheListsItReads) {
  // For each algorithm, whether the cipher, hash and padding lists can take a choice; the format
  // list always can.
  struct Case {
    const char* algorithm;
    bool cipher, hash, padding;
  };
  const Case cases[] = {
      {"CBC-MAC", true, false, true},
      {"retail MAC", false, false, true},
      {"CMAC", true, false, false},
      {"HMAC", false, true, false},
  };
  // The page starts on CBC-MAC, so the first row also checks the change from that start.
  EXPECT_EQ(Text("macalgorithm"), "CBC-MAC");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.algorithm);
    Choose("macalgorithm", c.algorithm);
    // Setting the text and then clicking the list is how these tests make the page react to a
    // choice; only then are the enabled states checked.
    Click("macalgorithm");
    EXPECT_EQ(form_.Controls().Get<vcl::TComboBox>("maccipher").Enabled(), c.cipher);
    EXPECT_EQ(form_.Controls().Get<vcl::TComboBox>("machash").Enabled(), c.hash);
    EXPECT_EQ(form_.Controls().Get<vcl::TComboBox>("macpadding").Enabled(), c.padding);
    EXPECT_TRUE(form_.Controls().Get<vcl::TComboBox>("macformat").Enabled());
  }
}

// Builds a page of its own, without the fixture, and checks the lists' state right after
// construction, before any choice is made.
TEST(MacPageStart, OpensOnCbcMacWithTheHashListGreyed) {
  vcl::MemoryDialogs dialogs;
  vcl::MemoryForm form{BuiltinLayout()};
  TForm1 form1(form.Controls(), dialogs);
  EXPECT_TRUE(form.Controls().Get<vcl::TComboBox>("maccipher").Enabled());
  EXPECT_FALSE(form.Controls().Get<vcl::TComboBox>("machash").Enabled());
}

}  // namespace
}  // namespace tobri
