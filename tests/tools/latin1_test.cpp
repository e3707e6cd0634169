// Latin-1 to and from UTF-8: characters beyond Latin-1 become '?', bytes that are not UTF-8 come
// through as Latin-1 characters of their own number.
#include "tools/latin1.h"

#include <gtest/gtest.h>

#include <string>

namespace tobri {
namespace {

struct Utf8ToLatin1Case {
  std::string utf8;
  std::string latin1;
};

const Utf8ToLatin1Case kUtf8ToLatin1Cases[] = {
    {"", ""},
    {"plain ASCII\r\n", "plain ASCII\r\n"},
    {"caf\xC3\xA9 \xC2\xA0\xC3\xBF", "caf\xE9 \xA0\xFF"},  // U+00E9, U+00A0, U+00FF
    {"\xC4\x80", "?"},                                     // U+0100, the first beyond Latin-1
    {"\xE2\x82\xAC 5", "? 5"},                             // the euro sign
    {"\xF0\x9F\x98\x80", "?"},                             // U+1F600
    {"\xED\xA0\x80", "?"},                                 // a surrogate: one unit, no character
    {"\xF4\x90\x80\x80\xF5\x80\x80\x80", "??"},            // above U+10FFFF
    {"caf\xE9", "caf\xE9"},                                // Latin-1 already
    {"\xFF\xFE", "\xFF\xFE"},
    {"\xC0\xAF", "\xC0\xAF"},          // an overlong '/' is two Latin-1 characters
    {"\xE0\x80\xAF", "\xE0\x80\xAF"},  // and so is every overlong form
    {"\xC3"
     "a",
     "\xC3"
     "a"},                                             // a sequence broken by the next character
    {"x\xE2\x82", "x\xE2\x82"},                        // or cut short at the end
    {"\xE2\xE2\x82\xAC", "\xE2?"},                     // a broken sequence, then a whole one
    {"\xF8\x88\x80\x80\x80", "\xF8\x88\x80\x80\x80"},  // RFC 2279's five-byte forms
};

TEST(Latin1, FromUtf8) {
  for (const Utf8ToLatin1Case& c : kUtf8ToLatin1Cases)
    EXPECT_EQ(Utf8ToLatin1(c.utf8), c.latin1) << ::testing::PrintToString(c.utf8);
}

TEST(Latin1, ToUtf8) {
  const std::pair<std::string, std::string> kCases[] = {
      {"", ""},
      {"plain\r\n", "plain\r\n"},
      {"caf\xE9 \xA0\xFF", "caf\xC3\xA9 \xC2\xA0\xC3\xBF"},
      {"\x80\xBF\xC0", "\xC2\x80\xC2\xBF\xC3\x80"},
  };
  for (const auto& [latin1, utf8] : kCases)
    EXPECT_EQ(Latin1ToUtf8(latin1), utf8) << ::testing::PrintToString(latin1);
}

// Every Latin-1 character, NUL included, goes to UTF-8 and back unchanged.
TEST(Latin1, EveryCharacterRoundTrips) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  EXPECT_EQ(Utf8ToLatin1(Latin1ToUtf8(all)), all);
}

}  // namespace
}  // namespace tobri
