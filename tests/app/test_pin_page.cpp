// The PIN block page: the published PIN blocks of formats 0 to 4 encoded, decoded, encrypted and
// decrypted through the page, random fill that decrypts back to the PIN, and the refusals that
// leave no result showing.
#include <string>
#include <vector>

#include "tests/app/page_fixture.h"
#include "tests/support/vectors.h"

namespace tobri {
namespace {

constexpr const char* kWritten[] = {"pinfield", "pinpanfield", "pinblock", "pinencrypted"};
constexpr const char* kFormats[] = {"ISO 0", "ISO 1", "ISO 2", "ISO 3", "ISO 4"};

class PinPageTest : public PageTest {
 protected:
  void Format(int format) {
    form_.Controls().Get<vcl::TComboBox>("pinformat").SetText(kFormats[format]);
  }
  std::string ShownFormat() { return Text("pinformat"); }

  // The PIN field and PAN field of a case, where it gives them.
  void ExpectSteps(const nlohmann::json& c) {
    if (c.contains("pin_field")) {
      EXPECT_EQ(Text("pinfield"), c["pin_field"]);
    }
    if (c.contains("pan_field")) {
      EXPECT_EQ(Text("pinpanfield"), c["pan_field"]);
    }
  }

  // The fields of a case, absent ones typed empty.
  void TypeCase(const nlohmann::json& c) {
    Format(c.value("format", 0));
    Type("pinpin", c.value("pin", ""));
    Type("pinpan", c.value("pan", ""));
    Type("pinfill", c.contains("fill") ? c.value("fill", "") : c.value("random", ""));
    Type("pinkey", c.value("key", ""));
    Type("pinblock", c.value("pin_block", ""));
    Type("pinencrypted", c.value("encrypted_pin_block", ""));
  }
};

// Each published case through the buttons it fits: a case with a PIN is encoded (formats 0 to 3)
// and, with a key, encrypted; a case marked "decode" is decoded or decrypted back to its PIN.
TEST_F(PinPageTest, PublishedBlocks) {
  const nlohmann::json file = testing::LoadVectorFile("payments/pin_blocks.json");
  int cases = 0;
  for (const auto& group : file["groups"]) {
    for (const auto& c : group["cases"]) {
      const int format = c.value("format", 0);
      const bool needs_pan = format == 0 || format == 3 || format == 4;
      // IBM's format 3 example gives its PAN field, not a PAN.
      if (needs_pan && !c.contains("pan")) continue;
      SCOPED_TRACE(c.dump());
      TypeCase(c);
      if (c.value("direction", "") == "decode") {
        Format(format == 0 ? 1 : 0);  // decode and decrypt set the block's own format
        Click(c.contains("key") ? "ButtonPinDecrypt" : "ButtonPinDecode");
        ExpectMessage("");
        EXPECT_EQ(Text("pinpin"), c["pin"]);
        EXPECT_EQ(ShownFormat(), kFormats[format]);
        ++cases;
        continue;
      }
      if (!c.contains("pin")) {
        // A format 4 PAN field alone: shown by any encryption with that PAN.
        Type("pinpin", "1234");
        Type("pinkey", "00000000000000000000000000000000");
        Click("ButtonPinEncrypt");
        ExpectMessage("");
        ExpectSteps(c);
        ++cases;
        continue;
      }
      if (c.contains("key")) {
        Click("ButtonPinEncrypt");
        ExpectMessage("");
        EXPECT_EQ(Text("pinencrypted"), c["encrypted_pin_block"]);
        if (c.contains("pin_block")) {
          EXPECT_EQ(Text("pinblock"), c["pin_block"]);
        }
        ExpectSteps(c);
        // And back.
        Type("pinpin", "");
        Click("ButtonPinDecrypt");
        ExpectMessage("");
        EXPECT_EQ(Text("pinpin"), c["pin"]);
      } else {
        Click("ButtonPinEncode");
        ExpectMessage("");
        EXPECT_EQ(Text("pinblock"), c["pin_block"]);
        ExpectSteps(c);
      }
      ++cases;
    }
  }
  EXPECT_GT(cases, 20);
}

// The steps of the ANSI X9.24-1 example: the PIN field, the PAN field, their XOR, the key's kind.
TEST_F(PinPageTest, EncryptShowsItsSteps) {
  Format(0);
  Type("pinpin", "123456");
  Type("pinpan", "4451234567890129");
  Type("pinkey", "E8DD93B8 AF13999C 7644C0FE 11F5D2A7");
  Click("ButtonPinEncrypt");
  ExpectMessage("");
  EXPECT_EQ(Text("pinfield"), "06123456FFFFFFFF");
  EXPECT_EQ(Text("pinpanfield"), "0000123456789012");
  EXPECT_EQ(Text("pinblock"), "06122662A9876FED");
  EXPECT_EQ(Text("pinencrypted"), "ABC5E23474210DAC");
  EXPECT_EQ(Text("pinkeykind"), "16 bytes: 3DES two-key");
}

// An empty fill is drawn at random: two blocks differ, and each decrypts to the PIN (decrypting
// checks the fill digits each format allows).
TEST_F(PinPageTest, RandomFillDecryptsBack) {
  const struct {
    int format;
    const char* key;
    const char* kind;
  } kKeys[] = {
      {1, "0123456789ABCDEFFEDCBA9876543210", "16 bytes: 3DES two-key"},
      {3, "0123456789ABCDEFFEDCBA98765432100123456789ABCDEF", "24 bytes: 3DES three-key"},
      {4, "000102030405060708090A0B0C0D0E0F1011121314151617", "24 bytes: AES-192"},
  };
  for (const auto& k : kKeys) {
    SCOPED_TRACE(k.format);
    Format(k.format);
    Type("pinpin", "2804280");
    Type("pinpan", "12334567890123456");
    Type("pinfill", "");
    Type("pinkey", k.key);
    Click("ButtonPinEncrypt");
    ExpectMessage("");
    const std::string first = Text("pinencrypted");
    EXPECT_EQ(Text("pinkeykind"), k.kind);
    Click("ButtonPinEncrypt");
    EXPECT_NE(Text("pinencrypted"), first);
    Format(0);
    Type("pinpin", "");
    Click("ButtonPinDecrypt");
    ExpectMessage("");
    EXPECT_EQ(Text("pinpin"), "2804280");
    EXPECT_EQ(ShownFormat(), kFormats[k.format]);
  }
}

struct RefusalCase {
  const char* name;
  const char* button;
  int format;
  const char* pin;
  const char* pan;
  const char* fill;
  const char* key;
  const char* block;      // the PIN block typed
  const char* encrypted;  // the encrypted PIN block typed
  const char* message;
};

constexpr char kPan[] = "4012345678909", kTdes[] = "0123456789ABCDEFFEDCBA9876543210";

const RefusalCase kRefusals[] = {
    {"encode format 4", "ButtonPinEncode", 4, "1234", kPan, "", "", "", "",
     "Encode makes the clear blocks of formats 0 to 3; a format 4 block is only made enciphered: "
     "press Encrypt."},
    {"short PIN", "ButtonPinEncode", 0, "123", kPan, "", "", "", "",
     "A PIN has 4 to 12 digits; 3 were given."},
    {"letter in PIN", "ButtonPinEncode", 2, "12a4", "", "", "", "", "",
     "Character 3 of the PIN is 'a'; a PIN has decimal digits only."},
    {"no PAN", "ButtonPinEncode", 0, "1234", "", "", "", "", "",
     "The PAN for format 0 has 2 to 19 digits; none were given."},
    {"PAN with a letter", "ButtonPinEncode", 3, "1234", "4012a345678909", "", "", "", "",
     "Character 5 of the PAN is 'a'; a PAN has decimal digits only."},
    {"fill for format 0", "ButtonPinEncode", 0, "1234", kPan, "AB", "", "", "",
     "Format 0 fills with F and takes no fill digits; 2 were given."},
    {"format 3 fill digit", "ButtonPinEncode", 3, "123456", kPan, "AFBECDD1", "", "", "",
     "Character 8 of the fill is '1'; format 3 fills with A to F."},
    {"format 1 fill length", "ButtonPinEncode", 1, "123456", "", "6ABC", "", "", "",
     "With this PIN, format 1 needs 8 fill digits; 4 were given."},
    {"odd PIN block", "ButtonPinDecode", 0, "", kPan, "", "", "041274EDCBA9876", "",
     "PIN block has 15 hex digits; whole bytes need an even number."},
    {"short PIN block", "ButtonPinDecode", 0, "", kPan, "", "", "041274EDCBA987", "",
     "A PIN block has 8 bytes (formats 0 to 3) or 16 (format 4); 7 were given."},
    {"control field", "ButtonPinDecode", 0, "", kPan, "", "", "541274EDCBA9876F", "",
     "The control field of the PIN block is 5; an 8-byte block is format 0, 1, 2 or 3."},
    {"fill digit in block", "ButtonPinDecode", 0, "", "", "", "", "241234FFFFFFFFF0", "",
     "Fill digit 10 of the PIN block (nibble 16) is 0; format 2 fills with F."},
    {"DES key", "ButtonPinEncrypt", 0, "1234", kPan, "", "0123456789ABCDEF", "", "",
     "A key for formats 0 to 3 is a triple DES key of 16 or 24 bytes; 8 were given."},
    {"AES key", "ButtonPinEncrypt", 4, "1234", kPan, "", "0123456789ABCDEF", "", "",
     "A format 4 key is an AES key of 16, 24 or 32 bytes; 8 were given."},
    {"key not hex", "ButtonPinEncrypt", 0, "1234", kPan, "", "01234567 89ABCDEG", "", "",
     "Key: 'G' at position 17 is not a hex digit."},
    {"encrypted block length", "ButtonPinDecrypt", 0, "", kPan, "", kTdes, "", "00112233",
     "A PIN block has 8 bytes (formats 0 to 3) or 16 (format 4); 4 were given."},
    {"wrong key", "ButtonPinDecrypt", 0, "", kPan, "", kTdes, "", "ABC5E23474210DAC",
     "The control field of the PIN block is D (13); an 8-byte block is format 0, 1, 2 or 3."},
};

class PinRefusal : public PinPageTest, public ::testing::WithParamInterface<RefusalCase> {};

// A refused press shows its message and clears every result an earlier press left, keeping only
// what the press reads.
TEST_P(PinRefusal, MessageAndNoResult) {
  const RefusalCase& c = GetParam();
  for (const char* field : kWritten) Type(field, "earlier");
  Type("pinpin", "earlier");
  Format(c.format);
  Type("pinpin", c.pin);
  Type("pinpan", c.pan);
  Type("pinfill", c.fill);
  Type("pinkey", c.key);
  if (*c.block != 0) Type("pinblock", c.block);
  if (*c.encrypted != 0) Type("pinencrypted", c.encrypted);
  Click(c.button);
  EXPECT_EQ(OnlyMessage(), c.message);
  const std::string button = c.button;
  EXPECT_EQ(Text("pinfield"), "");
  EXPECT_EQ(Text("pinpanfield"), "");
  EXPECT_EQ(Text("pinkeykind"), "");
  // The fields a press reads stay as typed; those it writes are empty.
  EXPECT_EQ(Text("pinblock"), button == "ButtonPinDecode" ? c.block : "");
  EXPECT_EQ(Text("pinencrypted"), button == "ButtonPinDecrypt"   ? c.encrypted
                                  : button == "ButtonPinEncrypt" ? ""
                                                                 : "earlier");
  const bool writes_pin = button == "ButtonPinDecode" || button == "ButtonPinDecrypt";
  EXPECT_EQ(Text("pinpin"), writes_pin ? "" : c.pin);
  EXPECT_EQ(ShownFormat(), kFormats[c.format]);
}

INSTANTIATE_TEST_SUITE_P(Cases, PinRefusal, ::testing::ValuesIn(kRefusals), CaseName<RefusalCase>);

// A press that succeeds clears the steps an earlier press showed that it does not show itself.
TEST_F(PinPageTest, DecodeClearsTheStepsOfAnEncode) {
  Format(0);
  Type("pinpin", "1234");
  Type("pinpan", kPan);
  Click("ButtonPinEncode");
  EXPECT_EQ(Text("pinblock"), "041274EDCBA9876F");
  EXPECT_EQ(Text("pinfield"), "041234FFFFFFFFFF");
  Type("pinpin", "");
  Click("ButtonPinDecode");
  ExpectMessage("");
  EXPECT_EQ(Text("pinpin"), "1234");
  EXPECT_EQ(Text("pinfield"), "");
  EXPECT_EQ(Text("pinpanfield"), "");
  EXPECT_EQ(Text("pinblock"), "041274EDCBA9876F");
}

}  // namespace
}  // namespace tobri
