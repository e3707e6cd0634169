// BER-TLV data objects as EMV Book 3 Annex B codes them (a subset of ISO/IEC 8825-1): tags of one
// or more bytes, lengths in the short form or the 81 to 84 long forms, constructed objects whose
// value is more objects, and 00 or FF bytes between objects, which mean nothing. Decoding gives a
// tree over the caller's bytes; encoding the tree gives those bytes back exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tobri {

// Deeper nesting is refused, so that decoding never recurses without bound.
inline constexpr int TlvMaxDepth = 32;

// The longest length field read after its first byte: 84 xx xx xx xx. EMV itself stops at 82, but
// other BER-TLV writers use the 83 and 84 forms for short values too; 80 (indefinite) and 85 or
// more are refused.
inline constexpr size_t TlvMaxLengthBytes = 4;
static_assert(sizeof(size_t) >= TlvMaxLengthBytes, "a 4-byte length must fit in size_t");

struct TlvNode;

// A run of objects: the whole data, or the value of one constructed object.
struct TlvList {
  std::vector<TlvNode> objects;
  std::span<const uint8_t> trailing_padding;  // 00 and FF bytes after the last object
};

// Every span points into the decoded data, which the caller keeps while the tree is used.
struct TlvNode {
  size_t offset = 0;                        // of the first tag byte, counted from 0 in the data
  std::span<const uint8_t> padding_before;  // 00 and FF bytes between the previous object and this
  std::span<const uint8_t> tag;
  size_t length_bytes = 1;  // the length field as read: 1 (short form), 2 (81 xx) .. 5 (84 ..)
  size_t length = 0;
  size_t value_offset = 0;
  std::span<const uint8_t> value;  // the whole value, a constructed object's included
  bool constructed = false;        // b6 of the first tag byte
  TlvList children;                // a constructed object's value, decoded
};

enum class TlvProblem {
  kNone,
  kTagCut,            // the data (or the enclosing value) ends inside a tag
  kLengthCut,         // ... before or inside a length field
  kValueCut,          // ... before the value's last byte
  kIndefiniteLength,  // a length byte 80
  kLengthTooLong,     // a length byte 85 to FF
  kTooDeep,           // an object nested more than TlvMaxDepth levels
};

struct TlvDecoding {
  TlvList objects;  // empty unless problem is kNone
  // For a decoding that failed: the objects decoded before the fault, in their places; a
  // constructed object the fault falls inside holds what was decoded inside it before the fault.
  TlvList partial;
  TlvProblem problem = TlvProblem::kNone;
  size_t offset = 0;    // of the tag, length or value at fault (of the object, for kTooDeep)
  std::string message;  // a sentence naming the fault and its offset; empty for kNone
};

TlvDecoding DecodeTlv(std::span<const uint8_t> data);

// The objects' bytes: each one's padding_before, tag, length field and value (a constructed
// object's children, encoded in turn), then trailing_padding. The length is counted from what is
// written and takes the form of length_bytes when that form holds it, otherwise the shortest that
// does (past 4 length bytes that is a form DecodeTlv refuses). So for any data that
// DecodeTlv accepts, EncodeTlv(DecodeTlv(data).objects) == data, padding and long forms included.
std::vector<uint8_t> EncodeTlv(const TlvList& objects);

// One line per object, in order, two spaces of indent per level of nesting:
//   TAG (LENGTH) VALUE  Name    a primitive object (no " VALUE" when the value is empty)
//   TAG (LENGTH)  Name          a constructed one, its objects on the lines after it
// TAG and VALUE in upper-case hex, LENGTH in decimal, Name from the EMV tag dictionary
// (payments/emv_tags.h), left out with its two spaces for a tag not in it. A primitive object of a
// text format (EmvTagIsText) whose value is printable ASCII has that text after the name, in
// double quotes: 50 (3) 414243  Application Label "ABC". Lines are joined by \n, with none after
// the last; padding is not shown. No objects give an empty text.
std::string RenderTlv(const TlvList& objects);

// Rewrites the upper-case hex of a primitive object's value as RenderTlv's lines show it (to
// mask a PAN, say).
using TlvValueShown = void (*)(std::span<const uint8_t> tag, std::string& hex);

// RenderTlv's lines appended to `text` (after a line break when text is not empty), starting
// `level` levels deep, each primitive value passed through `shown` when it is given.
void AppendTlvLines(const TlvList& objects, size_t level, TlvValueShown shown, std::string& text);

// One entry of a data object list (EMV Book 3 section 5.4: the tags and lengths a card asks the
// terminal for, in CDOL1, CDOL2, PDOL, DDOL, TDOL): a tag and the length of the value wanted,
// with no value behind it.
struct DolEntry {
  size_t offset = 0;  // of the first tag byte
  std::span<const uint8_t> tag;
  size_t length = 0;
};

struct DolDecoding {
  std::vector<DolEntry> entries;  // those read before a fault too
  TlvProblem problem = TlvProblem::kNone;
  size_t offset = 0;
  std::string message;  // a sentence naming the fault and its offset; empty for kNone
};

// Tags and lengths as DecodeTlv reads them, one after the other; no padding between them.
DolDecoding DecodeDol(std::span<const uint8_t> data);

// One line per entry, TAG (LENGTH)  Name, the name left out with its two spaces for a tag not in
// the dictionary; lines joined by \n.
std::string RenderDol(const std::vector<DolEntry>& entries);

}  // namespace tobri
