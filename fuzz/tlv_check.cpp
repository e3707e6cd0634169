#include "fuzz/tlv_check.h"

#include <span>
#include <vector>

#include "payments/tlv.h"

namespace tobri::fuzz {

namespace {

// Empty when span lies within data, starts at offset and has `count` bytes.
bool Inside(std::span<const uint8_t> part, std::span<const uint8_t> data, size_t offset,
            size_t count) {
  return part.size() == count && offset <= data.size() && count <= data.size() - offset &&
         (count == 0 || part.data() == data.data() + offset);
}

bool Within(std::span<const uint8_t> part, std::span<const uint8_t> data) {
  return part.empty() ||
         (part.data() >= data.data() && part.size() <= data.size() &&
          part.data() - data.data() <= static_cast<std::ptrdiff_t>(data.size() - part.size()));
}

std::string CheckList(const TlvList& list, std::span<const uint8_t> data, int depth) {
  if (!Within(list.trailing_padding, data)) return "trailing padding outside the data";
  for (const TlvNode& node : list.objects) {
    const std::string at = " of the object at offset " + std::to_string(node.offset);
    if (depth > TlvMaxDepth) return "object nested deeper than the limit" + at;
    if (node.tag.empty() || !Inside(node.tag, data, node.offset, node.tag.size()))
      return "tag" + at + " not at its offset";
    if (!Inside(node.value, data, node.value_offset, node.length))
      return "value" + at + " not at its value offset with its length";
    if (!Within(node.padding_before, data)) return "padding" + at + " outside the data";
    if (!node.constructed && !node.children.objects.empty())
      return "primitive object" + at + " with children";
    const std::string inner = CheckList(node.children, data, depth + 1);
    if (!inner.empty()) return inner;
  }
  return "";
}

}  // namespace

std::string CheckTlvInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> input(data, size);
  const TlvDecoding decoding = DecodeTlv(input);
  if (decoding.problem != TlvProblem::kNone) {
    if (decoding.offset > size) return "refusal offset past the end: " + decoding.message;
    if (decoding.message.empty()) return "refusal without a message";
    if (!decoding.objects.objects.empty()) return "refusal that keeps objects";
    return "";
  }
  if (!decoding.message.empty()) return "accepted data with a message: " + decoding.message;
  const std::string tree = CheckList(decoding.objects, input, 1);
  if (!tree.empty()) return tree;
  if (EncodeTlv(decoding.objects) != std::vector<uint8_t>(input.begin(), input.end()))
    return "encoding the decoded tree does not give the data back";
  RenderTlv(decoding.objects);
  return "";
}

}  // namespace tobri::fuzz
