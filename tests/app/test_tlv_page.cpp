// The TLV page: every BER-TLV case of emv.json decoded through the page, a response typed as
// people copy it (blanks, line breaks, lower case), and the refusals that name the offset and
// leave nothing decoded.
#include <string>
#include <vector>

#include "tests/app/page_fixture.h"
#include "tests/support/vectors.h"

namespace tobri {
namespace {

using Json = nlohmann::json;

class TlvPageTest : public PageTest {
 protected:
  std::string Decode(const std::string& data) {
    Type("tlvdata", data);
    Click("ButtonTlvDecode");
    return Text("tlvdecoded");
  }
};

// emv.json's [tag, value] lists as the page's lines (none of its tags is constructed).
std::string Lines(const Json& decoded, const std::string& name_of_9c) {
  std::string text;
  for (const Json& object : decoded) {
    const std::string tag = object.at(0), value = object.at(1);
    if (!text.empty()) text += '\n';
    text +=
        tag + " (" + std::to_string(value.size() / 2) + ")" + (value.empty() ? "" : " ") + value;
    if (tag == "9C") text += "  " + name_of_9c;
    if (tag == "9F02") text += "  Amount, Authorised (Numeric)";
  }
  return text;
}

TEST_F(TlvPageTest, EveryVectorCase) {
  const Json file = testing::LoadVectorFile("payments/emv.json");
  int cases = 0;
  for (const Json& group : file.at("groups")) {
    if (group.at("name").get<std::string>().rfind("BER-TLV", 0) != 0) continue;
    for (const Json& c : group.at("cases")) {
      SCOPED_TRACE(c.at("tlv").get<std::string>());
      EXPECT_EQ(Decode(c.at("tlv")), Lines(c.at("decoded"), "Transaction Type"));
      // No data at all is the page's message rather than an empty result.
      ExpectMessage(c.at("tlv") == "" ? "The data is empty; type the BER-TLV data in hex." : "");
      ++cases;
    }
  }
  EXPECT_GT(cases, 0);
}

TEST_F(TlvPageTest, ForgivingHexAndNesting) {
  EXPECT_EQ(Decode("77 0d 9f27 01 80\r\n9f36 02 001c 9f26 01 ff\r\n"),
            "77 (13)  Response Message Template Format 2\n"
            "  9F27 (1) 80  Cryptogram Information Data\n"
            "  9F36 (2) 001C  Application Transaction Counter (ATC)\n"
            "  9F26 (1) FF  Application Cryptogram");
  ExpectMessage("");
}

struct Refusal {
  const char* name;
  const char* data;
  const char* message;
};

const Refusal kRefusals[] = {
    {"tag cut", "9F", "The tag at offset 0 is cut short: the data ends at offset 1, inside it."},
    {"length missing", "9F02",
     "The length of 9F02 at offset 2 is missing: the data ends at offset 2."},
    {"value cut", "5A 08 4761",
     "The value of 5A at offset 2 is cut short: its length is 8, but the data ends at offset 4."},
    {"empty", " \n ", "The data is empty; type the BER-TLV data in hex."},
    {"padding only", "00 FF 00",
     "The data is padding only (00 and FF bytes): it holds no data object."},
    {"indefinite length", "7080",
     "The length of 70 at offset 1 is 80, the indefinite form, which EMV does not use."},
    {"85 form", "9C850000000001FF",
     "The length of 9C at offset 1 starts with 85: only the 81 to 84 long forms (up to 4 bytes of "
     "length) are read."},
    {"not hex", "9C01GG", "Data: 'G' at position 5 is not a hex digit."},
    {"half a byte", "9C010", "Data has 5 hex digits; whole bytes need an even number."},
};

class TlvRefusalTest : public TlvPageTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(TlvRefusalTest, NamesTheOffsetAndClearsTheDecoding) {
  ASSERT_EQ(Decode("9C0100"), "9C (1) 00  Transaction Type");
  EXPECT_EQ(Decode(GetParam().data), "");
  EXPECT_EQ(OnlyMessage(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Table, TlvRefusalTest, ::testing::ValuesIn(kRefusals), CaseName<Refusal>);

// Data cut short: what was decoded before the break stays, a template the break falls inside
// with what was decoded inside it, and the message says where it broke.
struct CutShort {
  const char* name;
  const char* data;
  const char* decoded;
  const char* message;
};

const CutShort kCutShort[] = {
    {"tag cut", "9C00 9F", "9C (0)  Transaction Type",
     "The tag at offset 2 is cut short: the data ends at offset 3, inside it. What comes before it "
     "is decoded."},
    {"after a whole object", "9A03261217 9F3601", "9A (3) 261217  Transaction Date",
     "The value of 9F36 at offset 8 is cut short: its length is 1, but the data ends at offset 8. "
     "What comes before it is decoded."},
    {"inside a template", "70 07 9A 03 261217 5F 2A",
     "70 (7)  READ RECORD Response Message Template\n  9A (3) 261217  Transaction Date",
     "The length of 5F2A at offset 9 is missing: the value of 70 (at offset 0) ends at offset 9. "
     "What comes before it is decoded."},
    {"value cut inside a template", "70 03 9A 03 01",
     "70 (3)  READ RECORD Response Message Template",
     "The value of 9A at offset 4 is cut short: its length is 3, but the value of 70 (at offset "
     "0) ends at offset 5. What comes before it is decoded."},
};

class TlvCutShortTest : public TlvPageTest, public ::testing::WithParamInterface<CutShort> {};

TEST_P(TlvCutShortTest, KeepsWhatCameBeforeTheBreak) {
  EXPECT_EQ(Decode(GetParam().data), GetParam().decoded);
  EXPECT_EQ(OnlyMessage(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Table, TlvCutShortTest, ::testing::ValuesIn(kCutShort),
                         CaseName<CutShort>);

// Text elements (formats a, an, ans) show their text after the name; binary and numeric ones do
// not, nor a text element whose value is not printable.
TEST_F(TlvPageTest, TextElementsShowTheirText) {
  EXPECT_EQ(Decode("50 0B 5649534120435245444954 5F2D 04 656E6672 9F12 03 414243 "
                   "5F20 02 0102 9F1C 08 3132333435363738 5A 02 4761"),
            "50 (11) 5649534120435245444954  Application Label \"VISA CREDIT\"\n"
            "5F2D (4) 656E6672  Language Preference \"enfr\"\n"
            "9F12 (3) 414243  Application Preferred Name \"ABC\"\n"
            "5F20 (2) 0102  Cardholder Name\n"
            "9F1C (8) 3132333435363738  Terminal Identification \"12345678\"\n"
            "5A (2) 4761  Application Primary Account Number (PAN)");
  ExpectMessage("");
}

// A data object list: tags and lengths, no values.
struct DolCase {
  const char* name;
  const char* data;
  const char* decoded;
  const char* message;
};

const DolCase kDolCases[] = {
    {"CDOL1", "9F02 06 9F03 06 9F1A 02 95 05 5F2A 02 9A 03 9C 01 9F37 04",
     "9F02 (6)  Amount, Authorised (Numeric)\n9F03 (6)  Amount, Other (Numeric)\n"
     "9F1A (2)  Terminal Country Code\n95 (5)  Terminal Verification Results\n"
     "5F2A (2)  Transaction Currency Code\n9A (3)  Transaction Date\n9C (1)  Transaction Type\n"
     "9F37 (4)  Unpredictable Number",
     ""},
    {"UnknownTag", "DF01 02 9F66 04", "DF01 (2)\n9F66 (4)  Terminal Transaction Qualifiers (TTQ)",
     ""},
    {"CutShort", "9F66 04 9F", "9F66 (4)  Terminal Transaction Qualifiers (TTQ)",
     "The tag at offset 3 is cut short: the data ends at offset 4, inside it. What comes before "
     "it is decoded."},
    {"LengthMissing", "9F02", "",
     "The length of 9F02 at offset 2 is missing: the data ends at offset 2."},
    {"Empty", "", "", "The data is empty; type the data object list (tags and lengths) in hex."},
};

class TlvDolTest : public TlvPageTest, public ::testing::WithParamInterface<DolCase> {};

TEST_P(TlvDolTest, OneLinePerEntry) {
  const DolCase& c = GetParam();
  Type("tlvdata", c.data);
  Click("ButtonTlvDol");
  EXPECT_EQ(Text("tlvdecoded"), c.decoded);
  ExpectMessage(c.message);
}

INSTANTIATE_TEST_SUITE_P(Table, TlvDolTest, ::testing::ValuesIn(kDolCases), CaseName<DolCase>);

}  // namespace
}  // namespace tobri
