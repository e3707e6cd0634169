// RFC 3629, section 4: the well-formed byte sequences, by their first byte; beside them the
// sequences of RFC 2279's UTF-8 of up to four bytes that RFC 3629 took out.
#include "tools/utf8.h"

namespace tobri {

namespace {

// The range the second byte must fall in after a first byte; later bytes are 80..BF.
struct LeadRule {
  uint8_t first_low, first_high;
  uint8_t length;
  uint8_t second_low, second_high;
  Utf8Step::Kind kind;
};

constexpr auto kCharacter = Utf8Step::kCharacter;
constexpr auto kNoCharacter = Utf8Step::kNoCharacter;

// C0 and C1 could start only overlong two-byte forms, and F8 to FF only forms of five bytes or
// more: no rule takes them.
// clang-format off
static const LeadRule kLeadRules[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF, kCharacter},
    {0xE0, 0xE0, 3, 0xA0, 0xBF, kCharacter},    // no overlong three-byte forms
    {0xE1, 0xEC, 3, 0x80, 0xBF, kCharacter},
    {0xED, 0xED, 3, 0x80, 0x9F, kCharacter},
    {0xED, 0xED, 3, 0xA0, 0xBF, kNoCharacter},  // the surrogates D800..DFFF
    {0xEE, 0xEF, 3, 0x80, 0xBF, kCharacter},
    {0xF0, 0xF0, 4, 0x90, 0xBF, kCharacter},    // no overlong four-byte forms
    {0xF1, 0xF3, 4, 0x80, 0xBF, kCharacter},
    {0xF4, 0xF4, 4, 0x80, 0x8F, kCharacter},
    {0xF4, 0xF4, 4, 0x90, 0xBF, kNoCharacter},  // 110000..13FFFF, above Unicode
    {0xF5, 0xF7, 4, 0x80, 0xBF, kNoCharacter},  // 140000..1FFFFF
};
// clang-format on

// The rule for a first byte and the byte after it; any rule for the first byte when second is
// negative (not there yet).
const LeadRule* RuleFor(uint8_t first, int second) {
  for (const LeadRule& rule : kLeadRules)
    if (first >= rule.first_low && first <= rule.first_high &&
        (second < 0 || (second >= rule.second_low && second <= rule.second_high)))
      return &rule;
  return nullptr;
}

bool IsContinuation(uint8_t byte) {
  return byte >= 0x80 && byte <= 0xBF;
}

}  // namespace

bool DecodeUtf8Step(const uint8_t* bytes, size_t length, bool at_end, Utf8Step& step) {
  const uint8_t first = bytes[0];
  step = {Utf8Step::kBadByte, 1, first, first, 0};
  if (first < 0x80) {
    step.kind = Utf8Step::kCharacter;
    return true;
  }
  const LeadRule* rule = RuleFor(first, length > 1 ? bytes[1] : -1);
  if (rule == nullptr) return true;
  uint32_t value = first & (0x7Fu >> rule->length);  // the bits after the length's marker
  for (size_t k = 1; k < rule->length; ++k) {
    if (k == length) return at_end;
    if (!IsContinuation(bytes[k])) return true;
    value = value << 6 | (bytes[k] & 0x3Fu);
  }
  step = {rule->kind, rule->length, first, value, 0};
  return true;
}

size_t FindInvalidUtf8(const uint8_t* bytes, size_t length) {
  size_t bad = kValidUtf8;
  auto check = [&bad](const Utf8Step& step) {
    if (step.kind != Utf8Step::kCharacter && bad == kValidUtf8) bad = step.offset;
  };
  Utf8Reader reader;
  reader.Feed(bytes, length, check);
  reader.Finish(check);
  return bad;
}

}  // namespace tobri
