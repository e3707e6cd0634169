// Header layout of ANSI X9.143 table 1, bytes counted from 0:
//   0 version ID, 1-4 key block length, 5-6 key usage, 7 algorithm, 8 mode of use,
//   9-10 key version number, 11 exportability, 12-13 number of optional blocks,
//   14 key context, 15 reserved; then the optional blocks.
// Each optional block: 2-character ID, length in hex covering the whole optional block (ID and
// length field included), data. A length of "00" announces the long form: 2 hex digits giving
// how many hex digits of length follow.
#include "payments/key_block_header.h"

namespace tobri {

namespace {

constexpr size_t kLengthField = 1;
constexpr size_t kOptionalCountField = 12;

bool IsPrintable(char c) {
  return c >= 0x20 && c <= 0x7E;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads text[at .. at + count) as a number in base 10 or 16. Values past KeyBlockMaxChars stop
// growing (no block is that long), so that a long run of digits cannot overflow.
bool ReadNumber(std::string_view text, size_t at, size_t count, int base, size_t& value,
                KeyBlockProblem& problem) {
  value = 0;
  for (size_t i = at; i < at + count; ++i) {
    const int digit =
        base == 10 ? (IsDigit(text[i]) ? text[i] - '0' : -1) : UpperHexDigitValue(text[i]);
    if (digit < 0) {
      problem = {KeyBlockFault::kBadCharacter, i};
      return false;
    }
    if (value <= KeyBlockMaxChars) value = value * static_cast<size_t>(base) + size_t(digit);
  }
  return true;
}

bool CheckPrintable(std::string_view text, size_t from, size_t to, KeyBlockProblem& problem) {
  for (size_t i = from; i < to; ++i) {
    if (!IsPrintable(text[i])) {
      problem = {KeyBlockFault::kBadCharacter, i};
      return false;
    }
  }
  return true;
}

// One optional block starting at text[at]; on success `at` moves past it.
bool ReadOptionalBlock(std::string_view text, size_t& at, OptionalBlock& block,
                       KeyBlockProblem& problem) {
  const KeyBlockProblem bad{KeyBlockFault::kBadOptionalBlock, 0};
  if (text.size() - at < 4) {
    problem = bad;
    return false;
  }
  if (!CheckPrintable(text, at, at + 2, problem)) return false;
  size_t length = 0;
  size_t fields = 4;  // ID and the short length
  if (!ReadNumber(text, at + 2, 2, 16, length, problem)) return false;
  if (length == 0) {
    size_t digits = 0;
    if (text.size() - at < 6) {
      problem = bad;
      return false;
    }
    if (!ReadNumber(text, at + 4, 2, 16, digits, problem)) return false;
    fields = 6 + digits;
    if (text.size() - at < fields) {
      problem = bad;
      return false;
    }
    if (!ReadNumber(text, at + 6, digits, 16, length, problem)) return false;
  }
  if (length < fields || length > text.size() - at) {
    problem = bad;
    return false;
  }
  if (!CheckPrintable(text, at + fields, at + length, problem)) return false;
  block.id = std::string(text.substr(at, 2));
  block.data = std::string(text.substr(at + fields, length - fields));
  at += length;
  return true;
}

}  // namespace

int UpperHexDigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

size_t KeyBlockCipherBlockBytes(char version) {
  switch (version) {
    case 'A':
    case 'B':
    case 'C':
      return 8;
    case 'D':
      return 16;
    default:
      return 0;
  }
}

ParsedKeyBlockHeader ParseKeyBlockHeader(std::string_view text) {
  ParsedKeyBlockHeader parsed;
  KeyBlockProblem& problem = parsed.problem;
  KeyBlockHeader& h = parsed.header;
  if (text.size() < KeyBlockFixedHeaderChars) {
    problem = {KeyBlockFault::kTooShort, 0};
    return parsed;
  }
  if (KeyBlockCipherBlockBytes(text[0]) == 0) {
    problem = {KeyBlockFault::kUnknownVersion, 0};
    return parsed;
  }
  size_t optional_count = 0;
  if (!ReadNumber(text, kLengthField, 4, 10, h.length, problem) ||
      !CheckPrintable(text, 5, KeyBlockFixedHeaderChars, problem) ||
      !ReadNumber(text, kOptionalCountField, 2, 10, optional_count, problem))
    return parsed;
  h.version = text[0];
  h.key_usage = std::string(text.substr(5, 2));
  h.algorithm = text[7];
  h.mode_of_use = text[8];
  h.key_version = std::string(text.substr(9, 2));
  h.exportability = text[11];
  h.key_context = text[14];
  h.reserved = text[15];

  size_t at = KeyBlockFixedHeaderChars;
  for (size_t i = 0; i < optional_count; ++i) {
    OptionalBlock block;
    if (!ReadOptionalBlock(text, at, block, problem)) return parsed;
    h.optional_blocks.push_back(std::move(block));
  }
  h.header_chars = at;
  // The header is encrypted with nothing but is MACed and, for A and C, the IV: whole blocks.
  if (at % KeyBlockCipherBlockBytes(h.version) != 0) {
    problem = {KeyBlockFault::kHeaderNotWholeBlocks, 0};
  }
  return parsed;
}

std::string DescribeKeyBlockProblem(const KeyBlockProblem& problem) {
  switch (problem.fault) {
    case KeyBlockFault::kNone:
      return "no fault";
    case KeyBlockFault::kTooShort:
      return "shorter than the 16-character header";
    case KeyBlockFault::kUnknownVersion:
      return "the version ID is not A, B, C or D";
    case KeyBlockFault::kBadCharacter:
      return "character " + std::to_string(problem.position + 1) + " is not allowed in its field";
    case KeyBlockFault::kLengthMismatch:
      return "the key block length field does not match the block's length";
    case KeyBlockFault::kBadOptionalBlock:
      return "an optional block's length is too small or runs past the block";
    case KeyBlockFault::kHeaderNotWholeBlocks:
      return "the header with its optional blocks is not a multiple of the cipher block size";
    case KeyBlockFault::kHeaderLeftover:
      return "the header has characters after its last optional block";
    case KeyBlockFault::kBadKeyDataLength:
      return "the encrypted key data is missing or not whole cipher blocks";
    case KeyBlockFault::kWrongKbpkLength:
      return "the KBPK has a length this version's cipher does not take";
    case KeyBlockFault::kMacMismatch:
      return "the MAC does not match: the block was changed or the KBPK is wrong";
    case KeyBlockFault::kImpossibleKeyLength:
      return "the key length field does not fit the key data";
    case KeyBlockFault::kEmptyKey:
      return "there is no key to wrap";
    case KeyBlockFault::kTooFewPaddingBytes:
      return "fewer random bytes than the padding needs";
    case KeyBlockFault::kBlockTooLong:
      return "the key block would be longer than 9999 characters";
  }
  return "unknown fault";
}

}  // namespace tobri
