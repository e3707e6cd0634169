// The Modes page: the published vectors of every cipher and mode typed into its fields, the
// refusals that leave every field alone, every edge of the paddings, and the formats.
#include <string>
#include <vector>

#include "tests/app/pad_by_hand.h"
#include "tests/app/page_fixture.h"
#include "tests/support/hex.h"
#include "tests/support/vectors.h"

namespace tobri {
namespace {

using testing::Bytes;
using testing::BytesToHex;
using testing::HexToBytes;

// Fixture for the Modes page: picks items in lists, types the inputs and presses Encrypt or
// Decrypt with hex in and out.
class ModesPageTest : public PageTest {
 protected:
  // The assertion fails when the list lacks the item; in a void helper it returns only from the
  // helper, so the test continues.
  void Choose(const char* list, const std::string& item) {
    auto& combo = form_.Controls().Get<vcl::TComboBox>(list);
    combo.SetText(item);
    ASSERT_EQ(combo.Text(), item) << list;
  }
  // Sets cipher, mode and padding before key and IV, and so sets all five inputs of an operation
  // at once.
  void Choose(const std::string& cipher, const std::string& mode, const std::string& padding,
              const std::string& key, const std::string& iv) {
    Choose("modecipher", cipher);
    Choose("modemode", mode);
    Choose("modepadding", padding);
    Type("modekey", key);
    Type("modeiv", iv);
  }
  // The result after a press on data typed as hex, shown as hex.
  std::string Press(const char* button, const std::string& data) {
    Choose("modedataformat", "hex");
    Choose("moderesultformat", "hex");
    Type("modedata", data);
    Type("moderesult", "");
    Click(button);
    return Text("moderesult");
  }
  std::string Encrypt(const std::string& data) { return Press("ButtonModeEncrypt", data); }
  std::string Decrypt(const std::string& data) { return Press("ButtonModeDecrypt", data); }
};

// One published example: a whole message in one mode, both ways.
struct Published {
  // One published vector; direction says which of the two buttons is checked for it.
  std::string name, cipher, mode, key, iv, plaintext, ciphertext, direction;
};

// Maps a vector file's mode to the list's item: "cfb128" becomes "CFB", "cfb8" becomes "CFB-8",
// and any other is upper-cased, e.g. "cbc" becomes "CBC".
std::string ModeItem(const std::string& vector_mode) {
  if (vector_mode == "cfb128") return "CFB";
  if (vector_mode == "cfb8") return "CFB-8";
  std::string item = vector_mode;
  for (char& c : item) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return item;
}

// NIST SP 800-38A Appendix F and FIPS 197 C.1-C.3 (AES), SP 800-67 B.1 and the CAVP TDES
// multi-block tests with three keys (keying option 1) and two (option 2, its 16-byte key),
// RFC 2144 B.1 (CAST-128 with 128-, 80- and 40-bit keys).
std::vector<Published> PublishedExamples() {
  // Collects every vector from the three files into one list.
  std::vector<Published> all;
  const nlohmann::json aes = testing::LoadVectorFile("aes_modes.json");
  // A group gives either an IV or, for counter mode, a counter; either one goes into the IV field,
  // and a group without both gets an empty IV.
  for (const auto& group : aes["groups"])
    for (const auto& c : group["cases"])
      all.push_back({group["name"], "AES", ModeItem(group["mode"]), group["key"],
                     group.value("iv", group.value("counter", "")), c["plaintext"], c["ciphertext"],
                     group["direction"]});
  const nlohmann::json tdes = testing::LoadVectorFile("tdes3.json");
  for (const auto& group : tdes["groups"])
    for (const auto& c : group["cases"]) {
      // Where a case also gives a 16-byte key (the two-key form), that key is typed instead of the
      // 24-byte one.
      const std::string key = c.contains("key16") ? c["key16"] : c["key"];
      // The case's count, 0 when absent, is added to the name so that cases of one group can be
      // told apart in a trace.
      all.push_back({group["name"].get<std::string>() + " " + std::to_string(c.value("count", 0)),
                     "3DES", ModeItem(group["mode"]), key, c.value("iv", ""), c["plaintext"],
                     c["ciphertext"], group["direction"]});
    }
  const nlohmann::json cast = testing::LoadVectorFile("cast128_short_keys.json");
  // CAST-128 cases are ECB without an IV and are checked by encrypting only; the name gives the
  // key length in bits.
  for (const auto& group : cast["groups"])
    for (const auto& c : group["cases"])
      all.push_back({"RFC 2144 " + std::to_string(c["key_bits"].get<int>()) + "-bit key",
                     "CAST-128", "ECB", c["key"], "", c["plaintext"], c["ciphertext"], "encrypt"});
  return all;
}

// Each vector is typed with padding none, so the result must be exactly the published output.
TEST_F(ModesPageTest, PublishedExamplesBothWays) {
  const std::vector<Published> examples = PublishedExamples();
  ASSERT_FALSE(examples.empty());
  for (const Published& e : examples) {
    SCOPED_TRACE(e.name);
    Choose(e.cipher, e.mode, "none", e.key, e.iv);
    if (e.direction == "encrypt")
      EXPECT_EQ(Encrypt(e.plaintext), e.ciphertext);
    else
      EXPECT_EQ(Decrypt(e.ciphertext), e.plaintext);
    // Every vector must go through without any message.
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
  }
}

// A press that is refused shows one message and leaves every field as typed.
struct Refusal {
  // One refused press: every input chosen or typed, the button pressed, and the one message
  // expected.
  const char* name;
  const char* cipher;
  const char* mode;
  const char* padding;
  const char* key;
  const char* iv;
  const char* data_format;
  const char* data;
  const char* result_format;
  const char* button;
  const char* message;
};

// A 16-byte key for AES-128; the table below also uses it as a key of the wrong length for DES and
// as an IV that is too long for DES.
constexpr char kAesKey[] = "00CF3BA3E3CC6CC2887CA4115725F521";
// The names of the two buttons, as the table passes them.
constexpr char kEnc[] = "ButtonModeEncrypt", kDec[] = "ButtonModeDecrypt";

// Positions in the messages count from 1 and count blanks too: in "00 11 2G" the G is character 8,
// in "00 0g" the g is character 5.
const Refusal kRefusals[] = {
    {"AES key of 20 bytes", "AES", "ECB", "none", "00112233445566778899AABBCCDDEEFF00112233", "",
     "hex", "", "hex", kEnc, "The key has 20 bytes; AES takes 16, 24 or 32."},
    {"empty key", "AES", "CBC", "none", "", "", "hex", "", "hex", kEnc,
     "The key has 0 bytes; AES takes 16, 24 or 32."},
    {"DES key of 16 bytes", "DES", "ECB", "none", kAesKey, "", "hex", "", "hex", kDec,
     "The key has 16 bytes; DES takes 8."},
    {"3DES key of 8 bytes", "3DES", "ECB", "none", "0011223344556677", "", "hex", "", "hex", kEnc,
     "The key has 8 bytes; 3DES takes 16 or 24."},
    {"IDEA key of 24 bytes", "IDEA", "ECB", "none",
     "001122334455667700112233445566770011223344556677", "", "hex", "", "hex", kEnc,
     "The key has 24 bytes; IDEA takes 16."},
    {"CAST-128 key of 4 bytes", "CAST-128", "ECB", "none", "01020304", "", "hex", "", "hex", kEnc,
     "The key has 4 bytes; CAST-128 takes 5 to 16."},
    {"CAST-128 key of 17 bytes", "CAST-128", "ECB", "none", "00CF3BA3E3CC6CC2887CA4115725F52110",
     "", "hex", "", "hex", kEnc, "The key has 17 bytes; CAST-128 takes 5 to 16."},
    {"bad key digit", "AES", "ECB", "none", "00 11 2G", "", "hex", "", "hex", kEnc,
     "Key: 'G' at position 8 is not a hex digit."},
    {"odd key", "AES", "ECB", "none", "001", "", "hex", "", "hex", kEnc,
     "Key has 3 hex digits; whole bytes need an even number."},
    {"IV with ECB", "AES", "ECB", "none", kAesKey, "00", "hex", "", "hex", kEnc,
     "ECB takes no IV; the IV has 1 byte. Clear the IV or choose another mode."},
    {"short IV", "AES", "CBC", "none", kAesKey, "0011223344556677", "hex", "", "hex", kEnc,
     "The IV has 8 bytes; AES takes one block of 16 bytes, or none for zeros."},
    {"long IV for DES", "DES", "OFB", "none", "0123456789ABCDEF", kAesKey, "hex", "", "hex", kDec,
     "The IV has 16 bytes; DES takes one block of 8 bytes, or none for zeros."},
    {"bad IV digit", "AES", "CTR", "none", kAesKey, "xy", "hex", "", "hex", kEnc,
     "IV: 'x' at position 1 is not a hex digit."},
    {"bad data digit", "AES", "CTR", "none", kAesKey, "", "hex", "00 0g", "hex", kEnc,
     "Data: 'g' at position 5 is not a hex digit."},
    {"bad Base64 data", "AES", "CTR", "none", kAesKey, "", "Base64", "AA*=", "hex", kEnc,
     "Data: '*' at position 3 is not a Base64 character."},
    {"ECB without padding on 37 bytes", "AES", "ECB", "none", kAesKey, "", "text",
     "0123456789012345678901234567890123456", "hex", kEnc,
     "ECB without padding needs whole 16-byte blocks; the data has 37 bytes."},
    {"CBC without padding on 9 DES bytes", "DES", "CBC", "none", "0123456789ABCDEF", "", "hex",
     "000102030405060708", "hex", kEnc,
     "CBC without padding needs whole 8-byte blocks; the data has 9 bytes."},
    {"decrypting part of a block", "AES", "CBC", "PKCS#7", kAesKey, "", "hex",
     "00CF3BA3E3CC6CC2887CA4115725F52110", "hex", kDec,
     "Decrypting CBC needs whole 16-byte blocks; the data has 17 bytes."},
    {"decrypting nothing with PKCS#7", "AES", "ECB", "PKCS#7", kAesKey, "", "hex", "", "hex", kDec,
     "Decrypting with padding PKCS#7 needs at least one block; the data is empty."},
    {"decrypting nothing with method 2", "DES", "CBC", "ISO 7816-4", "0123456789ABCDEF", "", "hex",
     "", "hex", kDec,
     "Decrypting with padding ISO 7816-4 needs at least one block; the data is empty."},
    {"padding with a stream mode", "AES", "CTR", "PKCS#7", kAesKey, "", "hex", "00", "hex", kEnc,
     "CTR takes data of any length and no padding; padding PKCS#7 is for ECB and CBC."},
    {"zeros with CFB-8", "DES", "CFB-8", "zeros", "0123456789ABCDEF", "", "hex", "00", "hex", kDec,
     "CFB-8 takes data of any length and no padding; padding zeros is for ECB and CBC."},
    {"result not text", "AES", "ECB", "none", kAesKey, "", "hex",
     "00000000000000000000000000000000", "text", kEnc,
     "The result is not valid UTF-8 text: byte 5 of 16 is 87. Show it as hex or Base64."},
};

class ModesRefusal : public ModesPageTest, public ::testing::WithParamInterface<Refusal> {};

// Earlier messages are taken off before the press, so exactly the one error of this press is
// checked; key, IV and data must read back as typed, and the "previous" seeded in the result must
// be gone.
TEST_P(ModesRefusal, ShowsOneMessageAndEmptiesTheResult) {
  const Refusal& r = GetParam();
  Choose(r.cipher, r.mode, r.padding, r.key, r.iv);
  Choose("modedataformat", r.data_format);
  Choose("moderesultformat", r.result_format);
  Type("modedata", r.data);
  Type("moderesult", "previous");
  TakeMessages();
  Click(r.button);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{r.message});
  EXPECT_EQ(LastKinds(), std::vector<vcl::RecordedMessage::Kind>{vcl::RecordedMessage::kError});
  EXPECT_EQ(Text("modekey"), r.key);
  EXPECT_EQ(Text("modeiv"), r.iv);
  EXPECT_EQ(Text("modedata"), r.data);
  EXPECT_EQ(Text("moderesult"), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, ModesRefusal, ::testing::ValuesIn(kRefusals), CaseName<Refusal>);

// Text data of 1048577 'a' bytes is one byte over the 1 MiB limit and is refused; 1048576 bytes
// pass, and CTR without padding keeps the length, so the hex result has 2 × 1048576 = 2097152
// digits.
TEST_F(ModesPageTest, MoreThanOneMebibyteIsRefused) {
  Choose("AES", "CTR", "none", kAesKey, "");
  Choose("modedataformat", "text");
  const std::string data((1 << 20) + 1, 'a');
  Type("modedata", data);
  Type("moderesult", "previous");
  Click("ButtonModeEncrypt");
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{
                                "The data has 1048577 bytes; at most 1048576 bytes (1 MiB) are "
                                "taken."});
  EXPECT_EQ(Text("moderesult"), "");
  Type("modedata", data.substr(1));
  Click("ButtonModeEncrypt");
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
  EXPECT_EQ(Text("moderesult").size(), 2u << 20);
}

// Every length around the block edges, empty data included: encrypting adds exactly the padding
// (seen by decrypting without it), and decrypting with it takes it off again, except zeros.
TEST_F(ModesPageTest, PaddingAtEveryLengthAroundTheBlocks) {
  // Each cipher is tried with its key and its block size, which sets the lengths and the padding
  // below.
  const struct {
    const char* cipher;
    const char* key;
    size_t block;
  } ciphers[] = {{"AES", kAesKey, 16}, {"DES", "0123456789ABCDEF", 8}};
  // AES runs lengths 0 to 48 and DES 0 to 24 in ECB and CBC with each padding.
  for (const auto& c : ciphers)
    for (const char* mode : {"ECB", "CBC"})
      for (const char* padding : {"PKCS#7", "zeros", "ISO 7816-4"})
        for (size_t length = 0; length <= 3 * c.block; ++length) {
          SCOPED_TRACE(::testing::Message()
                       << c.cipher << " " << mode << " " << padding << " " << length << " bytes");
          Bytes data(length);
          // Bytes A0, A1, ... are never 00 or 80, so none of them can be taken for padding.
          for (size_t i = 0; i < length; ++i) data[i] = static_cast<uint8_t>(0xA0 + i);
          // In CBC the IV is one block of 55 bytes (2 × block hex digits of '5'); ECB takes no IV.
          const std::string iv = std::string(mode) == "CBC" ? std::string(2 * c.block, '5') : "";
          Choose(c.cipher, mode, padding, c.key, iv);
          const std::string sealed = Encrypt(BytesToHex(data));
          const Bytes padded = testing::PadByHand(padding, data, c.block);
          // The hex result has two digits per byte, so the encryption must have added exactly as
          // many bytes as padding by hand does.
          ASSERT_EQ(sealed.size(), 2 * padded.size());
          // Decrypting without padding shows the padding bytes themselves.
          Choose("modepadding", "none");
          EXPECT_EQ(Decrypt(sealed), BytesToHex(padded));
          Choose("modepadding", padding);
          // With its padding, decryption takes the padding off again, except zeros, which cannot
          // be told from zero data bytes and come back as padded.
          EXPECT_EQ(Decrypt(sealed), BytesToHex(std::string(padding) == "zeros" ? padded : data));
          ASSERT_EQ(TakeMessages(), std::vector<std::string>{});
        }
}

// Each test builds a plaintext with bad padding, encrypts it without padding, and decrypts it with
// a padding that must reject it.
class BadPadding : public ModesPageTest {
 protected:
  // Decrypts with `padding` the encryption of `plain` without padding: the message, and the
  // result that must show the decrypted blocks as they are.
  std::string Unpad(const char* padding, const Bytes& plain) {
    // AES-CBC with the zero IV (empty field), padding none for the encryption.
    Choose("AES", "CBC", "none", kAesKey, "");
    const std::string sealed = Encrypt(BytesToHex(plain));
    Choose("modepadding", padding);
    Choose("moderesultformat", "hex");
    Type("modedata", sealed);
    Type("moderesult", "previous");
    TakeMessages();
    Click("ButtonModeDecrypt");
    // Even when the padding is refused, the decrypted blocks are shown as they are.
    EXPECT_EQ(Text("moderesult"), BytesToHex(plain));
    const std::vector<std::string> messages = TakeMessages();
    // Returns the message when there is exactly one, else a count that cannot equal any expected
    // text.
    return messages.size() == 1 ? messages[0] : "messages: " + std::to_string(messages.size());
  }
};

// PKCS#7 with 16-byte blocks takes a last byte from 01 to 10, so 00 and 11 and more are refused.
TEST_F(BadPadding, EveryLastByteOutsideOneToSixteen) {
  for (int last : {0x00, 0x11, 0x20, 0x80, 0xFF}) {
    Bytes plain(32, 0x11);
    plain.back() = static_cast<uint8_t>(last);
    EXPECT_EQ(Unpad("PKCS#7", plain), "The padding is not valid PKCS#7: the last byte is " +
                                          BytesToHex({static_cast<uint8_t>(last)}) + ".");
  }
}

// For each pad length n from 2 to 16, one pad byte at a time is set to n - 1; e.g. n = 4 and wrong
// = 1 give at = 30, so the message says byte 31 of 32 is 03.
TEST_F(BadPadding, EveryWrongPadByte) {
  for (size_t n = 2; n <= 16; ++n)
    for (size_t wrong = 1; wrong < n; ++wrong) {
      Bytes plain(32, 0xEE);
      std::fill(plain.end() - static_cast<long>(n), plain.end(), static_cast<uint8_t>(n));
      const size_t at = 32 - 1 - wrong;  // counted from 0
      plain[at] = static_cast<uint8_t>(n - 1);
      const std::string last = BytesToHex({static_cast<uint8_t>(n)});
      EXPECT_EQ(Unpad("PKCS#7", plain), "The padding is not valid PKCS#7: the last byte is " +
                                            last + ", so the last " + std::to_string(n) +
                                            " bytes should all be " + last + ", but byte " +
                                            std::to_string(at + 1) + " of 32 is " +
                                            BytesToHex({static_cast<uint8_t>(n - 1)}) + ".");
    }
}

TEST_F(BadPadding, MethodTwoWithoutItsMarker) {
  // 32 zero bytes hold no 80 at all.
  EXPECT_EQ(Unpad("ISO 7816-4", Bytes(32, 0)),
            "The padding is not valid ISO 7816-4: the last block has only zero bytes, no 80 "
            "before them.");
  // Byte index 20 is byte 21 counted from 1; 81 is the last non-zero byte but is not the 80
  // marker.
  Bytes plain(32, 0);
  plain[20] = 0x81;
  EXPECT_EQ(Unpad("ISO 7816-4", plain),
            "The padding is not valid ISO 7816-4: the last byte that is not zero is 81 (byte 21 "
            "of 32), not 80.");
}

// Bad padding and a result that cannot be text: the one message says both, and no result shows.
TEST_F(BadPadding, AsTextThatIsNotText) {
  // Fifteen FF bytes and a last byte of 11 make one block; 11 is 17, over the 16 PKCS#7 allows,
  // and FF cannot begin UTF-8 text.
  Choose("AES", "ECB", "none", kAesKey, "");
  const std::string sealed = Encrypt(std::string(30, 'F') + "11");
  Choose("modepadding", "PKCS#7");
  Choose("moderesultformat", "text");
  Type("modedata", sealed);
  Type("moderesult", "previous");
  Click("ButtonModeDecrypt");
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{
                                "The padding is not valid PKCS#7: the last byte is 11. The result "
                                "is not valid UTF-8 text: byte 1 of 16 is FF. Show it as hex or "
                                "Base64."});
  EXPECT_EQ(Text("moderesult"), "");
}

// Text goes in, Base64 comes out, and back again; decrypting gives \n where \r\n was typed.
TEST_F(ModesPageTest, TextAndBase64InAndOut) {
  Choose("CAST-128", "CBC", "PKCS#7", "0123456712345678", "");
  Choose("modedataformat", "text");
  Choose("moderesultformat", "Base64");
  Type("modedata", "Grüße\r\naus Tobri");
  Click("ButtonModeEncrypt");
  const std::string sealed = Text("moderesult");
  Choose("modedataformat", "Base64");
  Choose("moderesultformat", "text");
  Type("modedata", sealed);
  Click("ButtonModeDecrypt");
  EXPECT_EQ(Text("moderesult"), "Grüße\naus Tobri");
  // The same bytes typed as hex give the same Base64.
  Choose("modedataformat", "hex");
  Choose("moderesultformat", "Base64");
  Type("modedata", BytesToHex(Bytes{'G', 'r', 0xC3, 0xBC, 0xC3, 0x9F, 'e', '\n', 'a', 'u', 's', ' ',
                                    'T', 'o', 'b', 'r', 'i'}));
  Click("ButtonModeEncrypt");
  EXPECT_EQ(Text("moderesult"), sealed);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
}

// An empty IV is a block of zeros; the key's length picks the variant.
TEST_F(ModesPageTest, EmptyIvIsZerosAndKeyLengthPicksTheVariant) {
  Choose("AES", "CBC", "none", kAesKey, "");
  const std::string with_empty = Encrypt("00112233445566778899AABBCCDDEEFF");
  // The explicit zero IV has blanks between its groups; they are skipped, and the result equals
  // that of the empty IV.
  Type("modeiv", "00000000 00000000 00000000 00000000");
  EXPECT_EQ(Encrypt("00112233445566778899AABBCCDDEEFF"), with_empty);
  // 3DES with K1 = K2 = K3 is single DES, in either key length.
  Choose("DES", "ECB", "none", "0123456789ABCDEF", "");
  const std::string des = Encrypt("4E6F772069732074");
  // The 16- and 24-byte keys repeat the DES key, so K1 = K2 = K3 and 3DES must give the DES
  // result.
  Choose("3DES", "ECB", "none", "0123456789ABCDEF0123456789ABCDEF", "");
  EXPECT_EQ(Encrypt("4E6F772069732074"), des);
  Choose("3DES", "ECB", "none", "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF", "");
  EXPECT_EQ(Encrypt("4E6F772069732074"), des);
  EXPECT_EQ(des, "3FA40E8A984D4815");  // FIPS 81's ECB example
}

// IDEA has no independent implementation at hand: every mode and padding must come back.
TEST_F(ModesPageTest, IdeaRoundTripsInEveryModeAndPadding) {
  const std::string key = "00CF3BA3E3CC6CC2887CA4115725F521";
  // Lengths 0, 1, 7, 8, 9, 64 and 100 cover empty data, part of a block, exact blocks and several
  // blocks.
  for (const char* mode : {"ECB", "CBC", "CFB", "CFB-8", "OFB", "CTR"})
    for (const char* padding : {"none", "PKCS#7", "ISO 7816-4"})
      for (size_t length : {0, 1, 7, 8, 9, 64, 100}) {
        const bool block_mode = std::string(mode) == "ECB" || std::string(mode) == "CBC";
        // Stream modes refuse padding, and ECB and CBC without padding refuse lengths that are not
        // whole 8-byte blocks, so those pairs are skipped.
        if (!block_mode && std::string(padding) != "none") continue;
        if (block_mode && std::string(padding) == "none" && length % 8 != 0) continue;
        SCOPED_TRACE(::testing::Message() << mode << " " << padding << " " << length);
        Bytes data(length);
        for (size_t i = 0; i < length; ++i) data[i] = static_cast<uint8_t>(i * 37);
        // Every mode but ECB gets an 8-byte IV, one IDEA block.
        Choose("IDEA", mode, padding, key, std::string(mode) == "ECB" ? "" : "F0E1D2C3B4A59687");
        const std::string sealed = Encrypt(BytesToHex(data));
        // The ciphertext's first bytes must differ from the data, so a round trip that never
        // encrypted cannot pass; empty data has nothing to compare.
        if (length > 0) {
          EXPECT_NE(sealed.substr(0, 2 * length), BytesToHex(data));
        }
        EXPECT_EQ(Decrypt(sealed), BytesToHex(data));
        ASSERT_EQ(TakeMessages(), std::vector<std::string>{});
      }
}

// Picking a padding for a stream mode (or a stream mode with a padding) says so at once.
TEST_F(ModesPageTest, PickingPaddingForAStreamModeSaysSo) {
  // Changing to a stream mode while the padding is still none says nothing.
  Choose("modemode", "OFB");
  Click("modemode");
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
  Choose("modepadding", "ISO 7816-4");
  Click("modepadding");
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{
                                "OFB takes data of any length and no padding; padding ISO 7816-4 "
                                "is for ECB and CBC."});
  // Going back to a block mode makes the chosen padding allowed, so no message.
  Choose("modemode", "CBC");
  Click("modemode");
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
}

// The page's state right after it is built, before any choice.
TEST_F(ModesPageTest, StartsWithAesEcbNoPaddingHexInAndOut) {
  EXPECT_EQ(Text("modecipher"), "AES");
  EXPECT_EQ(Text("modemode"), "ECB");
  EXPECT_EQ(Text("modepadding"), "none");
  EXPECT_EQ(Text("modedataformat"), "hex");
  EXPECT_EQ(Text("moderesultformat"), "hex");
}

// What produced the result: the variant the key selects and the bytes of key, IV, data and
// result, written by the press.
TEST_F(ModesPageTest, SaysWhatProducedTheResult) {
  struct Case {
    const char *cipher, *mode, *padding, *key, *iv, *data, *variant, *counts;
  };
  // Rows cover an empty IV shown as zeros, an empty key-dependent IV for the wrong mode shown as
  // none, and padding that makes 10 bytes a 16-byte result.
  const Case cases[] = {
      {"AES", "CBC", "PKCS#7", "00CF3BA3E3CC6CC2887CA4115725F521101112131415161718191A1B1C1D1E1F",
       "", "00112233445566778899", "AES-256 (32 bytes)",
       "key 32, IV 16 (zeros), data 10, result 16"},
      {"3DES", "ECB", "none", "0123456789ABCDEFFEDCBA9876543210", "", "0000000000000000",
       "3DES two-key (16 bytes)", "key 16, IV none, data 8, result 8"},
      {"DES", "CTR", "none", "0123456789ABCDEF", "0001020304050607", "00112233", "DES (8 bytes)",
       "key 8, IV 8, data 4, result 4"},
      {"CAST-128", "OFB", "none", "0123456789", "", "00", "CAST-128 (5 bytes)",
       "key 5, IV 8 (zeros), data 1, result 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    Choose(c.cipher, c.mode, c.padding, c.key, c.iv);
    Press("ButtonModeEncrypt", c.data);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(Text("modevariant"), c.variant);
    EXPECT_EQ(Text("modecounts"), c.counts);
  }
}

// As the fields are typed and the lists chosen, before any press: the variant the key selects
// (none while the cipher does not take its length) and the bytes of each input that reads.
TEST_F(ModesPageTest, ShowsTheVariantAndCountsAsTheInputsAreTyped) {
  struct Case {
    const char *cipher, *mode, *data_format, *key, *iv, *data, *variant, *counts;
  };
  // A row lists only the inputs that read: in the last one the key has 15 hex digits and the data
  // holds G, so only the IV's 1 byte is counted, and no variant is chosen.
  const Case cases[] = {
      {"AES", "ECB", "hex", kAesKey, "", "", "AES-128 (16 bytes)", "key 16, IV none, data 0"},
      {"AES", "CBC", "text", "00CF3BA3E3CC6CC2887CA4115725F5211011121314151617", "", "abc",
       "AES-192 (24 bytes)", "key 24, IV 16 (zeros), data 3"},
      {"3DES", "CFB", "Base64", "0123456789ABCDEFFEDCBA9876543210", "0001020304050607", "AAEC",
       "3DES two-key (16 bytes)", "key 16, IV 8, data 3"},
      // A length the cipher does not take, and hex still being typed, select no variant.
      {"AES", "ECB", "hex", "0011223344", "", "00", "", "key 5, IV none, data 1"},
      {"DES", "OFB", "hex", "0123456789ABCDE", "00", "0G", "", "IV 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counts);
    // Each list is set and then clicked so the page reacts before the fields are typed.
    for (const auto& [list, item] : {std::pair{"modecipher", c.cipher},
                                     {"modemode", c.mode},
                                     {"modedataformat", c.data_format}}) {
      Choose(list, item);
      Click(list);
    }
    Type("modekey", c.key);
    Type("modeiv", c.iv);
    Type("modedata", c.data);
    EXPECT_EQ(Text("modevariant"), c.variant);
    EXPECT_EQ(Text("modecounts"), c.counts);
    EXPECT_EQ(Text("moderesult"), "");
  }
  EXPECT_TRUE(TakeMessages().empty());
  // Another cipher changes the variant of the key on show at once, and empties a result.
  Choose("AES", "ECB", "none", "0123456789ABCDEFFEDCBA9876543210", "");
  Press("ButtonModeEncrypt", std::string(32, '0'));
  ASSERT_NE(Text("moderesult"), "");
  Choose("modecipher", "3DES");
  Click("modecipher");
  EXPECT_EQ(Text("modevariant"), "3DES two-key (16 bytes)");
  EXPECT_EQ(Text("modecounts"), "key 16, IV none, data 16");
  EXPECT_EQ(Text("moderesult"), "");
}

// Choosing another "Result as" shows the last result again in that form, while the page still
// shows it; not after an edit emptied it.
TEST_F(ModesPageTest, ResultAsRedrawsTheLastResult) {
  // Picks a result format, makes the page react to it, and returns the result field as it now
  // reads.
  auto result_as = [this](const char* format) {
    Choose("moderesultformat", format);
    Click("moderesultformat");
    return Text("moderesult");
  };
  Choose("AES", "ECB", "none", kAesKey, "");
  const std::string hex = Press("ButtonModeEncrypt", std::string(32, '0'));
  ASSERT_EQ(hex.size(), 32u);
  const std::string base64 = result_as("Base64");
  EXPECT_NE(base64, hex);
  EXPECT_TRUE(TakeMessages().empty());
  Choose("modedataformat", "Base64");
  Type("modedata", base64);
  Click("ButtonModeDecrypt");
  // The decryption gives 16 zero bytes, still shown in Base64 because the result format was left
  // there.
  EXPECT_EQ(Text("moderesult"), "AAAAAAAAAAAAAAAAAAAAAA==");  // 16 zero bytes, in Base64 still
  EXPECT_EQ(result_as("hex"), std::string(32, '0'));
  // Zero bytes are text; bytes that are not UTF-8 are said so, and hex shows them again.
  Choose("modedataformat", "hex");
  Type("modedata", hex);
  Click("ButtonModeDecrypt");
  // Zero bytes are valid UTF-8, so the text form shows 16 NUL characters.
  EXPECT_EQ(result_as("text"), std::string(16, '\0'));
  Choose("moderesultformat", "hex");
  // Encrypting 16 FF bytes and decrypting the result gives them back; as text they are refused,
  // and the field stays empty.
  Type("modedata", std::string(32, 'F'));
  Click("ButtonModeEncrypt");
  const std::string sealed = Text("moderesult");
  Type("modedata", sealed);
  Click("ButtonModeDecrypt");
  EXPECT_EQ(Text("moderesult"), std::string(32, 'F'));
  EXPECT_EQ(result_as("text"), "");
  EXPECT_EQ(
      TakeMessages(),
      std::vector<std::string>{
          "The result is not valid UTF-8 text: byte 1 of 16 is FF. Show it as hex or Base64."});
  // The result is still kept after the text refusal, so choosing hex shows it again.
  EXPECT_EQ(result_as("hex"), std::string(32, 'F'));
  // An edit empties the result, and the counts show the inputs alone: nothing comes back.
  Type("modekey", kAesKey);
  EXPECT_EQ(Text("moderesult"), "");
  EXPECT_EQ(Text("modecounts"), "key 16, IV none, data 16");
  EXPECT_EQ(result_as("Base64"), "");
  EXPECT_TRUE(TakeMessages().empty());
}

}  // namespace
}  // namespace tobri
