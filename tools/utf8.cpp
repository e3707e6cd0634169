// RFC 3629, section 4: the well-formed byte sequences, by their first byte.
#include "tools/utf8.h"

namespace tobri {

namespace {

// The range the second byte must fall in after a lead byte; later bytes are 80..BF.
struct LeadRule {
  uint8_t first_low, first_high;
  int length;
  uint8_t second_low, second_high;
};

// clang-format off
static const LeadRule kLeadRules[] = {
    {0x00, 0x7F, 1, 0x00, 0x00},
    {0xC2, 0xDF, 2, 0x80, 0xBF},
    {0xE0, 0xE0, 3, 0xA0, 0xBF},  // no overlong three-byte forms
    {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F},  // no surrogates
    {0xEE, 0xEF, 3, 0x80, 0xBF},
    {0xF0, 0xF0, 4, 0x90, 0xBF},  // no overlong four-byte forms
    {0xF1, 0xF3, 4, 0x80, 0xBF},
    {0xF4, 0xF4, 4, 0x80, 0x8F},  // nothing above U+10FFFF
};
// clang-format on

const LeadRule* RuleFor(uint8_t lead) {
  for (const LeadRule& rule : kLeadRules)
    if (lead >= rule.first_low && lead <= rule.first_high) return &rule;
  return nullptr;
}

}  // namespace

size_t FindInvalidUtf8(const uint8_t* bytes, size_t length) {
  size_t i = 0;
  while (i < length) {
    if (bytes[i] < 0x80) {
      ++i;
      continue;
    }
    const LeadRule* rule = RuleFor(bytes[i]);
    if (rule == nullptr) return i;
    const size_t n = static_cast<size_t>(rule->length);
    for (size_t k = 1; k < n; ++k) {
      if (i + k >= length) return i;
      const uint8_t low = k == 1 ? rule->second_low : uint8_t{0x80};
      const uint8_t high = k == 1 ? rule->second_high : uint8_t{0xBF};
      if (bytes[i + k] < low || bytes[i + k] > high) return i;
    }
    i += n;
  }
  return kValidUtf8;
}

size_t FinishedUtf8Length(const uint8_t* bytes, size_t length) {
  for (size_t back = 1; back <= 3 && back <= length; ++back) {
    const uint8_t byte = bytes[length - back];
    if (byte >= 0x80 && byte <= 0xBF) continue;
    // A lead byte without a rule is wrong already: left in, for the check to find.
    const LeadRule* rule = RuleFor(byte);
    return rule != nullptr && static_cast<size_t>(rule->length) > back ? length - back : length;
  }
  return length;
}

}  // namespace tobri
