// Mastercard CVC3: the track 1 and track 2 cases of tests/vectors/payments/translation_cvc3.json,
// with the ICC key derived and typed, the track template's rules, five digits for every value,
// and each refusal.
#include "payments/cvc3.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/hex.h"
#include "tests/support/vectors.h"

namespace tobri::testing {
namespace {

// Parses the vector file on every call and returns the cases of the first group whose name starts
// with the CVC3 prefix. rfind from position 0 can only match at the start, so this is a prefix
// test. If no group matches, it throws, so the calling test fails instead of silently looping over
// zero cases.
std::vector<nlohmann::json> Cvc3Cases() {
  const nlohmann::json file = LoadVectorFile("payments/translation_cvc3.json");
  for (const auto& group : file.at("groups")) {
    if (group.at("name").get<std::string>().rfind("Mastercard CVC3", 0) == 0) {
      return group.at("cases");
    }
  }
  throw std::runtime_error("no CVC3 group");
}

// Keeps the decoded vector values as members next to the Cvc3Input built from them, so each test
// can copy the input or overwrite single fields.
struct Cvc3Case {
  // The members in the initialiser list are set before the body runs, so `input` is filled from
  // values that are already decoded. `track` goes straight from the JSON into the input and has no
  // member of its own.
  explicit Cvc3Case(const nlohmann::json& in)
      : imk(HexToBytes(in.at("imk"))),
        pan(in.at("pan")),
        psn(in.at("psn")),
        track_data(in.at("track_data")),
        atc(HexToBytes(in.at("atc"))),
        un(HexToBytes(in.at("un"))) {
    input.imk = imk;
    input.pan = pan;
    input.psn = psn;
    input.track = in.at("track");
    input.track_data = track_data;
    input.atc = atc;
    input.un = un;
  }
  Bytes imk;
  std::string pan, psn, track_data;
  Bytes atc, un;
  Cvc3Input input;
};

// Runs one computation and compares every published intermediate: the ICC key, the IV, the 2-byte
// binary value and the digits. ASSERT_FALSE returns only from this helper, so a refused case
// prints its description and the caller's loop goes on to the next case. A refusal converts to
// false when there is none.
void ExpectCase(const nlohmann::json& expected, const Cvc3Input& input) {
  Cvc3Result r;
  const Cvc3Refusal refusal = ComputeCvc3(input, r);
  ASSERT_FALSE(refusal) << DescribeCvc3Refusal(refusal);
  // The ICC key is compared through its pointer and size, the other results through their
  // containers. All are compared as hex against the file's strings.
  EXPECT_EQ(BytesToHex(r.icc_key.data(), r.icc_key.size()), expected.at("icc_key"));
  EXPECT_EQ(BytesToHex(r.ivcvc3), expected.at("ivcvc3"));
  EXPECT_EQ(BytesToHex(r.cvc3_binary), expected.at("cvc3_binary"));
  EXPECT_EQ(r.cvc3, expected.at("cvc3"));
}

// Each published case is run with the ICC key derived from the IMK, PAN and PSN in its inputs.
TEST(Cvc3, PublishedCasesWithTheKeyDerived) {
  for (const auto& c : Cvc3Cases()) {
    SCOPED_TRACE(c.at("name").get<std::string>());
    const Cvc3Case in(c.at("inputs"));
    ExpectCase(c.at("expected"), in.input);
  }
}

// A typed ICC key is used as it stands: the IMK, PAN and PSN are not read.
TEST(Cvc3, PublishedCasesWithTheKeyTyped) {
  for (const auto& c : Cvc3Cases()) {
    SCOPED_TRACE(c.at("name").get<std::string>());
    // Not const, because the input's key fields are overwritten below.
    Cvc3Case in(c.at("inputs"));
    const Bytes key = HexToBytes(c.at("expected").at("icc_key"));
    in.input.icc_key = key;
    // The IMK is emptied, the PAN blanked and the PSN set to a non-digit. The vector's expected
    // key, IV and CVC3 can then come out right only through the typed key.
    in.input.imk = {};
    in.input.pan = "";
    in.input.psn = "x";
    ExpectCase(c.at("expected"), in.input);
  }
}

struct TemplateCase {
  int track;
  std::string data;
  std::string expected;
};

// The template is the byte string the track data becomes. Track 2 is packed as nibbles, with '='
// turned into D, lower case raised, and F padding only when the digit count is odd. Track 1
// becomes one ASCII byte per character.
TEST(Cvc3, TrackTemplates) {
  const TemplateCase cases[] = {
      // An odd count of digits gets one F; a typed F at the end of an even count is kept.
      {2, "5123456789012345D35121010000000000000", "5123456789012345D35121010000000000000F"},
      {2, "5123456789012345D35121010000000000000F", "5123456789012345D35121010000000000000F"},
      {2, "5123456789012345=3512101000000000000", "5123456789012345D3512101000000000000"},
      {2, "5123456789012345d351210100000000000f", "5123456789012345D351210100000000000F"},
      // Track 1: every character, spaces too, as ASCII.
      {1, "B51^A B/C^35", "4235315E4120422F435E3335"},
  };
  for (const TemplateCase& c : cases) {
    SCOPED_TRACE(c.data);
    std::vector<uint8_t> track_template;
    // A false return from Cvc3TrackTemplate means the data was accepted.
    ASSERT_FALSE(Cvc3TrackTemplate(c.track, c.data, track_template));
    // For the track 1 row, 'B' becomes 42, '^' becomes 5E, and the space becomes 20, kept in place
    // rather than dropped.
    EXPECT_EQ(BytesToHex(track_template), c.expected);
  }
}

// The CVC3 is the 2-byte value in 5 digits, leading zeros kept, over many ATCs.
TEST(Cvc3, FiveDigitsOfTheBinaryValue) {
  // The first published case supplies the key and track; only the ATC varies.
  const Cvc3Case in(Cvc3Cases().at(0).at("inputs"));
  bool saw_leading_zero = false;
  for (unsigned atc = 0; atc < 512; ++atc) {
    // The ATC is written big-endian in two bytes. For example, 300 becomes 01 2C.
    const Bytes atc_bytes = {static_cast<uint8_t>(atc >> 8), static_cast<uint8_t>(atc)};
    Cvc3Input input = in.input;
    input.atc = atc_bytes;
    Cvc3Result r;
    ASSERT_FALSE(ComputeCvc3(input, r));
    char digits[8];
    // The binary value is read big-endian and printed zero-padded to five digits. For example,
    // 0x0123 = 291 gives "00291", and the largest value 65535 still fits in five digits. The
    // 8-byte buffer holds the five digits and the terminator.
    std::snprintf(digits, sizeof digits, "%05u", r.cvc3_binary[0] << 8 | r.cvc3_binary[1]);
    EXPECT_EQ(r.cvc3, digits);
    // At least one of the 512 results must fall below 10000, so the padding is actually exercised
    // rather than assumed.
    saw_leading_zero = saw_leading_zero || r.cvc3[0] == '0';
  }
  EXPECT_TRUE(saw_leading_zero);
}

// One refusal row. Each row supplies either a typed ICC key or an IMK, the other left empty, plus
// the exact sentence DescribeCvc3Refusal must give.
struct RefusalCase {
  const char* name;
  int track;
  std::string track_data;
  std::string atc_hex;
  std::string un_hex;
  std::string icc_key_hex;
  std::string imk_hex;
  std::string sentence;
};

TEST(Cvc3, Refusals) {
  const std::string t2 = "5123456789012345D35121010000000000000F";
  const std::string imk = "01234567899876543210012345678998";
  const RefusalCase cases[] = {
      {"ATC of 3 bytes", 2, t2, "00005E", "00000899", "", imk,
       "The ATC must be 2 bytes (4 hex digits); 3 were given."},
      {"UN of 2 bytes", 2, t2, "005E", "0899", "", imk,
       "The unpredictable number must be 4 bytes (8 hex digits); 2 were given."},
      {"track 3", 3, t2, "005E", "00000899", "", imk, "The track is 1 or 2."},
      {"no track data", 2, "", "005E", "00000899", "", imk,
       "The track data is empty: type the track as personalised, without sentinels."},
      {"a letter in track 2", 2, "5123A56789012345D3512", "005E", "00000899", "", imk,
       "Character 5 of the track 2 data is 'A'; track 2 holds digits, one separator D (or =) and "
       "a final pad F."},
      {"F before the end of track 2", 2, "51234F6789012345D3512", "005E", "00000899", "", imk,
       "Character 6 of the track 2 data is 'F'; track 2 holds digits, one separator D (or =) and "
       "a final pad F."},
      {"two separators", 2, "5123456789012345D3512D1", "005E", "00000899", "", imk,
       "Track 2 data has one separator D (or =) between the PAN and the expiry date; 2 were "
       "found."},
      {"no separator", 2, "51234567890123453512", "005E", "00000899", "", imk,
       "Track 2 data has one separator D (or =) between the PAN and the expiry date; 0 were "
       "found."},
      {"a control character in track 1", 1, "B5123\t^X", "005E", "00000899", "", imk,
       "Character 6 of the track 1 data is byte 09; track 1 holds printable ASCII characters "
       "only."},
      {"typed key of 8 bytes", 2, t2, "005E", "00000899", "0123456789ABCDEF", "",
       "The ICC key must be 16 bytes (32 hex digits): a double-length triple-DES key; 8 were "
       "given."},
      {"IMK of 8 bytes", 2, t2, "005E", "00000899", "", "0123456789ABCDEF",
       "The issuer master key must be 16 bytes (32 hex digits): a double-length triple-DES key."},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The hex strings are decoded per row, and the lengths are whatever the row chose. Those
    // lengths, not the contents, are what each refusal checks.
    const Bytes atc = HexToBytes(c.atc_hex), un = HexToBytes(c.un_hex);
    const Bytes key = HexToBytes(c.icc_key_hex), imk_bytes = HexToBytes(c.imk_hex);
    Cvc3Input input;
    input.icc_key = key;
    input.imk = imk_bytes;
    input.pan = "5123456789012345";
    input.psn = "00";
    input.track = c.track;
    input.track_data = c.track_data;
    input.atc = atc;
    input.un = un;
    Cvc3Result r;
    // A sentinel value: the final check shows that a refused computation leaves the caller's
    // result as it was.
    r.cvc3 = "kept";
    const Cvc3Refusal refusal = ComputeCvc3(input, r);
    // The refusal converts to true when there is one.
    EXPECT_TRUE(refusal);
    EXPECT_EQ(DescribeCvc3Refusal(refusal), c.sentence);
    EXPECT_EQ(r.cvc3, "kept");
  }
}

}  // namespace
}  // namespace tobri::testing
