// Base64 against the RFC 4648 section 10 vectors and its refusals; the UTF-8 reader and check
// against the RFC 3629 boundaries, whole and in pieces.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/cuts.h"
#include "tools/base64.h"
#include "tools/utf8.h"

namespace tobri {
namespace {

std::vector<uint8_t> Bytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

// RFC 4648, section 10.
const std::pair<const char*, const char*> kRfc4648[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(Base64, Rfc4648VectorsBothWays) {
  for (const auto& [plain, encoded] : kRfc4648) {
    const std::vector<uint8_t> bytes = Bytes(plain);
    EXPECT_EQ(EncodeBase64(bytes.data(), bytes.size()), encoded) << plain;
    const Base64Decoded decoded = DecodeBase64(encoded);
    EXPECT_EQ(decoded.status, Base64Decoded::kOk) << encoded;
    EXPECT_EQ(decoded.bytes, bytes) << encoded;
  }
}

TEST(Base64, EveryByteValueRoundTrips) {
  std::vector<uint8_t> bytes;
  for (int length = 0; length < 300; ++length) {
    const std::string text = EncodeBase64(bytes.data(), bytes.size());
    EXPECT_EQ(DecodeBase64(text).bytes, bytes) << length;
    bytes.push_back(static_cast<uint8_t>(length * 37 + 11));
  }
}

struct DecodeCase {
  const char* text;
  Base64Decoded::Status status;
  size_t position;  // of the refused character
  const char* bytes;
};

const DecodeCase kDecodeCases[] = {
    {"Zm9v\r\nYmFy", Base64Decoded::kOk, 0, "foobar"},  // line-wrapped, as mail carries it
    {" Zm 9v ", Base64Decoded::kOk, 0, "foo"},
    {"Zm8", Base64Decoded::kOk, 0, "fo"},  // padding left off
    {"Zg", Base64Decoded::kOk, 0, "f"},
    {"Zm9v*", Base64Decoded::kBadCharacter, 4, ""},
    {"Zm-v", Base64Decoded::kBadCharacter, 2, ""},  // the URL-safe alphabet is another format
    {"Zg==Zg==", Base64Decoded::kBadCharacter, 4, ""},
    {"Z===", Base64Decoded::kEarlyPadding, 1, ""},
    {"=Zg=", Base64Decoded::kEarlyPadding, 0, ""},
    {"Zm=9", Base64Decoded::kEarlyPadding, 2, ""},
    {"Zm9v=", Base64Decoded::kEarlyPadding, 4, ""},
    {"Zm9vY", Base64Decoded::kIncomplete, 0, ""},
};

TEST(Base64, DecodingRefusesWhatIsNotBase64) {
  for (const DecodeCase& c : kDecodeCases) {
    const Base64Decoded decoded = DecodeBase64(c.text);
    EXPECT_EQ(decoded.status, c.status) << c.text;
    if (c.status == Base64Decoded::kOk) {
      EXPECT_EQ(decoded.bytes, Bytes(c.bytes)) << c.text;
    } else if (c.status != Base64Decoded::kIncomplete) {
      EXPECT_EQ(decoded.position, c.position) << c.text;
    }
  }
}

// A text read a buffer at a time breaks anywhere: between the two pieces of every cut, and in
// pieces of one character, the decoder gives what the whole text gives.
Base64Decoded DecodeInPieces(const std::string& text, const std::vector<size_t>& cuts) {
  Base64Decoded out;
  Base64Decoder decoder;
  size_t from = 0;
  for (size_t cut : cuts) {
    out.status = decoder.Feed(std::string_view(text).substr(from, cut - from), out.bytes);
    from = cut;
  }
  out.status = decoder.Feed(std::string_view(text).substr(from), out.bytes);
  if (out.status == Base64Decoded::kOk) out.status = decoder.Finish(out.bytes);
  out.position = decoder.position();
  return out;
}

TEST(Base64, PiecesDecodeAsTheWholeText) {
  std::vector<std::string> texts = {"Zm9vYmFyYmF6\r\ncXV4", "Zg=\r\n=", "Zg==\n", "Zm9vYg"};
  for (const DecodeCase& c : kDecodeCases) texts.emplace_back(c.text);
  for (const std::string& text : texts) {
    const Base64Decoded whole = DecodeBase64(text);
    for (const std::vector<size_t>& cuts : ::testing::WaysToCut(text.size())) {
      const Base64Decoded pieces = DecodeInPieces(text, cuts);
      const std::string where = text + " cut at " + ::testing::PrintToString(cuts);
      ASSERT_EQ(pieces.status, whole.status) << where;
      if (whole.status == Base64Decoded::kOk) {
        EXPECT_EQ(pieces.bytes, whole.bytes) << where;
      } else if (whole.status != Base64Decoded::kIncomplete) {
        EXPECT_EQ(pieces.position, whole.position) << where;
      }
    }
  }
}

struct Utf8Case {
  std::vector<uint8_t> bytes;
  size_t first_bad;
};

const Utf8Case kUtf8Cases[] = {
    {{}, kValidUtf8},
    {{'a', 'b'}, kValidUtf8},
    {{0xC3, 0xA9}, kValidUtf8},              // é
    {{0xE2, 0x82, 0xAC}, kValidUtf8},        // €
    {{0xF0, 0x9F, 0x98, 0x80}, kValidUtf8},  // U+1F600
    {{0xF4, 0x8F, 0xBF, 0xBF}, kValidUtf8},  // U+10FFFF, the last code point
    {{0xED, 0x9F, 0xBF}, kValidUtf8},        // U+D7FF, just below the surrogates
    {{'a', 0x80}, 1},                        // a lone continuation byte
    {{0xC0, 0xAF}, 0},                       // overlong '/'
    {{0xE0, 0x80, 0xAF}, 0},                 // overlong, three bytes
    {{0xED, 0xA0, 0x80}, 0},                 // U+D800, a surrogate
    {{0xF4, 0x90, 0x80, 0x80}, 0},           // above U+10FFFF
    {{0xF5, 0x80, 0x80, 0x80}, 0},
    {{'x', 0xE2, 0x82}, 1},  // cut short at the end
    {{0xC3, 'a'}, 0},
    {{0xFF}, 0},
};

TEST(Utf8, FindsTheFirstByteOfABadSequence) {
  for (const Utf8Case& c : kUtf8Cases)
    EXPECT_EQ(FindInvalidUtf8(c.bytes.data(), c.bytes.size()), c.first_bad)
        << "case of " << c.bytes.size() << " bytes, first " << (c.bytes.empty() ? 0 : c.bytes[0]);
}

// Every step of a text, read in pieces cut at the given places, then finished.
std::vector<Utf8Step> StepsInPieces(const std::vector<uint8_t>& bytes,
                                    const std::vector<size_t>& cuts) {
  std::vector<Utf8Step> steps;
  auto take = [&steps](const Utf8Step& step) { steps.push_back(step); };
  Utf8Reader reader;
  size_t from = 0;
  for (size_t cut : cuts) {
    reader.Feed(bytes.data() + from, cut - from, take);
    from = cut;
  }
  reader.Feed(bytes.data() + from, bytes.size() - from, take);
  reader.Finish(take);
  return steps;
}

// A step as the tables write it: C+code point, N+number (no character), B+byte, each with its
// offset.
std::string StepText(const Utf8Step& step) {
  static const char kKinds[] = {'C', 'N', 'B'};
  char text[32];
  std::snprintf(text, sizeof text, "%c%X@%zu", kKinds[step.kind], step.value, step.offset);
  return text;
}

std::vector<std::string> StepTexts(const std::vector<Utf8Step>& steps) {
  std::vector<std::string> texts;
  for (const Utf8Step& step : steps) texts.push_back(StepText(step));
  return texts;
}

struct Utf8StepsCase {
  std::vector<uint8_t> bytes;
  std::vector<std::string> steps;
};

// RFC 3629's boundaries, the forms RFC 2279 allowed and RFC 3629 took out (one unit each), and
// the faults that make a byte a bad one (each byte of a broken sequence read on its own).
const Utf8StepsCase kUtf8StepsCases[] = {
    {{}, {}},
    {{'a', 0x7F}, {"C61@0", "C7F@1"}},
    {{0xC2, 0x80, 0xDF, 0xBF}, {"C80@0", "C7FF@2"}},
    {{0xE0, 0xA0, 0x80, 0xEF, 0xBF, 0xBF}, {"C800@0", "CFFFF@3"}},
    {{0xED, 0x9F, 0xBF, 0xEE, 0x80, 0x80}, {"CD7FF@0", "CE000@3"}},
    {{0xF0, 0x90, 0x80, 0x80, 0xF4, 0x8F, 0xBF, 0xBF}, {"C10000@0", "C10FFFF@4"}},
    {{0xED, 0xA0, 0x80, 0xED, 0xBF, 0xBF}, {"ND800@0", "NDFFF@3"}},
    {{0xF4, 0x90, 0x80, 0x80, 0xF7, 0xBF, 0xBF, 0xBF}, {"N110000@0", "N1FFFFF@4"}},
    {{0x80, 0xBF}, {"B80@0", "BBF@1"}},                                // continuations alone
    {{0xC0, 0xAF, 0xC1, 0xBF}, {"BC0@0", "BAF@1", "BC1@2", "BBF@3"}},  // overlong two-byte
    {{0xE0, 0x9F, 0xBF}, {"BE0@0", "B9F@1", "BBF@2"}},                 // overlong three-byte
    {{0xF0, 0x8F, 0xBF, 0xBF}, {"BF0@0", "B8F@1", "BBF@2", "BBF@3"}},  // overlong four-byte
    {{0xF8, 0x88, 0x80, 0x80, 0x80}, {"BF8@0", "B88@1", "B80@2", "B80@3", "B80@4"}},
    {{0xFF, 0xFE}, {"BFF@0", "BFE@1"}},
    {{0xC3, 'a'}, {"BC3@0", "C61@1"}},
    {{0xE2, 0x82, 'a', 0xE2, 0x82, 0xAC}, {"BE2@0", "B82@1", "C61@2", "C20AC@3"}},
    {{0xE2, 0xE2, 0x82, 0xAC}, {"BE2@0", "C20AC@1"}},  // a new sequence breaks the last one
    {{'x', 0xE2, 0x82}, {"C78@0", "BE2@1", "B82@2"}},  // cut short at the end
    {{0xF0, 0x9F, 0x98}, {"BF0@0", "B9F@1", "B98@2"}},
    {{0xED, 0xA0}, {"BED@0", "BA0@1"}},
};

// Read whole, in two pieces at every cut and a byte at a time, a text gives the same steps.
TEST(Utf8, ReaderGivesEachStepOnceWhereverThePiecesBreak) {
  for (const Utf8StepsCase& c : kUtf8StepsCases) {
    for (const std::vector<size_t>& cuts : ::testing::WaysToCut(c.bytes.size())) {
      EXPECT_EQ(StepTexts(StepsInPieces(c.bytes, cuts)), c.steps)
          << ::testing::PrintToString(c.bytes) << " cut at " << ::testing::PrintToString(cuts);
    }
  }
}

// A piece is decided up to a last sequence that the next piece may finish; a sequence that is
// wrong already is decided at once.
TEST(Utf8, ReaderKeepsOnlyAnUnfinishedLastSequence) {
  const std::pair<std::vector<uint8_t>, size_t> kCases[] = {
      {{}, 0},
      {{'a', 'b'}, 2},
      {{'a', 0xC3}, 1},
      {{'a', 0xC3, 0xA9}, 3},
      {{'a', 0xE2, 0x82}, 1},
      {{0xF0, 0x9F, 0x98}, 0},
      {{0xF0, 0x9F, 0x98, 0x80}, 4},
      {{'a', 0x80, 0x80, 0x80}, 4},  // no first byte: bad bytes
      {{0xE2, 'a'}, 2},              // broken by the 'a'
      {{'a', 0xFF}, 2},              // no sequence starts with FF
      {{0xE0, 0x80}, 2},             // overlong already
  };
  for (const auto& [bytes, decided] : kCases) {
    Utf8Reader reader;
    size_t steps = 0;
    reader.Feed(bytes.data(), bytes.size(),
                [&steps](const Utf8Step& step) { steps += step.length; });
    EXPECT_EQ(steps, decided) << ::testing::PrintToString(bytes);
    EXPECT_EQ(reader.kept(), bytes.size() - decided) << ::testing::PrintToString(bytes);
  }
}

}  // namespace
}  // namespace tobri
