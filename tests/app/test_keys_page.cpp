// The Keys page: check values of the standard test keys by every method and family, parity
// checked and fixed, keys combined from components, and the refusals that leave every field as
// typed.
#include <string>
#include <vector>

#include "tests/app/page_fixture.h"
#include "tests/support/vectors.h"

namespace tobri {
namespace {

// Fixture for the Keys page: its helpers set the page's controls by name and press its buttons, so
// each test reads as a sequence of entries followed by checks of the fields and messages they
// produce.
class KeysPageTest : public PageTest {
 protected:
  // Sets both combo boxes by their displayed text before any press, so the family and method the
  // later button press reads are the ones a case names.
  void Choose(const std::string& family, const std::string& method) {
    form_.Controls().Get<vcl::TComboBox>("keysfamily").SetText(family);
    form_.Controls().Get<vcl::TComboBox>("keysmethod").SetText(method);
  }

  // The check value field after a press, and the message shown, if any.
  std::string CheckValue(const std::string& key, const std::string& length = "") {
    Type("keyskey", key);
    Type("keyslength", length);
    // The field is seeded with a marker first so a refused press can be seen to empty it; a case
    // expecting "" would otherwise pass on a field that was simply never written.
    Type("keyskcv", "previous");
    Click("ButtonKeysKcv");
    // Returns what the field holds after the press, whether a new value or the emptied text of a
    // refusal; the message, if any, is left for the caller to check.
    return Text("keyskcv");
  }
};

// One row per check value case; every field is text as typed into or read from the page, and name
// labels the generated test.
struct CheckValueCase {
  const char* name;
  const char* family;
  const char* method;
  const char* key;
  // Bytes shown as typed; "" leaves the page's default, which the refusal messages give as 3 for
  // zero block and ones and 5 for CMAC, so "8" or "16" shows the whole block.
  const char* length;
  const char* result;   // "" when refused: no earlier value stays
  const char* message;  // "" when none
};

// The DES and double-length values are the ones printed for the usual test keys in key
// management material; the AES zero-block value of the RFC 4493 key is the L of its section 4;
// the others were computed with Python's cryptography package.
const CheckValueCase kCheckValueCases[] = {
    {"DES zero block", "DES/3DES", "zero block", "0123456789ABCDEF", "", "D5D44F", ""},
    {"double length zero block", "DES/3DES", "zero block", "0123456789ABCDEF FEDCBA9876543210", "",
     "08D7B4", ""},
    {"triple length with K3 equal K1", "DES/3DES", "zero block",
     "0123456789ABCDEFFEDCBA98765432100123456789ABCDEF", "", "08D7B4", ""},
    {"even parity key accepted", "DES/3DES", "zero block", "0000000000000000", "", "8CA64D", ""},
    {"DES whole block", "DES/3DES", "zero block", "0000000000000000", "8", "8CA64DE9C1B123A7", ""},
    {"DES CMAC shows five bytes", "DES/3DES", "CMAC", "0123456789ABCDEF", "", "03C8153AD5", ""},
    {"TDEA CMAC", "DES/3DES", "CMAC", "0123456789ABCDEFFEDCBA9876543210", "", "0A82458664", ""},
    {"TDEA ones", "DES/3DES", "ones", "0123456789ABCDEFFEDCBA9876543210", "", "2531A1", ""},
    {"AES zero block is the RFC 4493 L", "AES", "zero block", "2B7E151628AED2A6ABF7158809CF4F3C",
     "16", "7DF76B0C1AB899B33E42F047B91B546F", ""},
    {"AES CMAC", "AES", "CMAC", "2B7E151628AED2A6ABF7158809CF4F3C", "", "7AD386C376", ""},
    {"AES ones", "AES", "ones", "2B7E151628AED2A6ABF7158809CF4F3C", "", "2CF6A4", ""},
    {"AES-256 CMAC", "AES", "CMAC",
     "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F", "4", "377822C0", ""},
    {"one byte shown", "AES", "ones",
     "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F", " 1 ", "75", ""},
    {"AES key in the DES family", "DES/3DES", "zero block",
     "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F", "", "",
     "The key has 32 bytes; DES and 3DES take 8, 16 or 24."},
    {"DES key in the AES family", "AES", "zero block", "0123456789ABCDEF", "", "",
     "The key has 8 bytes; AES takes 16, 24 or 32."},
    {"empty key", "AES", "CMAC", "", "", "", "The key has 0 bytes; AES takes 16, 24 or 32."},
    {"bad hex", "DES/3DES", "zero block", "0123456789ABCDEG", "", "",
     "Key: 'G' at position 16 is not a hex digit."},
    {"more bytes than a DES block", "DES/3DES", "zero block", "0123456789ABCDEF", "9", "",
     "Bytes shown takes a whole number from 1 to 8 (empty for 3); it is '9'."},
    {"no bytes", "AES", "CMAC", "2B7E151628AED2A6ABF7158809CF4F3C", "0", "",
     "Bytes shown takes a whole number from 1 to 16 (empty for 5); it is '0'."},
    {"not a number", "AES", "ones", "2B7E151628AED2A6ABF7158809CF4F3C", "3x", "",
     "Bytes shown takes a whole number from 1 to 16 (empty for 3); it is '3x'."},
    {"a long text is measured, not repeated", "AES", "ones", "2B7E151628AED2A6ABF7158809CF4F3C",
     "1234567890123", "",
     "Bytes shown takes a whole number from 1 to 16 (empty for 3); it has 13 characters."},
};

// Runs once per row of kCheckValueCases through gtest's value parameterisation.
class KeysCheckValue : public KeysPageTest, public ::testing::WithParamInterface<CheckValueCase> {};

// Besides the result and message, each case checks that the key and length fields still hold
// exactly what was typed, refusals included.
TEST_P(KeysCheckValue, FieldsAndMessage) {
  const CheckValueCase& c = GetParam();
  Choose(c.family, c.method);
  EXPECT_EQ(CheckValue(c.key, c.length), c.result);
  EXPECT_EQ(Text("keyskey"), c.key);
  EXPECT_EQ(Text("keyslength"), c.length);
  ExpectMessage(c.message);
}

// CaseName is given as the name generator, so each instance is labelled by its row rather than by
// an index.
INSTANTIATE_TEST_SUITE_P(Cases, KeysCheckValue, ::testing::ValuesIn(kCheckValueCases),
                         CaseName<CheckValueCase>);

// Every published zero-plaintext DES row (SP 800-17's variable-key and permutation tables among
// them) and the AESAVS KeySbox rows are whole zero-block check values.
TEST_F(KeysPageTest, PublishedZeroPlaintextRowsAreCheckValues) {
  // Rows are read from groups, each holding cases with key, plaintext and ciphertext.
  const nlohmann::json des = testing::LoadVectorFile("des.json");
  Choose("DES/3DES", "zero block");
  int rows = 0;
  for (const auto& group : des["groups"]) {
    for (const auto& row : group["cases"]) {
      // Rows of other shapes (a chained test of many steps) have no plaintext of their own.
      if (!row.contains("plaintext") || row["plaintext"] != "0000000000000000") continue;
      // With Bytes shown at 8, the whole encrypted zero block is displayed, so a DES check value
      // must equal the published ciphertext of a zero plaintext.
      EXPECT_EQ(CheckValue(row["key"], "8"), row["ciphertext"]) << row["key"];
      ++rows;
    }
  }
  // Without this, a vector file with no zero-plaintext rows would let the loop pass without
  // checking anything.
  EXPECT_GT(rows, 0);
  const nlohmann::json check = testing::LoadVectorFile("key_check.json");
  for (const auto& group : check["groups"]) {
    for (const auto& row : group["cases"]) {
      const std::string key = row["key"], value = row["value"];
      // A value of 32 hex digits is a 16-byte AES block; any other length is taken as DES/3DES, so
      // the family follows the row.
      Choose(value.size() == 32 ? "AES" : "DES/3DES", "zero block");
      // The length is half the digit count, e.g. 32 digits give "16", so the whole value is shown
      // and compared.
      EXPECT_EQ(CheckValue(key, std::to_string(value.size() / 2)), value) << key;
    }
  }
  // Every published row must be accepted, so none of the presses may leave a message.
  EXPECT_TRUE(TakeMessages().empty());
}

// A parity case: Check parity is pressed first, then Fix parity, and the fixed key is checked
// again.
struct ParityCase {
  const char* name;
  const char* key;
  const char* parity;   // the parity field after Check parity: odd, or even as the message says
  const char* fixed;    // the fixed key after Fix parity
  const char* message;  // of Check parity
};

// A byte is odd when it has an odd count of one bits: in "two even bytes" 00 has none and 11 has
// two, and fixing flips the low bit to give 01 and 10. Spaces in the typed key are ignored, but
// the typed text is kept as it was.
const ParityCase kParityCases[] = {
    {"odd DES key", "0123456789ABCDEF", "odd", "0123456789ABCDEF", ""},
    {"one even byte", "0123456789ABCDEE", "even", "0123456789ABCDEF",
     "Byte 8 of 8 has even parity."},
    {"two even bytes", "00 23456789AB CD EF FEDCBA98 76 54 32 11", "even",
     "0123456789ABCDEFFEDCBA9876543210", "Bytes 1 and 16 of 16 have even parity."},
    {"every byte even", "0000000000000000", "even", "0101010101010101",
     "Bytes 1, 2, 3, 4, 5, 6, 7 and 8 of 8 have even parity."},
    {"fix keeps the high seven bits", "FFFEFDFC03020100 80818283848586878889 8A8B8C8D8E8F", "even",
     "FEFEFDFD02020101808083838585868689898A8A8C8C8F8F",
     "Bytes 1, 4, 5, 8, 10, 11, 13, 16, 17, 20, 22 and 23 of 24 have even parity."},
};

class KeysParity : public KeysPageTest, public ::testing::WithParamInterface<ParityCase> {};

// Check parity reports odd or even, Fix parity writes a corrected copy to its own field, and the
// fixed key must then check as odd.
TEST_P(KeysParity, CheckThenFix) {
  const ParityCase& c = GetParam();
  Type("keyskey", c.key);
  Type("keysparity", "previous");
  Click("ButtonKeysParity");
  EXPECT_EQ(Text("keysparity"), c.parity);
  ExpectMessage(c.message);
  Click("ButtonKeysFix");
  // Fixing gives no message even when the key had even bytes; only Check parity reports them.
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(Text("keysfixed"), c.fixed);
  EXPECT_EQ(Text("keyskey"), c.key);  // checking and fixing never change the key typed
  // The fixed key passes the check.
  Type("keyskey", c.fixed);
  Click("ButtonKeysParity");
  EXPECT_EQ(Text("keysparity"), "odd");
  EXPECT_TRUE(TakeMessages().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, KeysParity, ::testing::ValuesIn(kParityCases),
                         CaseName<ParityCase>);

// Both parity buttons apply the same length and hex rules, so each refusal is tried on each
// button.
TEST_F(KeysPageTest, ParityRefusesWhatIsNoDesKey) {
  for (const char* button : {"ButtonKeysParity", "ButtonKeysFix"}) {
    for (const auto& [key, message] : std::vector<std::pair<std::string, std::string>>{
             {"0123456789ABCD", "The key has 7 bytes; DES and 3DES take 8, 16 or 24."},
             {"", "The key has 0 bytes; DES and 3DES take 8, 16 or 24."},
             {"0123456789ABCDEF0", "Key has 17 hex digits; whole bytes need an even number."},
         }) {
      Type("keyskey", key);
      // Both output fields are seeded so the check can tell which field the refused press emptied.
      Type("keysparity", "previous");
      Type("keysfixed", "previous");
      Click(button);
      EXPECT_EQ(OnlyMessage(), message) << button << " " << key;
      // The field of the refused press is emptied; the other keeps its text.
      EXPECT_EQ(Text("keysparity"), button == std::string("ButtonKeysParity") ? "" : "previous");
      EXPECT_EQ(Text("keysfixed"), button == std::string("ButtonKeysFix") ? "" : "previous");
    }
  }
}

// The components' values were computed with Python's cryptography package.
struct CombineCase {
  const char* name;
  const char* family;
  const char* method;
  // Bytes shown for every check value of the press; "" keeps the method's default.
  const char* length;
  // Up to three components; an empty third means a two-component key.
  const char* components[3];
  const char* values[3];  // the components' check values
  const char* key;
  // The combined key's check value, computed with the same family, method and length as the
  // components' values.
  const char* key_value;
  const char* message;
};

// Spaces inside a component are accepted, as kC1 and kC3 show; each of the three is 16 bytes.
constexpr const char* kC1 = "0123456789ABCDEF FEDCBA9876543210";
constexpr const char* kC2 = "1F1F1F1F0E0E0E0E0101010180808080";
constexpr const char* kC3 = "2A2A2A2A2A2A2A2A 5B5B5B5B5B5B5B5B";
// Written into every output field before a press, so each one must be rewritten or emptied.
constexpr const char* kLeft = "previous";  // in the written fields before a press

// The combined key is the XOR of the components byte by byte: 01 XOR 1F gives 1E for two
// components, and 1E XOR 2A gives 34 for three. On a refusal every written field is expected to be
// "", no component value included.
const CombineCase kCombineCases[] = {
    {"two TDEA components",
     "DES/3DES",
     "zero block",
     "",
     {kC1, kC2, ""},
     {"08D7B4", "5F0586", ""},
     "1E3C5A7887A5C3E1FFDDBB99F6D4B290",
     "4DBE62",
     ""},
    {"three TDEA components",
     "DES/3DES",
     "zero block",
     "",
     {kC1, kC2, kC3},
     {"08D7B4", "5F0586", "6C0D43"},
     "34167052AD8FE9CBA486E0C2AD8FE9CB",
     "109BC9",
     ""},
    {"three AES components by CMAC",
     "AES",
     "CMAC",
     "",
     {kC1, kC2, kC3},
     {"2090A67375", "6E176EEF17", "89F414F769"},
     "34167052AD8FE9CBA486E0C2AD8FE9CB",
     "EE44529F36",
     ""},
    {"AES by ones, whole blocks",
     "AES",
     "ones",
     "16",
     {kC1, kC2, ""},
     {"CDFBF8BAFB2E82E1EA25A1B955BE75FB", "2A7AC96514C13E5AB2AF9C8939396E45", ""},
     "1E3C5A7887A5C3E1FFDDBB99F6D4B290",
     "955BE077B72C5712463AEB51A40EF97B",
     ""},
    {"lengths differ",
     "DES/3DES",
     "zero block",
     "",
     {kC1, "0123456789ABCDEF", ""},
     {"", "", ""},
     "",
     "",
     "Component 2 has 8 bytes and component 1 has 16 bytes; the components need one length."},
    {"third length differs",
     "DES/3DES",
     "zero block",
     "",
     {kC1, kC2, "00"},
     {"", "", ""},
     "",
     "",
     "Component 3 has 1 byte and component 1 has 16 bytes; the components need one length."},
    {"one component",
     "DES/3DES",
     "zero block",
     "",
     {kC1, "", kC3},
     {"", "", ""},
     "",
     "",
     "Component 2 is empty; a key takes 2 or 3 components."},
    {"components too short for AES",
     "AES",
     "zero block",
     "",
     {"0123456789ABCDEF", "0123456789ABCDEF", ""},
     {"", "", ""},
     "",
     "",
     "Component 1 has 8 bytes; AES takes 16, 24 or 32."},
    {"bad hex in a component",
     "DES/3DES",
     "zero block",
     "",
     {kC1, kC2, "12x4"},
     {"", "", ""},
     "",
     "",
     "Component 3: 'x' at position 3 is not a hex digit."},
    {"bad bytes shown",
     "DES/3DES",
     "zero block",
     "x",
     {kC1, kC2, ""},
     {"", "", ""},
     "",
     "",
     "Bytes shown takes a whole number from 1 to 8 (empty for 3); it is 'x'."},
};

class KeysCombine : public KeysPageTest, public ::testing::WithParamInterface<CombineCase> {};

// Fills the length, all three components and every output field, presses Combine, then checks the
// message, each component field as typed, each component's value, and the combined key and its
// value.
TEST_P(KeysCombine, FieldsAndMessage) {
  const CombineCase& c = GetParam();
  const char* const inputs[] = {"keyscomp1", "keyscomp2", "keyscomp3"};
  const char* const values[] = {"keyscomp1kcv", "keyscomp2kcv", "keyscomp3kcv"};
  Choose(c.family, c.method);
  Type("keyslength", c.length);
  // The third component is typed even when "", so an empty field is what the page reads.
  for (int i = 0; i < 3; ++i) {
    Type(inputs[i], c.components[i]);
    Type(values[i], kLeft);
  }
  Type("keyscombined", kLeft);
  Type("keyscombinedkcv", kLeft);
  Click("ButtonKeysCombine");
  ExpectMessage(c.message);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Text(inputs[i]), c.components[i]);
    // The field's name is streamed so a failure shows which component's value differed.
    EXPECT_EQ(Text(values[i]), c.values[i]) << values[i];
  }
  EXPECT_EQ(Text("keyscombined"), c.key);
  EXPECT_EQ(Text("keyscombinedkcv"), c.key_value);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeysCombine, ::testing::ValuesIn(kCombineCases),
                         CaseName<CombineCase>);

// What a key ceremony reads beside the combined key: the cipher its values were computed with,
// its parity (made odd only when asked) and a warning for equal components or a key of zeros.
struct CeremonyCase {
  const char* name;
  const char* family;
  const char* method;
  // Also checked against the family: AES refuses "set odd".
  const char* parity;  // the combined-parity choice
  const char* components[3];
  const char* key;
  const char* key_value;
  const char* cipher;
  // "odd", "none (AES)", or the even bytes as in "even in byte 16" or "even in all 16 bytes".
  const char* key_parity;
  const char* warning;
  const char* message;
};

// The XOR of two odd-parity bytes has an even number of ones and that of three has an odd number,
// so two odd components give an all-even key and three give an odd one. Setting odd parity changes
// only the low bit of each byte, which DES does not use, so the check value 4DBE62 stays.
const CeremonyCase kCeremonyCases[] = {
    {"two odd components give an even key",
     "DES/3DES",
     "zero block",
     "keep (XOR)",
     {kC1, kC2, ""},
     "1E3C5A7887A5C3E1FFDDBB99F6D4B290",
     "4DBE62",
     "3DES two-key (16 bytes)",
     "even in all 16 bytes",
     "",
     ""},
    {"odd parity set on request keeps the check value",
     "DES/3DES",
     "zero block",
     "set odd",
     {kC1, kC2, ""},
     "1F3D5B7986A4C2E0FEDCBA98F7D5B391",
     "4DBE62",
     "3DES two-key (16 bytes)",
     "odd",
     "",
     ""},
    {"three odd components give an odd key",
     "DES/3DES",
     "zero block",
     "keep (XOR)",
     {kC1, kC2, kC3},
     "34167052AD8FE9CBA486E0C2AD8FE9CB",
     "109BC9",
     "3DES two-key (16 bytes)",
     "odd",
     "",
     ""},
    {"one even byte",
     "DES/3DES",
     "zero block",
     "keep (XOR)",
     {kC1, "00000000000000000000000000000001", ""},
     "0123456789ABCDEFFEDCBA9876543211",
     "08D7B4",
     "3DES two-key (16 bytes)",
     "even in byte 16",
     "",
     ""},
    {"equal components",
     "DES/3DES",
     "zero block",
     "keep (XOR)",
     {kC1, kC1, ""},
     "00000000000000000000000000000000",
     "8CA64D",
     "3DES two-key (16 bytes)",
     "even in all 16 bytes",
     "Components 1 and 2 are equal. The key is all zeros.",
     ""},
    {"zeros made odd are still warned of",
     "DES/3DES",
     "zero block",
     "set odd",
     {"0000000000000000", "0000000000000000", ""},
     "0101010101010101",
     "8CA64D",
     "DES (8 bytes)",
     "odd",
     "Components 1 and 2 are equal. The key is all zeros.",
     ""},
    {"a third component that cancels the others",
     "DES/3DES",
     "zero block",
     "keep (XOR)",
     {kC1, kC2, "1E3C5A7887A5C3E1FFDDBB99F6D4B290"},
     "00000000000000000000000000000000",
     "8CA64D",
     "3DES two-key (16 bytes)",
     "even in all 16 bytes",
     "The key is all zeros.",
     ""},
    {"two of three equal",
     "DES/3DES",
     "zero block",
     "keep (XOR)",
     {kC1, kC2, kC1},
     "1F1F1F1F0E0E0E0E0101010180808080",
     "5F0586",
     "3DES two-key (16 bytes)",
     "odd",
     "Components 1 and 3 are equal.",
     ""},
    {"AES keys have no parity",
     "AES",
     "CMAC",
     "keep (XOR)",
     {kC1, kC2, kC3},
     "34167052AD8FE9CBA486E0C2AD8FE9CB",
     "EE44529F36",
     "AES-128 (16 bytes)",
     "none (AES)",
     "",
     ""},
    {"AES refuses odd parity",
     "AES",
     "CMAC",
     "set odd",
     {kC1, kC2, ""},
     "",
     "",
     "",
     "",
     "",
     "Odd parity is set on DES and 3DES keys only; AES keys have no parity bits."},
};

class KeysCeremony : public KeysPageTest, public ::testing::WithParamInterface<CeremonyCase> {};

// Reads what the page shows beside a combined key: the cipher, its parity and any warning of equal
// components or a zero key.
TEST_P(KeysCeremony, CipherParityAndWarning) {
  const CeremonyCase& c = GetParam();
  Choose(c.family, c.method);
  // The parity choice is set by its text, and the assert stops the case if the combo box does not
  // show that text, since the rest would test some other choice.
  form_.Controls().Get<vcl::TComboBox>("keysmakeparity").SetText(c.parity);
  ASSERT_EQ(Text("keysmakeparity"), c.parity);
  Type("keyscomp1", c.components[0]);
  Type("keyscomp2", c.components[1]);
  Type("keyscomp3", c.components[2]);
  for (const char* field : {"keyskcvcipher", "keyscombparity", "keyswarning"})
    form_.Controls().Get<vcl::TControl>(field).SetText(kLeft);
  Click("ButtonKeysCombine");
  ExpectMessage(c.message);
  EXPECT_EQ(Text("keyscombined"), c.key);
  EXPECT_EQ(Text("keyscombinedkcv"), c.key_value);
  EXPECT_EQ(Text("keyskcvcipher"), c.cipher);
  EXPECT_EQ(Text("keyscombparity"), c.key_parity);
  EXPECT_EQ(Text("keyswarning"), c.warning);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeysCeremony, ::testing::ValuesIn(kCeremonyCases),
                         CaseName<CeremonyCase>);

TEST_F(KeysPageTest, TheCheckValueNamesItsCipherAndKeySize) {
  // Runs on the fresh page's DES/3DES family; a 7-byte key is refused and leaves the cipher field
  // empty.
  const std::pair<std::string, std::string> cases[] = {
      {"0123456789ABCDEF", "DES (8 bytes)"},
      {"0123456789ABCDEFFEDCBA9876543210", "3DES two-key (16 bytes)"},
      {"0123456789ABCDEFFEDCBA98765432100123456789ABCDEF", "3DES three-key (24 bytes)"},
      {"0123456789ABCD", ""},  // refused
  };
  for (const auto& [key, cipher] : cases) {
    // Only the cipher field matters here, so the check value returned is not used.
    CheckValue(key);
    EXPECT_EQ(Text("keyskcvcipher"), cipher) << key;
  }
  // All-zero AES keys of 32, 48 and 64 hex digits cover the three AES key sizes.
  Choose("AES", "CMAC");
  for (const auto& [key, cipher] : std::vector<std::pair<std::string, std::string>>{
           {std::string(32, '0'), "AES-128 (16 bytes)"},
           {std::string(48, '0'), "AES-192 (24 bytes)"},
           {std::string(64, '0'), "AES-256 (32 bytes)"}}) {
    CheckValue(key);
    EXPECT_EQ(Text("keyskcvcipher"), cipher) << key;
  }
  // Collects the refusal message the 7-byte key left, so none is left over after the test.
  TakeMessages();
}

TEST_F(KeysPageTest, CombinedKeysKeepTheirXorUnlessAsked) {
  // A fresh page keeps the plain XOR of the components unless odd parity is chosen.
  EXPECT_EQ(Text("keysmakeparity"), "keep (XOR)");
}

// A fresh page uses the DES/3DES zero-block method with Bytes shown empty, so its default of 3
// applies.
TEST_F(KeysPageTest, StartsWithTheClassicMethod) {
  EXPECT_EQ(Text("keysfamily"), "DES/3DES");
  EXPECT_EQ(Text("keysmethod"), "zero block");
  EXPECT_EQ(Text("keyslength"), "");
}

}  // namespace
}  // namespace tobri
