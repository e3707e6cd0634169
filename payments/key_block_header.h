// The clear header of a key block (ASC X9 TR-31:2018, ANSI X9.143, ISO 20038): sixteen
// characters of fixed fields, then the optional blocks, each an ID, a length and its data. The
// header travels in the clear but is bound to the key by the block's MAC. Also the refusals of
// the key block engine, with their plain-English wording.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tobri {

// Why a key block, or the parts given to make one, was refused.
enum class KeyBlockFault {
  kNone,
  kTooShort,              // fewer characters than the sixteen of the fixed header
  kUnknownVersion,        // version ID other than A, B, C or D
  kBadCharacter,          // a character its field does not allow (position says which)
  kLengthMismatch,        // the length field differs from the block's own length
  kBadOptionalBlock,      // an optional block's length is too small or runs past the block
  kHeaderNotWholeBlocks,  // header with optional blocks not a multiple of the cipher block
  kHeaderLeftover,        // wrapping: characters after the header's last optional block
  kBadKeyDataLength,      // encrypted key data and MAC missing or not whole cipher blocks
  kWrongKbpkLength,       // KBPK of a length the version's cipher does not take
  kMacMismatch,           // the block does not authenticate under this KBPK
  kImpossibleKeyLength,   // the key length field does not fit the key data
  kEmptyKey,              // wrapping: no key given
  kTooFewPaddingBytes,    // wrapping: fewer random bytes than the padding needs
  kBlockTooLong,          // wrapping: the block would pass 9999 characters
};

// A refusal: the fault, and for kBadCharacter the position (counted from 0) of the character;
// for the others, position is 0.
struct KeyBlockProblem {
  KeyBlockFault fault = KeyBlockFault::kNone;
  size_t position = 0;
};

// One sentence for the page's message, "Key block refused: ..." without that prefix.
std::string DescribeKeyBlockProblem(const KeyBlockProblem& problem);

inline constexpr size_t KeyBlockFixedHeaderChars = 16;
inline constexpr size_t KeyBlockMaxChars = 9999;  // four decimal digits

struct OptionalBlock {
  std::string id;    // two characters, "KS", "PB"
  std::string data;  // as it stands in the header, after the length field
};

// The header's own characters, field by field.
struct KeyBlockHeader {
  char version = 0;
  size_t length = 0;  // of the whole block in characters, as bytes 1-4 say
  std::string key_usage;
  char algorithm = 0;
  char mode_of_use = 0;
  std::string key_version;
  char exportability = 0;
  char key_context = 0;  // byte 14: X9.143 key context, "0" reserved in TR-31:2018
  char reserved = 0;     // byte 15
  std::vector<OptionalBlock> optional_blocks;
  size_t header_chars = 0;  // the fixed sixteen and every optional block
};

// The value of an upper-case hex digit (the case of the header's lengths, key data and MAC); -1
// for any other character.
int UpperHexDigitValue(char c);

// The cipher block size of a version: 8 for A, B and C (TDEA), 16 for D (AES); 0 for another.
size_t KeyBlockCipherBlockBytes(char version);

struct ParsedKeyBlockHeader {
  KeyBlockProblem problem;
  KeyBlockHeader header;  // meaningful only when problem.fault is kNone
};

// Reads the header from the front of text (a whole key block, or a header alone when wrapping):
// the version must be known, the length field four decimal digits (not compared with anything
// here), the fields printable ASCII, the optional blocks within text with upper-case hex
// lengths, in the short form (2 digits) or the long one ("00", 2 digits giving the number of
// length digits, then those digits). With optional blocks, the header must end on a cipher block
// boundary. Never reads past text.
ParsedKeyBlockHeader ParseKeyBlockHeader(std::string_view text);

}  // namespace tobri
