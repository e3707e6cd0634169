// The ISO 8583 page: every worked example of messages.json decoded, encoded and MACed through the
// page, the layout chosen from the built-ins or a layout file, masking on and off, the MAC verified
// both ways, and refusals that leave nothing of the press showing.
#include <string>
#include <vector>

#include "tests/app/page_fixture.h"
#include "tests/support/vectors.h"

namespace tobri {
namespace {

using Json = nlohmann::json;

// The layout list's items, by the command line's values.
std::string SpecItem(const std::string& value) {
  if (value == "87ascii") return "1987 ASCII, hex bitmap";
  if (value == "87ascii-binary") return "1987 ASCII, binary bitmap";
  if (value == "87bcd") return "1987 BCD";
  if (value == "93ascii") return "1993 ASCII, hex bitmap";
  if (value == "93ascii-binary") return "1993 ASCII, binary bitmap";
  return "Spec file";
}

std::string SpecFile(const std::string& name) {
  return testing::VectorFilePath("iso8583/" + name);
}

class Iso8583PageTest : public PageTest {
 protected:
  // Selects the item as a user would, so that the page hears of it.
  void Choose(const std::string& list, const std::string& item) {
    auto& combo = form_.Controls().Get<vcl::TComboBox>(list);
    combo.SetText(item);
    ASSERT_EQ(combo.Text(), item) << list;
    Click(list);
  }
  // The layout, format and key of a case of messages.json.
  void UseCaseSettings(const Json& c) {
    if (c.contains("spec_file")) {
      Type("iso8583specfile", SpecFile(c.at("spec_file")));
    } else {
      Choose("iso8583spec", SpecItem(c.at("spec")));
    }
    Choose("iso8583format", c.value("message_format", "hex"));
    if (c.contains("key")) {
      Type("iso8583key", c.at("key"));
      Choose("iso8583algorithm", c.at("algorithm") == "cbc-mac" ? "CBC-MAC" : "retail MAC");
      Choose("iso8583cipher", c.at("cipher") == "3des" ? "3DES" : "DES");
      Choose("iso8583padding", "method " + c.at("padding").get<std::string>());
    }
  }
  std::string Decode(const std::string& message) {
    Type("iso8583message", message);
    Click("ButtonIso8583Decode");
    return Text("iso8583decoded");
  }
  std::string Encode(const std::string& mti, const std::string& fields) {
    Type("iso8583mti", mti);
    Type("iso8583fields", fields);
    Click("ButtonIso8583Encode");
    return Text("iso8583message");
  }
  // What a refused press leaves: every written field empty.
  void ExpectWrittenEmpty(const std::vector<std::string>& fields) {
    for (const std::string& field : fields) EXPECT_EQ(Text(field), "") << field;
  }
};

TEST_F(Iso8583PageTest, EveryWorkedExample) {
  const Json file = testing::LoadVectorFile("iso8583/messages.json");
  int cases = 0;
  for (const Json& group : file.at("groups")) {
    for (const Json& c : group.at("cases")) {
      SCOPED_TRACE(c.at("message").get<std::string>());
      UseCaseSettings(c);
      const std::string button = c.at("button");
      if (button == "decode") {
        Choose("iso8583mask", "no");
        EXPECT_EQ(Decode(c.at("message")), c.at("decoded"));
        EXPECT_EQ(Text("iso8583mti"), c.at("mti"));
        EXPECT_EQ(Text("iso8583bitmap"), c.at("bitmap"));
        ExpectMessage("");
        Choose("iso8583mask", "yes");
        EXPECT_EQ(Decode(c.at("message")), c.value("decoded_masked", c.at("decoded")));
      } else if (button == "encode") {
        Choose("iso8583mask", "no");
        EXPECT_EQ(Encode(c.at("mti"), c.at("fields")), c.at("message"));
        EXPECT_EQ(Text("iso8583bitmap"), c.at("bitmap"));
        EXPECT_EQ(Text("iso8583decoded"), c.at("decoded"));
      } else if (button == "mac") {
        Type("iso8583message", c.at("message"));
        Click("ButtonIso8583Mac");
        EXPECT_EQ(Text("iso8583mac"), c.at("mac"));
        EXPECT_EQ(Text("iso8583macdata"), c.at("mac-data"));
        EXPECT_EQ(Text("iso8583messagewithmac"), c.at("message-with-mac"));
      } else {
        Type("iso8583message", c.at("message"));
        Click("ButtonIso8583VerifyMac");
        EXPECT_EQ(Text("iso8583verdict"), c.at("verdict"));
        EXPECT_EQ(Text("iso8583mac"), c.at("mac"));
        EXPECT_EQ(Text("iso8583macdata"), c.at("mac-data"));
      }
      ExpectMessage("");
      Type("iso8583specfile", "");
      ++cases;
    }
  }
  EXPECT_GT(cases, 0);
}

// The examples of the command-line contract, typed into the window's fields.
TEST_F(Iso8583PageTest, EncodeThenDecodeTheAuthorizationRequest) {
  Choose("iso8583format", "text");
  const std::string message =
      "020070240400008080001647617390010101190000000000000010000012342512051TERM0001978";
  EXPECT_EQ(Encode("0200",
                   "2 4761739001010119\n3 000000\n4 1000\n11 1234\n14 2512\n22 051\n41 "
                   "TERM0001\n49 978"),
            message);
  const std::string decoded =
      "MTI 0200\n"
      "BITMAP 7024040000808000\n"
      "002 (16) 476173******0119  Primary Account Number (PAN)\n"
      "003 (6) 000000  Processing Code\n"
      "004 (12) 000000001000  Amount, Transaction\n"
      "011 (6) 001234  System Trace Audit Number\n"
      "014 (4) 2512  Date, Expiration\n"
      "022 (3) 051  Point-of-Service Entry Mode\n"
      "041 (8) TERM0001  Card Acceptor Terminal ID\n"
      "049 (3) 978  Currency Code, Transaction";
  EXPECT_EQ(Text("iso8583decoded"), decoded);
  EXPECT_EQ(Decode(message), decoded);
  EXPECT_EQ(Text("iso8583mti"), "0200");
  EXPECT_EQ(Text("iso8583bitmap"), "7024040000808000");
  EXPECT_EQ(Text("iso8583header"), "");
  // The same fields as a JSON object, in another order, give the same message.
  EXPECT_EQ(Encode("0200",
                   R"({"49": "978", "2": "4761739001010119", "3": "000000", "4": "1000",
                       "11": "1234", "14": "2512", "22": "051", "41": "TERM0001"})"),
            message);
  ExpectMessage("");
}

TEST_F(Iso8583PageTest, BinaryBitmapTrackAndIccDataMaskedOrNot) {
  Choose("iso8583spec", "1987 ASCII, binary bitmap");
  const std::string message =
      "30313030500000002000020031363437363137333930303130313031313930303030303030303235303033373437"
      "36313733393030313031303131393D32353132323031313134333830343430303030303033349F2608C8D7A3E1F2"
      "B4C5D69F2701809F360200415A0847617390010101195F340101";
  const std::string head =
      "MTI 0100\n"
      "BITMAP 5000000020000200\n";
  const std::string icc =
      "055 (34)  ICC data\n"
      "  9F26 (8) C8D7A3E1F2B4C5D6  Application Cryptogram\n"
      "  9F27 (1) 80  Cryptogram Information Data\n"
      "  9F36 (2) 0041  Application Transaction Counter (ATC)\n";
  EXPECT_EQ(Decode(message),
            head + "002 (16) 476173******0119  Primary Account Number (PAN)\n" +
                "004 (12) 000000002500  Amount, Transaction\n" +
                "035 (37) 476173***************************0000  Track 2 Data\n" + icc +
                "  5A (8) 476173******0119  Application Primary Account Number (PAN)\n" +
                "  5F34 (1) 01  Application Primary Account Number (PAN) Sequence Number");
  Choose("iso8583mask", "no");
  EXPECT_EQ(Decode(message),
            head + "002 (16) 4761739001010119  Primary Account Number (PAN)\n" +
                "004 (12) 000000002500  Amount, Transaction\n" +
                "035 (37) 4761739001010119=25122011143804400000  Track 2 Data\n" + icc +
                "  5A (8) 4761739001010119  Application Primary Account Number (PAN)\n" +
                "  5F34 (1) 01  Application Primary Account Number (PAN) Sequence Number");
  // What the user typed is never rewritten.
  EXPECT_EQ(Text("iso8583message"), message);
  ExpectMessage("");
}

TEST_F(Iso8583PageTest, LengthHeaderFramesTheMessage) {
  Choose("iso8583format", "text");
  Choose(
      "iso8583length"
      "header",
      "4 ASCII digits");
  EXPECT_EQ(Encode("0210", "39 05"), "00220210000000000200000005");
  EXPECT_EQ(Decode("00220210000000000200000005"),
            "MTI 0210\nBITMAP 0000000002000000\n039 (2) 05  Response Code");
  Choose("iso8583lengthheader", "2 bytes binary");
  Choose("iso8583format", "hex");
  EXPECT_EQ(Encode("0210", "39 05"),
            "0016"
            "30323130"
            "30303030303030303032303030303030"
            "3035");
  ExpectMessage("");
}

// The layout file is the layout when one is named; choosing a built-in lets go of it.
TEST_F(Iso8583PageTest, SpecFileAndBuiltinChoice) {
  Type("iso8583specfile", SpecFile("layouts/moov-message-test.json"));
  Choose("iso8583format", "text");
  Decode("01007000000000000000164242424242424242123456000000000100");
  ExpectMessage("");
  EXPECT_EQ(Text("iso8583spec"), "Spec file");
  Choose("iso8583spec", "1993 ASCII, hex bitmap");
  EXPECT_EQ(Text("iso8583specfile"), "");
  Choose("iso8583spec", "Spec file");
  Decode("0210000000000200000005");
  EXPECT_EQ(OnlyMessage(),
            "The spec is a spec file, but none is named; type its path or choose a built-in spec.");
}

// MAC then verify over the message the page wrote, with the retail MAC; then one bit changed in
// the data: the verdict, the MAC the key gives and its data stay showing beside the message.
TEST_F(Iso8583PageTest, MacComputedThenVerifiedBothWays) {
  Choose("iso8583format", "text");
  const std::string message = Encode("0200", "2 4761739001010119\n4 1000\n41 TERM0001");
  Type("iso8583key", "0123456789ABCDEFFEDCBA9876543210");
  Click("ButtonIso8583Mac");
  ExpectMessage("");
  const std::string mac = Text("iso8583mac"), with_mac = Text("iso8583messagewithmac");
  ASSERT_EQ(mac.size(), 16u);
  // Bit 64 set: the primary bitmap's last hex character.
  EXPECT_EQ(with_mac, message.substr(0, 19) + "1" + message.substr(20) + mac);
  EXPECT_EQ(Text("iso8583macdata").size(), 2 * (message.size()));

  Type("iso8583message", with_mac);
  Click("ButtonIso8583VerifyMac");
  ExpectMessage("");
  EXPECT_EQ(Text("iso8583verdict"), "match");
  EXPECT_EQ(Text("iso8583mac"), mac);

  std::string forged = with_mac;
  forged[forged.size() - 17] = '2';  // the terminal ID's last character
  Type("iso8583message", forged);
  Click("ButtonIso8583VerifyMac");
  const std::string said = OnlyMessage();
  EXPECT_EQ(
      said.rfind("The MAC does not match: the message carries " + mac + "; the key gives ", 0), 0u)
      << said;
  EXPECT_NE(LastKinds().front(), vcl::RecordedMessage::kError);
  EXPECT_EQ(Text("iso8583verdict"), "no match");
  EXPECT_EQ(Text("iso8583mac").size(), 16u);
  EXPECT_NE(Text("iso8583mac"), mac);
  EXPECT_FALSE(Text("iso8583macdata").empty());
}

struct Refusal {
  const char* name;
  const char* button;
  const char* message;  // as hex
  const char* key;
  const char* algorithm;
  const char* cipher;
  const char* expected;
};

// 0200 with field 2 (87ascii, hex bitmap): no MAC field.
constexpr char kNoMac[] =
    "30323030"
    "34303030303030303030303030303030"
    "3034"
    "31323334";

const Refusal kRefusals[] = {
    {"empty message", "ButtonIso8583Decode", "", "", "", "", nullptr},
    {"not hex", "ButtonIso8583Decode", "3032303G", "", "", "", nullptr},
    {"field cut short", "ButtonIso8583Decode",
     "30323030"
     "34303030303030303030303030303030"
     "3034"
     "313233",
     "", "", "", nullptr},
    {"retail key too short", "ButtonIso8583Mac", kNoMac, "0123456789ABCDEF", "retail MAC", "3DES",
     "The key has 8 bytes; the retail MAC takes 16 (K then K')."},
    {"empty key", "ButtonIso8583Mac", kNoMac, "", "retail MAC", "3DES",
     "The key is empty; type the MAC key in hex."},
    {"CMAC with DES", "ButtonIso8583Mac", kNoMac, "0123456789ABCDEF", "CMAC", "DES",
     "CMAC is offered with AES and 3DES; choose one of them instead of DES."},
    {"AES MAC is wider than the field, AES key of 15 bytes", "ButtonIso8583Mac", kNoMac,
     "000102030405060708090A0B0C0D0E", "CBC-MAC", "AES",
     "The key has 15 bytes; AES takes 16, 24 or 32."},
    {"verify without a MAC", "ButtonIso8583VerifyMac", kNoMac, "0123456789ABCDEFFEDCBA9876543210",
     "retail MAC", "3DES", "The message carries no MAC: field 64 is not in it."},
};

class Iso8583RefusalTest : public Iso8583PageTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Iso8583RefusalTest, SaysWhyAndShowsNothing) {
  const Refusal& r = GetParam();
  // Something written before, so that the refusal is seen to empty it.
  Choose("iso8583format", "text");
  Encode("0210", "39 05");
  Choose("iso8583format", "hex");
  Type("iso8583message", kNoMac);
  Click("ButtonIso8583Decode");
  Type("iso8583key", r.key);
  if (*r.algorithm) Choose("iso8583algorithm", r.algorithm);
  if (*r.cipher) Choose("iso8583cipher", r.cipher);
  Type("iso8583message", r.message);
  TakeMessages();
  Click(r.button);
  const std::string said = OnlyMessage();
  ASSERT_EQ(LastKinds().size(), 1u);
  EXPECT_EQ(LastKinds()[0], vcl::RecordedMessage::kError);
  if (r.expected) {
    EXPECT_EQ(said, r.expected);
  }
  EXPECT_EQ(said.find('\n'), std::string::npos);
  ExpectWrittenEmpty({"iso8583decoded", "iso8583bitmap", "iso8583mac", "iso8583macdata",
                      "iso8583messagewithmac", "iso8583verdict"});
}

INSTANTIATE_TEST_SUITE_P(Iso8583Page, Iso8583RefusalTest, ::testing::ValuesIn(kRefusals),
                         CaseName<Refusal>);

TEST_F(Iso8583PageTest, EncodeRefusalsAndTextThatCannotShowTheMessage) {
  Choose("iso8583format", "text");
  Encode("0200", "1 00");
  EXPECT_FALSE(OnlyMessage().empty());
  EXPECT_EQ(Text("iso8583message"), "");
  Choose("iso8583spec", "1987 ASCII, binary bitmap");
  Encode("0210", "39 05");  // the binary bitmap is not text
  EXPECT_EQ(OnlyMessage().rfind("The message has byte ", 0), 0u);
  EXPECT_EQ(Text("iso8583message"), "");
  EXPECT_EQ(Text("iso8583decoded"), "");
}

TEST_F(Iso8583PageTest, UnreadableSpecFileIsNamed) {
  Type("iso8583specfile", "/nonexistent/dir/spec.json");
  Decode("0210000000000200000005");
  EXPECT_NE(OnlyMessage().find("/nonexistent/dir/spec.json"), std::string::npos);
  EXPECT_EQ(Text("iso8583decoded"), "");
}

}  // namespace
}  // namespace tobri
