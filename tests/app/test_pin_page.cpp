// The PIN block page: the published PIN blocks of formats 0 to 4 encoded, decoded, encrypted,
// decrypted and translated through the page, random fill that decrypts back to the PIN, the notes
// on a PAN whose check digit is wrong, and the refusals that leave no result showing.
#include <string>
#include <vector>

#include "tests/app/page_fixture.h"
#include "tests/support/vectors.h"

namespace tobri {
namespace {

constexpr const char* kWritten[] = {"pinfield", "pinpanfield", "pinblock", "pinencrypted"};
constexpr const char* kTranslateWrites[] = {"pinblock", "pintoblock", "pintranslated", "pinnote"};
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
  EXPECT_EQ(Text("pinblock"), "041274EDCBA9876F");
}

// Decode and decrypt show the PIN field and PAN field they found, as encode and encrypt do.
TEST_F(PinPageTest, DecodeAndDecryptShowTheirFields) {
  const struct {
    const char* name;
    const char* button;
    const char* key;
    const char* block;
    const char* pan;
    const char* pin_field;
    const char* pan_field;
  } kCases[] = {
      {"format 0", "ButtonPinDecode", "", "041274EDCBA9876F", kPan, "041234FFFFFFFFFF",
       "0000401234567890"},
      {"format 3", "ButtonPinDecode", "", "341261AAAAEDCBA9", "5555555551234567",
       "341234FFFFFFFFFF", "0000555555123456"},
      {"format 0 enciphered", "ButtonPinDecrypt", "E8DD93B8AF13999C7644C0FE11F5D2A7",
       "ABC5E23474210DAC", "4451234567890129", "06123456FFFFFFFF", "0000123456789012"},
      {"format 4", "ButtonPinDecrypt", "AF8CB133A78F8DC2D1359F18527593FB",
       "A912150391AB65A67E52883D81CE2D15", "4111111111111111", "441234AAAAAAAAAA2F69ADDE2E9E7ACE",
       "44111111111111111000000000000000"},
      {"format 1 has no PAN field", "ButtonPinDecode", "", "161234566ABCFDE1", "",
       "161234566ABCFDE1", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Type("pinkey", c.key);
    Type("pinpan", c.pan);
    Type(std::string(c.button) == "ButtonPinDecode" ? "pinblock" : "pinencrypted", c.block);
    Click(c.button);
    ExpectMessage("");
    EXPECT_EQ(Text("pinfield"), c.pin_field);
    EXPECT_EQ(Text("pinpanfield"), c.pan_field);
  }
}

class PinTranslateTest : public PinPageTest {
 protected:
  void ToFormat(int format) {
    form_.Controls().Get<vcl::TComboBox>("pintoformat").SetText(kFormats[format]);
  }
  // Types a translation's inputs, absent ones empty, and presses Translate.
  void Translate(const nlohmann::json& in) {
    Type("pinkey", in.value("key", ""));
    Type("pinencrypted", in.value("encrypted_pin_block", ""));
    Type("pinpan", in.value("pan", ""));
    Type("pintokey", in.value("to_key", ""));
    ToFormat(in.value("to_format", 0));
    Type("pintopan", in.value("to_pan", ""));
    Type("pinfill", in.value("fill", ""));
    Click("ButtonPinTranslate");
  }
};

// The shared translations: the published blocks each way, TDES to AES and back; and the refusals,
// each leaving nothing of the translation showing.
TEST_F(PinTranslateTest, SharedVectors) {
  const nlohmann::json file = testing::LoadVectorFile("payments/translation_cvc3.json");
  int cases = 0;
  for (const auto& group : file["groups"]) {
    for (const auto& c : group["cases"]) {
      if (c["button"] != "pin translate") continue;
      SCOPED_TRACE(c["name"].get<std::string>());
      for (const char* field : kTranslateWrites) Type(field, "earlier");
      Translate(c["inputs"]);
      const nlohmann::json& expected = c["expected"];
      if (expected.value("refused", false)) {
        EXPECT_NE(OnlyMessage(), "");
        for (const char* field : kTranslateWrites) EXPECT_EQ(Text(field), "") << field;
      } else {
        TakeMessages();
        EXPECT_EQ(Text("pintranslated"), expected["translated_pin_block"]);
        EXPECT_EQ(Text("pinblock"), expected["pin_block"]);
        EXPECT_EQ(Text("pintoblock"), expected["to_pin_block"]);
        EXPECT_EQ(ShownFormat(), kFormats[expected["format"].get<int>()]);
      }
      ++cases;
    }
  }
  EXPECT_EQ(cases, 10);
}

constexpr char kTdesKey[] = "0123456789ABCDEFFEDCBA9876543210",
               kTdesKey3[] = "89ABCDEF0123456776543210FEDCBA980011223344556677",
               kAesKey[] = "000102030405060708090A0B0C0D0E0F",
               kAesKey256[] = "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F";

const char* KeyOf(int format, bool other) {
  if (format == 4) return other ? kAesKey256 : kAesKey;
  return other ? kTdesKey3 : kTdesKey;
}

// Every pair of formats 0, 1, 3, 4, each way, under keys of both kinds and lengths: a PIN
// enciphered in one format is translated and deciphers to the same PIN under the new key; a block
// bound to its PAN is never translated to format 1. The fill is drawn each time.
TEST_F(PinTranslateTest, EveryPairOfFormats) {
  const int formats[] = {0, 1, 3, 4};
  const std::string pin = "2804280", pan = "4111111111111111";
  for (int from : formats) {
    for (int to : formats) {
      SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
      Format(from);
      Type("pinpin", pin);
      Type("pinpan", pan);
      Type("pinfill", "");
      Type("pinkey", KeyOf(from, false));
      Click("ButtonPinEncrypt");
      ExpectMessage("");
      const std::string incoming = Text("pinencrypted");
      // Typing the new key empties what the encryption wrote: its block is typed again.
      Type("pintokey", KeyOf(to, true));
      Type("pinencrypted", incoming);
      ToFormat(to);
      Click("ButtonPinTranslate");
      const bool pan_bound = from != 1;
      if (pan_bound && to == 1) {
        EXPECT_EQ(OnlyMessage(), "A format " + std::to_string(from) +
                                     " block is bound to its PAN and is never translated to "
                                     "format 1, which carries none.");
        EXPECT_EQ(Text("pintranslated"), "");
        continue;
      }
      ExpectMessage("");
      EXPECT_EQ(ShownFormat(), kFormats[from]);
      const std::string translated = Text("pintranslated");
      EXPECT_EQ(translated.size(), to == 4 ? 32u : 16u);
      // Back under the new key.
      Type("pinpin", "");
      Type("pinkey", KeyOf(to, true));
      Type("pinencrypted", translated);
      Click("ButtonPinDecrypt");
      ExpectMessage("");
      EXPECT_EQ(Text("pinpin"), pin);
      EXPECT_EQ(ShownFormat(), kFormats[to]);
    }
  }
}

struct TranslateRefusal {
  const char* name;
  const char* key;
  const char* encrypted;
  const char* pan;
  const char* to_key;
  int to_format;
  const char* to_pan;
  const char* fill;
  const char* message;
};

// ANSI X9.24-1's block (format 0, PIN 1234) and the X9.24-3 format 4 block, and IBM's format 1
// block (PIN 123456).
constexpr char kX9Key[] = "042666B49184CF5C68DE9628D0397B36", kX9Block[] = "1B9C1845EB993A7A",
               kX9Pan[] = "4012345678909", kAesX9Key[] = "AF8CB133A78F8DC2D1359F18527593FB",
               kAesBlock[] = "A912150391AB65A67E52883D81CE2D15",
               kIbmKey[] = "E8DD93B8AF13999C7644C0FE11F5D2A7", kIbmBlock[] = "AD86EB1B436D6A50";

const TranslateRefusal kTranslateRefusals[] = {
    {"format 0 to format 1", kX9Key, kX9Block, kX9Pan, kX9Key, 1, "", "0123456789",
     "A format 0 block is bound to its PAN and is never translated to format 1, which carries "
     "none."},
    {"wrong PAN", kX9Key, kX9Block, "4012345678919", kX9Key, 3, "", "",
     "Fill digit 10 of the PIN block (nibble 16) is E (14); format 0 fills with F."},
    {"format 2 block", kX9Key, "", kX9Pan, kX9Key, 0, "", "", ""},
    {"32-byte key for format 3", kX9Key, kX9Block, kX9Pan, kAesKey256, 3, "", "AAAAAAAAAA",
     "The new key for format 3 is a triple DES key of 16 or 24 bytes; 32 were given."},
    {"8-byte key for format 4", kAesX9Key, kAesBlock, "4111111111111111", "0011223344556677", 4, "",
     "2F69ADDE2E9E7ACE",
     "The new key for format 4 is an AES key of 16, 24 or 32 bytes; 8 were given."},
    {"no PAN for format 0", kIbmKey, kIbmBlock, "", kIbmKey, 0, "", "",
     "The new format 0 block is bound to a PAN, and neither the new PAN nor the incoming block's "
     "was given."},
    {"fill for format 0", kIbmKey, kIbmBlock, "", kIbmKey, 0, "4451234567890129", "AB",
     "Format 0 fills with F and takes no fill digits; 2 were given."},
    {"short fill for format 3", kIbmKey, kIbmBlock, "", kIbmKey, 3, "4451234567890129", "ABC",
     "With this PIN, format 3 needs 8 fill digits; 3 were given."},
    {"new key not hex", kIbmKey, kIbmBlock, "", "0123456789ABCDEG", 0, "4451234567890129", "",
     "New key: 'G' at position 16 is not a hex digit."},
};

class PinTranslateRefusal : public PinTranslateTest,
                            public ::testing::WithParamInterface<TranslateRefusal> {};

TEST_P(PinTranslateRefusal, MessageAndNoResult) {
  const TranslateRefusal& c = GetParam();
  for (const char* field : kTranslateWrites) Type(field, "earlier");
  std::string encrypted = c.encrypted;
  if (encrypted.empty()) {
    // A format 2 block enciphered under the key, made by the page itself.
    Format(2);
    Type("pinpin", "1234");
    Type("pinkey", c.key);
    Click("ButtonPinEncrypt");
    ExpectMessage("");
    encrypted = Text("pinencrypted");
  }
  Translate({{"key", c.key},
             {"encrypted_pin_block", encrypted},
             {"pan", c.pan},
             {"to_key", c.to_key},
             {"to_format", c.to_format},
             {"to_pan", c.to_pan},
             {"fill", c.fill}});
  const std::string message = OnlyMessage();
  if (*c.message != 0)
    EXPECT_EQ(message, c.message);
  else
    EXPECT_EQ(message,
              "The incoming block is format 2, which ISO 9564-3 keeps between terminal and card; "
              "it is not translated.");
  for (const char* field : kTranslateWrites) EXPECT_EQ(Text(field), "") << field;
}

INSTANTIATE_TEST_SUITE_P(Cases, PinTranslateRefusal, ::testing::ValuesIn(kTranslateRefusals),
                         CaseName<TranslateRefusal>);

// A PAN whose check digit is wrong still gives the block, with a note; a press that reads no PAN
// notes nothing.
TEST_F(PinTranslateTest, NotesAPanThatFailsTheLuhnCheck) {
  const std::string bad = "4012345678901";  // its check digit is 9
  const std::string note =
      "The PAN's check digit is 1; the Luhn check digit of the digits before it is 9.";
  Format(0);
  Type("pinpin", "1234");
  Type("pinpan", bad);
  Click("ButtonPinEncode");
  ExpectMessage("");
  EXPECT_FALSE(Text("pinblock").empty());
  EXPECT_EQ(Text("pinnote"), note);
  Type("pinpin", "");
  Click("ButtonPinDecode");
  ExpectMessage("");
  EXPECT_EQ(Text("pinpin"), "1234");
  EXPECT_EQ(Text("pinnote"), note);
  Format(1);
  Type("pinfill", "0123456789");
  Type("pinpin", "1234");
  Click("ButtonPinEncode");
  ExpectMessage("");
  EXPECT_EQ(Text("pinnote"), "");
  // A translation notes each PAN it reads: the incoming block's and the new one typed apart.
  Translate({{"key", kX9Key},
             {"encrypted_pin_block", kX9Block},
             {"pan", kX9Pan},
             {"to_key", kX9Key},
             {"to_format", 0},
             {"to_pan", bad}});
  ExpectMessage("");
  EXPECT_EQ(Text("pinnote"),
            "The new PAN's check digit is 1; the Luhn check digit of the digits before it is 9.");
  // An edit of an input empties the note with the results.
  Type("pintopan", kX9Pan);
  EXPECT_EQ(Text("pinnote"), "");
  EXPECT_EQ(Text("pintranslated"), "");
}

}  // namespace
}  // namespace tobri
