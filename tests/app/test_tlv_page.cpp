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
      ExpectMessage("");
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
    {"tag cut", "9C00 9F",
     "The tag at offset 2 is cut short: the data ends at offset 3, inside it."},
    {"length missing", "9F02",
     "The length of 9F02 at offset 2 is missing: the data ends at offset 2."},
    {"value cut", "5A 08 4761",
     "The value of 5A at offset 2 is cut short: its length is 8, but the data ends at offset 4."},
    {"value cut inside a template", "70 03 9A 03 01",
     "The value of 9A at offset 4 is cut short: its length is 3, but the value of 70 (at offset "
     "0) ends at offset 5."},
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

}  // namespace
}  // namespace tobri
