// The Hash page: the FIPS 180-4, FIPS 202 and RFC 1321 examples of vectors/hashes.json through
// the page, the same bytes as hex, text and Base64, and the refusals that leave the fields alone.
#include <string>

#include "tests/app/page_fixture.h"
#include "tests/support/hex.h"
#include "tests/support/vectors.h"

namespace tobri {
namespace {

class HashPageTest : public PageTest {
 protected:
  std::string Hash(const std::string& algorithm, const std::string& format,
                   const std::string& data) {
    form_.Controls().Get<vcl::TComboBox>("hashalgorithm").SetText(algorithm);
    form_.Controls().Get<vcl::TComboBox>("hashformat").SetText(format);
    Type("hashdata", data);
    Type("hashresult", "previous");
    Click("ButtonHash");
    return Text("hashresult");
  }
};

// A case's message as hex: given, or a text or hex run repeated.
std::string MessageHex(const nlohmann::json& c) {
  if (c.contains("message_hex")) return c["message_hex"].get<std::string>();
  const nlohmann::json& repeat = c["message_repeat"];
  std::string unit;
  if (repeat.contains("hex")) {
    unit = repeat["hex"].get<std::string>();
  } else {
    const std::string text = repeat["text"].get<std::string>();
    unit = testing::BytesToHex(testing::Bytes(text.begin(), text.end()));
  }
  std::string hex;
  for (int i = 0; i < repeat["count"].get<int>(); ++i) hex += unit;
  return hex;
}

TEST_F(HashPageTest, PublishedExamples) {
  const nlohmann::json vectors = testing::LoadVectorFile("hashes.json");
  int checked = 0;
  for (const nlohmann::json& group : vectors["groups"]) {
    const std::string algorithm = group["algorithm"].get<std::string>();
    for (const nlohmann::json& c : group["cases"]) {
      SCOPED_TRACE(algorithm + ": " + c["label"].get<std::string>());
      std::string expected = c["digest"].get<std::string>();
      for (char& ch : expected)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      EXPECT_EQ(Hash(algorithm, "hex", MessageHex(c)), expected);
      EXPECT_TRUE(TakeMessages().empty());
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

TEST_F(HashPageTest, HexTextAndBase64AreTheSameBytes) {
  // SHA-256 of "abc", FIPS 180-4 example.
  const std::string abc = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
  EXPECT_EQ(Hash("SHA-256", "hex", "61 62 63"), abc);
  EXPECT_EQ(Hash("SHA-256", "text", "abc"), abc);
  EXPECT_EQ(Hash("SHA-256", "Base64", "YWJj"), abc);
  // A memo's CR LF is read as one LF.
  EXPECT_EQ(Hash("MD5", "text", "a\r\nb"), Hash("MD5", "hex", "610A62"));
}

TEST_F(HashPageTest, StartsOnSha256OfHex) {
  EXPECT_EQ(Text("hashalgorithm"), "SHA-256");
  EXPECT_EQ(Text("hashformat"), "hex");
  // The empty message is a message: SHA-256 of nothing.
  Click("ButtonHash");
  EXPECT_EQ(Text("hashresult"), "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855");
}

struct RefusalCase {
  const char* format;
  std::string data;
  const char* message;
};

TEST_F(HashPageTest, RefusalsEmptyTheDigestAndKeepTheData) {
  const RefusalCase cases[] = {
      {"hex", "12 3", "Data has 3 hex digits; whole bytes need an even number."},
      {"hex", "abc?", "Data: '?' at position 4 is not a hex digit."},
      {"Base64", "YW=j",
       "Data: the padding '=' at position 3 comes before the end of the Base64 "
       "text."},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(Hash("SHA-1", c.format, c.data), "");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{c.message});
    EXPECT_EQ(Text("hashdata"), c.data);
  }
}

TEST_F(HashPageTest, RefusesMoreThan64MiB) {
  const std::string data((size_t{64} << 20) + 1, 'a');
  EXPECT_EQ(Hash("SHA-1", "text", data), "");
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Data has 67108865 bytes; the page hashes at "
                                                     "most 64 MiB (67108864 bytes)."});
}

}  // namespace
}  // namespace tobri
