// The header's codes are checked against payments/key_block_tables, which hold the values the
// standards name; key strength follows X9.143 section 5 (a KBPK at least as strong as the keys it
// protects) with AES stronger than any TDEA key.
#include "payments/key_block_rules.h"

#include "payments/key_block_binding.h"
#include "payments/key_block_tables.h"

namespace tobri {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string Undefined(const char* field, const std::string& code) {
  return std::string(field) + " " + code + " is not one the standards define";
}

// The key lengths an algorithm takes, as the refusal words them; empty for an algorithm whose
// keys have no fixed lengths (HMAC, the asymmetric ones, the proprietary ones).
struct AlgorithmLengths {
  char algorithm;
  const char* name;
  const char* lengths;
  bool (*takes)(size_t bytes);
};

// clang-format off
constexpr AlgorithmLengths kLengths[] = {
  {'D', "a DEA",   "8",            [](size_t b) { return b == 8; }},
  {'T', "a TDES",  "16 or 24",     [](size_t b) { return b == 16 || b == 24; }},
  {'A', "an AES",  "16, 24 or 32", [](size_t b) { return b == 16 || b == 24 || b == 32; }},
};
// clang-format on

const AlgorithmLengths* LengthsOf(char algorithm) {
  for (const AlgorithmLengths& row : kLengths)
    if (row.algorithm == algorithm) return &row;
  return nullptr;
}

std::string KeyName(char algorithm, size_t bytes) {
  if (algorithm == 'A') return "an AES-" + std::to_string(bytes * 8) + " key";
  return bytes == 24 ? "a three-key TDES key" : "a two-key TDES key";
}

std::string KbpkName(bool aes, size_t bytes) {
  if (aes) return "an AES-" + std::to_string(bytes * 8) + " KBPK";
  return bytes == 24 ? "a three-key TDES KBPK" : "a two-key TDES KBPK";
}

}  // namespace

std::vector<std::string> HeaderCodeObjections(const KeyBlockHeader& header) {
  std::vector<std::string> objections;
  const std::string& usage = header.key_usage;
  const bool proprietary_usage = usage.size() == 2 && IsDigit(usage[0]) && IsDigit(usage[1]);
  if (!proprietary_usage && KeyUsageName(usage).empty())
    objections.push_back(Undefined("key usage", usage));
  if (!IsDigit(header.algorithm) && KeyAlgorithmName(header.algorithm).empty())
    objections.push_back(Undefined("algorithm", std::string(1, header.algorithm)));
  if (!IsDigit(header.mode_of_use) && ModeOfUseName(header.mode_of_use).empty())
    objections.push_back(Undefined("mode of use", std::string(1, header.mode_of_use)));
  if (ExportabilityName(header.exportability).empty())
    objections.push_back(Undefined("exportability", std::string(1, header.exportability)));
  if (header.key_context != '0' || header.reserved != '0')
    objections.push_back("the reserved field (characters 15 and 16) is " +
                         std::string{header.key_context, header.reserved} + ", not 00");
  return objections;
}

std::vector<std::string> KeyObjections(const KeyBlockHeader& header, size_t key_bytes,
                                       size_t kbpk_bytes) {
  std::vector<std::string> objections;
  const AlgorithmLengths* lengths = LengthsOf(header.algorithm);
  if (lengths == nullptr) return objections;
  if (!lengths->takes(key_bytes)) {
    objections.push_back(std::string(lengths->name) + " key has " + lengths->lengths +
                         " bytes, not " + std::to_string(key_bytes));
    return objections;
  }
  if (kbpk_bytes == 0 || header.algorithm == 'D') return objections;
  const bool aes_kbpk = KeyBlockCipher(header.version) == &AesCipher;
  const bool aes_key = header.algorithm == 'A';
  // Within one family a longer key is the stronger; every AES key is stronger than TDEA.
  const bool stronger = aes_key != aes_kbpk ? aes_key : key_bytes > kbpk_bytes;
  if (stronger)
    objections.push_back(KeyName(header.algorithm, key_bytes) + " is stronger than " +
                         KbpkName(aes_kbpk, kbpk_bytes) + " protects");
  return objections;
}

std::string AsSentences(const std::vector<std::string>& clauses) {
  std::string text;
  for (const std::string& clause : clauses) {
    if (clause.empty()) continue;
    if (!text.empty()) text += ' ';
    std::string sentence = clause;
    if (sentence[0] >= 'a' && sentence[0] <= 'z')
      sentence[0] = static_cast<char>(sentence[0] - 'a' + 'A');
    text += sentence + ".";
  }
  return text;
}

}  // namespace tobri
