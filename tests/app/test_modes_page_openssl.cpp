// The Modes page against OpenSSL's EVP interface: every cipher, key length, mode and padding
// OpenSSL also has (zeros and ISO 7816-4 written out here and sent through OpenSSL without
// padding), random keys, IVs and data of 0 to 100 blocks from a fixed seed, typed into the page.
// The page's encryption must be OpenSSL's, and the page must decrypt OpenSSL's. Single DES and
// CAST5 come from OpenSSL's legacy provider; it has no IDEA (see test_modes_page.cpp).
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/app/pad_by_hand.h"
#include "tests/app/page_fixture.h"
#include "tests/support/hex.h"
#include "tests/support/openssl_evp.h"

namespace tobri {
namespace {

using testing::Bytes;
using testing::BytesToHex;

// A fixed seed makes every run draw the same keys, IVs and data, and the trace below prints it so
// a failing trial can be replayed.
constexpr uint64_t kSeed = 0x6d6f6465735f7067;

// One row pairs OpenSSL's cipher name with the page's cipher and mode items, and gives the key and
// block sizes the random inputs are drawn to.
struct EvpJob {
  const char* evp_name;
  const char* cipher;  // the page's item
  const char* mode;
  size_t key_bytes;  // 0: any length the cipher takes (CAST5, 5 to 16)
  size_t block;
};

// clang-format off
const EvpJob kJobs[] = {
    {"DES-ECB",       "DES",       "ECB",    8,  8}, {"DES-CBC",       "DES",  "CBC",    8,  8},
    {"DES-CFB",       "DES",       "CFB",    8,  8}, {"DES-CFB8",      "DES",  "CFB-8",  8,  8},
    {"DES-OFB",       "DES",       "OFB",    8,  8},
    {"DES-EDE-ECB",   "3DES",      "ECB",   16,  8}, {"DES-EDE-CBC",   "3DES", "CBC",   16,  8},
    {"DES-EDE-CFB",   "3DES",      "CFB",   16,  8}, {"DES-EDE-OFB",   "3DES", "OFB",   16,  8},
    {"DES-EDE3-ECB",  "3DES",      "ECB",   24,  8}, {"DES-EDE3-CBC",  "3DES", "CBC",   24,  8},
    {"DES-EDE3-CFB",  "3DES",      "CFB",   24,  8}, {"DES-EDE3-CFB8", "3DES", "CFB-8", 24,  8},
    {"DES-EDE3-OFB",  "3DES",      "OFB",   24,  8},
    {"AES-128-ECB",   "AES",       "ECB",   16, 16}, {"AES-128-CBC",   "AES",  "CBC",   16, 16},
    {"AES-128-CFB",   "AES",       "CFB",   16, 16}, {"AES-128-CFB8",  "AES",  "CFB-8", 16, 16},
    {"AES-128-OFB",   "AES",       "OFB",   16, 16}, {"AES-128-CTR",   "AES",  "CTR",   16, 16},
    {"AES-192-ECB",   "AES",       "ECB",   24, 16}, {"AES-192-CBC",   "AES",  "CBC",   24, 16},
    {"AES-192-CFB",   "AES",       "CFB",   24, 16}, {"AES-192-CFB8",  "AES",  "CFB-8", 24, 16},
    {"AES-192-OFB",   "AES",       "OFB",   24, 16}, {"AES-192-CTR",   "AES",  "CTR",   24, 16},
    {"AES-256-ECB",   "AES",       "ECB",   32, 16}, {"AES-256-CBC",   "AES",  "CBC",   32, 16},
    {"AES-256-CFB",   "AES",       "CFB",   32, 16}, {"AES-256-CFB8",  "AES",  "CFB-8", 32, 16},
    {"AES-256-OFB",   "AES",       "OFB",   32, 16}, {"AES-256-CTR",   "AES",  "CTR",   32, 16},
    {"CAST5-ECB",     "CAST-128",  "ECB",    0,  8}, {"CAST5-CBC",     "CAST-128", "CBC", 0,  8},
    {"CAST5-CFB",     "CAST-128",  "CFB",    0,  8}, {"CAST5-OFB",     "CAST-128", "OFB", 0,  8},
};
// clang-format on

// OpenSSL's whole job; throws when OpenSSL refuses.
Bytes OpenSsl(const EvpJob& job, const Bytes& key, const Bytes& iv, bool pkcs7, const Bytes& in) {
  // An empty result means OpenSSL refused the job; throwing makes the test fail with the cipher's
  // name instead of comparing against nothing.
  const std::optional<Bytes> out = testing::EvpCrypt(job.evp_name, key, iv, pkcs7, true, in);
  if (!out) throw std::runtime_error(std::string("OpenSSL refused ") + job.evp_name);
  return *out;
}

Bytes RandomBytes(std::mt19937_64& rng, size_t n) {
  Bytes bytes(n);
  // Now and then all zeros or all ones, the shapes that catch carries and wraps (CTR).
  const uint64_t shape = rng() % 8;
  for (auto& b : bytes) b = shape == 0 ? 0 : shape == 1 ? 0xFF : static_cast<uint8_t>(rng());
  return bytes;
}

class ModesPageAgainstOpenSsl : public PageTest, public ::testing::WithParamInterface<EvpJob> {
 protected:
  // Clearing the result before the click keeps an earlier answer from passing as this one; any
  // message the press raises fails the trial.
  std::string Press(const char* button, const Bytes& data) {
    Type("modedata", BytesToHex(data));
    Type("moderesult", "");
    Click(button);
    const std::vector<std::string> messages = TakeMessages();
    EXPECT_EQ(messages, std::vector<std::string>{});
    return Text("moderesult");
  }
};

TEST_P(ModesPageAgainstOpenSsl, BothWays) {
  const EvpJob& job = GetParam();
  // Only ECB and CBC take a padding; the other modes run once, with "none", on data of any length.
  const bool block_mode = std::string(job.mode) == "ECB" || std::string(job.mode) == "CBC";
  const std::vector<const char*> paddings =
      block_mode ? std::vector<const char*>{"none", "PKCS#7", "zeros", "ISO 7816-4"}
                 : std::vector<const char*>{"none"};
  std::mt19937_64 rng(kSeed);
  auto combo = [this](const char* name) -> vcl::TComboBox& {
    return form_.Controls().Get<vcl::TComboBox>(name);
  };
  combo("modecipher").SetText(job.cipher);
  combo("modemode").SetText(job.mode);
  for (const char* padding : paddings) {
    combo("modepadding").SetText(padding);
    const bool whole = std::string(padding) == "none";
    for (int trial = 0; trial < 12; ++trial) {
      // CAST5 rows have 0 here, so the key is 5 + (0..11), that is 5 to 16 bytes.
      const size_t key_bytes = job.key_bytes != 0 ? job.key_bytes : 5 + rng() % 12;
      const Bytes key = RandomBytes(rng, key_bytes);
      const Bytes iv = std::string(job.mode) == "ECB" ? Bytes() : RandomBytes(rng, job.block);
      // Trials 0 and 1 pin the data to 0 and 1 blocks; later trials draw 0 to 100 blocks.
      const size_t blocks = trial < 2 ? static_cast<size_t>(trial) : rng() % 101;
      // Unpadded block modes need whole blocks. Padded block modes add 0 to block-1 bytes, for
      // example AES with 3 blocks gives 48 to 63 bytes. Other modes take any length from 0 to 100
      // blocks.
      const size_t length = block_mode && whole ? job.block * blocks
                            : block_mode        ? job.block * blocks + rng() % job.block
                                                : rng() % (100 * job.block + 1);
      // The length is drawn even on trial 0, which keeps the generator's sequence the same, but
      // the data is forced empty.
      const Bytes data = RandomBytes(rng, trial == 0 ? 0 : length);
      SCOPED_TRACE(::testing::Message()
                   << "seed " << kSeed << ", " << job.evp_name << ", " << padding << ", trial "
                   << trial << ": key " << BytesToHex(key) << ", iv " << BytesToHex(iv) << ", "
                   << data.size() << " bytes");
      Type("modekey", BytesToHex(key));
      Type("modeiv", BytesToHex(iv));
      const bool pkcs7 = std::string(padding) == "PKCS#7";
      // PKCS#7 is left to OpenSSL. Every other padding is applied by PadByHand before the data
      // reaches OpenSSL, which is then run with its own padding off.
      const Bytes theirs =
          OpenSsl(job, key, iv, pkcs7, pkcs7 ? data : testing::PadByHand(padding, data, job.block));
      ASSERT_EQ(Press("ButtonModeEncrypt", data), BytesToHex(theirs));
      // Zero padding cannot be told apart from trailing zero data, so for "zeros" the page is
      // expected to return the padded bytes; the other paddings must return the original data.
      const Bytes kept =
          std::string(padding) == "zeros" ? testing::PadByHand(padding, data, job.block) : data;
      ASSERT_EQ(Press("ButtonModeDecrypt", theirs), BytesToHex(kept));
    }
  }
}

// Hyphens are turned into underscores so each name is usable as a test name, for example
// "AES-128-CFB8" becomes "AES_128_CFB8".
std::string EvpName(const ::testing::TestParamInfo<EvpJob>& info) {
  std::string name;
  for (const char* p = info.param.evp_name; *p != '\0'; ++p) name += *p == '-' ? '_' : *p;
  return name;
}

INSTANTIATE_TEST_SUITE_P(Evp, ModesPageAgainstOpenSsl, ::testing::ValuesIn(kJobs), EvpName);

}  // namespace
}  // namespace tobri
