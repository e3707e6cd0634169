// BER-TLV after EMV Book 3 Annex B: B1 (tag field), B2 (length field), B3 (value field), and the
// 00 bytes that may stand before, between or after objects; FF bytes are skipped the same way,
// as ISO/IEC 7816-4 allows.
#include "payments/tlv.h"

#include <algorithm>

#include "payments/emv_tags.h"
#include "tools/hex.h"

namespace tobri {

namespace {

// Both 00 and FF count as padding between objects, so neither can begin a tag in a TLV list;
// DecodeDol does not skip them.
bool IsPadding(uint8_t byte) {
  return byte == 0x00 || byte == 0xFF;
}

// B1: b6 of the first byte marks a constructed object; b5 to b1 all set mean more tag bytes
// follow, each with b8 set but the last.
bool IsConstructed(uint8_t first_tag_byte) {
  return (first_tag_byte & 0x20) != 0;
}
bool TagHasMoreBytes(uint8_t first_tag_byte) {
  return (first_tag_byte & 0x1F) == 0x1F;
}
bool TagByteContinues(uint8_t byte) {
  return (byte & 0x80) != 0;
}

// The decoding of one data value; the failure, once set, stops every level.
class Decoder {
 public:
  // The decoder keeps only the data and the failure; DecodeTlv and DecodeDol each build one, run
  // it, then take its result.
  explicit Decoder(std::span<const uint8_t> data) : data_(data) {}

  bool DecodeList(size_t begin, size_t end, int depth, const TlvNode* parent, TlvList& list);
  bool DecodeDolEntry(size_t& pos, DolEntry& entry);

  // On success the decoded list becomes objects; after a failure the list holding what was decoded
  // before it becomes partial. failure_ is moved out, so this is the last call on the decoder.
  TlvDecoding Result(TlvList objects) {
    if (failure_.problem == TlvProblem::kNone)
      failure_.objects = std::move(objects);
    else
      failure_.partial = std::move(objects);
    return std::move(failure_);
  }
  DolDecoding DolResult(std::vector<DolEntry> entries) {
    return {std::move(entries), failure_.problem, failure_.offset, std::move(failure_.message)};
  }

 private:
  bool DecodeObject(size_t& pos, size_t end, int depth, const TlvNode* parent, TlvNode& node);
  bool ReadTag(size_t& pos, size_t end, const TlvNode* parent, TlvNode& node);
  bool ReadLength(size_t& pos, size_t end, const TlvNode* parent, TlvNode& node);
  bool Fail(TlvProblem problem, size_t offset, std::string message);
  std::string Container(const TlvNode* parent, size_t end) const;

  std::span<const uint8_t> data_;
  TlvDecoding failure_;
};

bool Decoder::Fail(TlvProblem problem, size_t offset, std::string message) {
  // Each failure returns false straight up every level, so only one Fail runs per decoding and its
  // fields are never overwritten.
  failure_.problem = problem;
  failure_.offset = offset;
  failure_.message = std::move(message);
  return false;
}

// Where the bytes ran out: the data itself, or the value of the enclosing object.
std::string Decoder::Container(const TlvNode* parent, size_t end) const {
  // parent is null at the top level and for DOL entries; otherwise the message names the enclosing
  // object's tag and where its value ends.
  const std::string where = parent ? "the value of " + BytesToHex(parent->tag) + " (at offset " +
                                         std::to_string(parent->offset) + ")"
                                   : "the data";
  return where + " ends at offset " + std::to_string(end);
}

bool Decoder::ReadTag(size_t& pos, size_t end, const TlvNode* parent, TlvNode& node) {
  // Callers only come here with pos < end, so the first byte is read without a check; later bytes
  // are checked one by one. For 9F 02, 9F has its low five bits set, 02 has b8 clear, and the tag
  // is those two bytes.
  const size_t start = pos++;
  if (TagHasMoreBytes(data_[start])) {
    do {
      if (pos >= end)
        return Fail(TlvProblem::kTagCut, start,
                    "The tag at offset " + std::to_string(start) +
                        " is cut short: " + Container(parent, end) + ", inside it.");
    } while (TagByteContinues(data_[pos++]));
  }
  node.offset = start;
  node.tag = data_.subspan(start, pos - start);
  node.constructed = IsConstructed(data_[start]);
  return true;
}

// B2: below 80 the byte is the length; 81 to 84 say that one to four bytes of length follow.
bool Decoder::ReadLength(size_t& pos, size_t end, const TlvNode* parent, TlvNode& node) {
  // The message is built before pos moves, so it names the offset of the length's first byte.
  const std::string of =
      "The length of " + BytesToHex(node.tag) + " at offset " + std::to_string(pos);
  if (pos >= end)
    return Fail(TlvProblem::kLengthCut, pos, of + " is missing: " + Container(parent, end) + ".");
  const uint8_t first = data_[pos];
  if (first < 0x80) {
    node.length = first;
    node.length_bytes = 1;
  } else if (first == 0x80) {
    return Fail(TlvProblem::kIndefiniteLength, pos,
                of + " is 80, the indefinite form, which EMV does not use.");
  } else if (size_t{first & 0x7Fu} > TlvMaxLengthBytes) {
    return Fail(TlvProblem::kLengthTooLong, pos,
                of + " starts with " + BytesToHex(data_.subspan(pos, 1)) +
                    ": only the 81 to 84 long forms (up to 4 bytes of length) are read.");
  } else {
    // length_bytes counts the first byte too: 82 01 00 gives 3 length bytes and a length of 256,
    // read most significant byte first.
    node.length_bytes = 1 + size_t{first & 0x7Fu};
    if (node.length_bytes > end - pos)
      return Fail(TlvProblem::kLengthCut, pos,
                  of + " is cut short: " + Container(parent, end) + ", inside it.");
    node.length = 0;
    for (size_t i = 1; i < node.length_bytes; ++i) node.length = node.length << 8 | data_[pos + i];
  }
  pos += node.length_bytes;
  return true;
}

bool Decoder::DecodeObject(size_t& pos, size_t end, int depth, const TlvNode* parent,
                           TlvNode& node) {
  // DecodeTlv starts at depth 1, so objects nested more than TlvMaxDepth levels are refused before
  // their tag is read.
  if (depth > TlvMaxDepth)
    return Fail(TlvProblem::kTooDeep, pos,
                "The object at offset " + std::to_string(pos) + " is nested more than " +
                    std::to_string(TlvMaxDepth) + " levels deep.");
  if (!ReadTag(pos, end, parent, node) || !ReadLength(pos, end, parent, node)) return false;
  node.value_offset = pos;
  // Comparing with end − pos, rather than adding length to pos, keeps the check from overflowing.
  if (node.length > end - pos)
    return Fail(TlvProblem::kValueCut, pos,
                "The value of " + BytesToHex(node.tag) + " at offset " + std::to_string(pos) +
                    " is cut short: its length is " + std::to_string(node.length) + ", but " +
                    Container(parent, end) + ".");
  // value is set before the children are decoded, so a failure inside leaves it non-null and
  // DecodeList keeps this node in the partial list.
  node.value = data_.subspan(pos, node.length);
  pos += node.length;
  // Children are read only within this object's value, with this node as parent so that messages
  // name it.
  return !node.constructed || DecodeList(node.value_offset, node.value_offset + node.length,
                                         depth + 1, &node, node.children);
}

bool Decoder::DecodeDolEntry(size_t& pos, DolEntry& entry) {
  TlvNode node;
  // A DOL entry is a tag and a length with no value, read against the whole data.
  if (!ReadTag(pos, data_.size(), nullptr, node) || !ReadLength(pos, data_.size(), nullptr, node))
    return false;
  entry = {node.offset, node.tag, node.length};
  return true;
}

bool Decoder::DecodeList(size_t begin, size_t end, int depth, const TlvNode* parent,
                         TlvList& list) {
  size_t pos = begin;
  while (true) {
    // The run of padding skipped here goes to the next object's padding_before, or to
    // trailing_padding when the list ends, so EncodeTlv can write it back.
    const size_t padding = pos;
    while (pos < end && IsPadding(data_[pos])) ++pos;
    // pos never passes end, since DecodeObject refuses any value longer than what is left.
    if (pos == end) {
      list.trailing_padding = data_.subspan(padding, pos - padding);
      return true;
    }
    TlvNode node;
    node.padding_before = data_.subspan(padding, pos - padding);
    if (!DecodeObject(pos, end, depth, parent, node)) {
      // A constructed object whose value was read whole failed inside: it keeps its place.
      if (node.constructed && node.value.data() != nullptr) list.objects.push_back(std::move(node));
      return false;
    }
    list.objects.push_back(std::move(node));
  }
}

void AppendLength(size_t length, size_t length_bytes, std::vector<uint8_t>& out) {
  // The short form is kept only when the length fits and the form read was short; length_bytes 0
  // counts as short.
  if (length < 0x80 && length_bytes <= 1) {
    out.push_back(static_cast<uint8_t>(length));
    return;
  }
  size_t needed = 0;
  for (size_t rest = length; rest != 0; rest >>= 8) ++needed;
  // The form read (81 xx is 2 length bytes), unless the length needs more; 7F bytes at most.
  const size_t asked = std::min(length_bytes > 1 ? length_bytes - 1 : 1, size_t{0x7F});
  // A value of 5 read as 81 05: needed 1, asked 1, written 81 05 again. A value of 300 read in
  // short form: needed 2, written 82 01 2C. Length 0 read as 81 00: needed 0, asked 1, written 81
  // 00.
  const size_t count = std::max(needed, asked);
  out.push_back(static_cast<uint8_t>(0x80 | count));
  // Length bytes beyond the width of size_t are written as 00, keeping the shift defined.
  for (size_t i = count; i-- > 0;)
    out.push_back(i < sizeof(size_t) ? static_cast<uint8_t>(length >> (8 * i)) : uint8_t{0});
}

void AppendList(const TlvList& list, std::vector<uint8_t>& out);

void AppendObject(const TlvNode& node, std::vector<uint8_t>& out) {
  out.insert(out.end(), node.padding_before.begin(), node.padding_before.end());
  out.insert(out.end(), node.tag.begin(), node.tag.end());
  // A primitive's length is taken from value.size(), not from node.length, so a replaced value is
  // written with its own length.
  if (!node.constructed) {
    AppendLength(node.value.size(), node.length_bytes, out);
    out.insert(out.end(), node.value.begin(), node.value.end());
    return;
  }
  // A constructed value is encoded from its children first, so its length follows any change to
  // them.
  std::vector<uint8_t> value;
  AppendList(node.children, value);
  AppendLength(value.size(), node.length_bytes, out);
  out.insert(out.end(), value.begin(), value.end());
}

void AppendList(const TlvList& list, std::vector<uint8_t>& out) {
  for (const TlvNode& node : list.objects) AppendObject(node, out);
  out.insert(out.end(), list.trailing_padding.begin(), list.trailing_padding.end());
}

bool IsPrintableText(std::span<const uint8_t> value) {
  return !value.empty() &&
         std::all_of(value.begin(), value.end(), [](uint8_t b) { return b >= 0x20 && b <= 0x7E; });
}

// "  Name" after a tag, or nothing for a tag not in the dictionary.
void AppendName(std::span<const uint8_t> tag, std::string& text) {
  const std::string_view name = EmvTagName(tag);
  if (name.empty()) return;
  text += "  ";
  text += name;
}

void RenderList(const TlvList& list, size_t level, TlvValueShown shown, std::string& text) {
  for (const TlvNode& node : list.objects) {
    // A newline goes before every line but the very first in text, so AppendTlvLines can continue
    // text already there.
    if (!text.empty()) text += '\n';
    text.append(2 * level, ' ');
    text += BytesToHex(node.tag) + " (" + std::to_string(node.length) + ")";
    bool as_typed = true;  // the value's text may follow: nothing rewrote its hex
    if (!node.constructed && !node.value.empty()) {
      std::string value = BytesToHex(node.value);
      if (shown != nullptr) {
        const std::string hex = value;
        shown(node.tag, value);
        as_typed = value == hex;
      }
      text += " " + value;
    }
    AppendName(node.tag, text);
    // Text is quoted only for primitive tags the dictionary marks as text, whose bytes are
    // non-empty and all printable ASCII.
    if (as_typed && !node.constructed && EmvTagIsText(node.tag) && IsPrintableText(node.value)) {
      text += " \"";
      text.append(node.value.begin(), node.value.end());
      text += '"';
    }
    if (node.constructed) RenderList(node.children, level + 1, shown, text);
  }
}

}  // namespace

TlvDecoding DecodeTlv(std::span<const uint8_t> data) {
  Decoder decoder(data);
  TlvList objects;
  // The return value is not needed: any failure is already in the decoder, which Result reads.
  decoder.DecodeList(0, data.size(), 1, nullptr, objects);
  return decoder.Result(std::move(objects));
}

std::vector<uint8_t> EncodeTlv(const TlvList& objects) {
  std::vector<uint8_t> out;
  AppendList(objects, out);
  return out;
}

std::string RenderTlv(const TlvList& objects) {
  std::string text;
  RenderList(objects, 0, nullptr, text);
  return text;
}

void AppendTlvLines(const TlvList& objects, size_t level, TlvValueShown shown, std::string& text) {
  RenderList(objects, level, shown, text);
}

DolDecoding DecodeDol(std::span<const uint8_t> data) {
  Decoder decoder(data);
  std::vector<DolEntry> entries;
  // Reading stops at the first entry that fails; the entries before it are still returned.
  for (size_t pos = 0; pos < data.size();) {
    DolEntry entry;
    if (!decoder.DecodeDolEntry(pos, entry)) break;
    entries.push_back(entry);
  }
  return decoder.DolResult(std::move(entries));
}

std::string RenderDol(const std::vector<DolEntry>& entries) {
  std::string text;
  for (const DolEntry& entry : entries) {
    if (!text.empty()) text += '\n';
    text += BytesToHex(entry.tag) + " (" + std::to_string(entry.length) + ")";
    AppendName(entry.tag, text);
  }
  return text;
}

}  // namespace tobri
