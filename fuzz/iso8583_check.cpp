#include "fuzz/iso8583_check.h"

#include <iterator>
#include <span>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "iso8583/iso8583_message.h"
#include "iso8583/iso8583_spec_file.h"

namespace tobri::fuzz {

namespace {

constexpr Iso8583LengthHeader kLengthHeaders[] = {
    Iso8583LengthHeader::kNone, Iso8583LengthHeader::kBinary2, Iso8583LengthHeader::kAscii4};

bool EndsWithSentence(const std::string& text) {
  return !text.empty() && text.back() == '.' && text.find('\n') == std::string::npos;
}

std::string CheckRefused(const Iso8583Decoding& decoding) {
  if (!EndsWithSentence(decoding.refusal)) return "refusal not one sentence: " + decoding.refusal;
  if (!decoding.decoded.empty() || !decoding.mti.empty() || !decoding.bitmap.empty() ||
      !decoding.header.empty() || !decoding.elements.empty())
    return "refusal that leaves a result: " + decoding.refusal;
  return "";
}

std::string CheckElements(const Iso8583Spec& spec, const Iso8583Decoding& decoding, size_t size) {
  if (decoding.mti.size() != 4) return "MTI of " + decoding.mti;
  const size_t bitmaps = decoding.bitmap_offsets.size();
  if (bitmaps < 1 || bitmaps > 3 || decoding.bitmap.size() != 16 * bitmaps)
    return "bitmap " + decoding.bitmap;
  if (decoding.decoded.find("MTI " + decoding.mti + "\nBITMAP " + decoding.bitmap) ==
      std::string::npos)
    return "decoded text without its MTI and bitmap lines";
  size_t pos = decoding.elements.empty() ? decoding.end : decoding.elements.front().offset;
  int last = 1;
  for (const Iso8583Element& element : decoding.elements) {
    const std::string at = " of field " + std::to_string(element.number);
    if (element.number <= last)
      return "elements out of order at field " + std::to_string(element.number);
    last = element.number;
    const Iso8583Field& field = spec.fields[static_cast<size_t>(element.number)];
    if (!field.present) return "element the spec does not have" + at;
    if (element.offset != pos || element.data_offset < element.offset ||
        element.end < element.data_offset || element.end > size)
      return "offsets" + at + " not one after another inside the message";
    if (element.length > field.max) return "length over the max" + at;
    if (element.end - element.data_offset != Iso8583DataBytes(field, element.length))
      return "data bytes" + at + " not what its length says";
    if (element.value.size() != Iso8583ShownLength(field, element.length))
      return "shown value" + at + " not as long as its length says";
    pos = element.end;
  }
  if (pos != size || decoding.end != size) return "elements that do not end at the message's end";
  return "";
}

// Encoding the decoded values again must give a message with the same values.
std::string CheckReencoded(const Iso8583Spec& spec, const Iso8583Decoding& decoding,
                           Iso8583LengthHeader length_header) {
  std::vector<Iso8583FieldValue> fields;
  for (const Iso8583Element& element : decoding.elements)
    fields.push_back({element.number, element.value});
  const Iso8583Encoded encoded =
      EncodeIso8583(spec, decoding.mti, decoding.header, fields, length_header, false);
  if (!encoded.ok()) return "decoded values that encode refuses: " + encoded.refusal;
  const Iso8583Decoding again = DecodeIso8583(spec, encoded.message, length_header, false);
  if (!again.ok()) return "encoded message that decode refuses: " + again.refusal;
  // The bitmaps are not compared: a secondary or tertiary bitmap of zeros carries no element, and
  // encoding leaves it out. The elements, compared below, are what the bitmaps say.
  if (again.elements.size() != decoding.elements.size() || again.mti != decoding.mti ||
      again.header != decoding.header)
    return "re-encoded message with other items";
  for (size_t i = 0; i < again.elements.size(); ++i)
    if (again.elements[i].value != decoding.elements[i].value)
      return "re-encoded field " + std::to_string(again.elements[i].number) + " with another value";
  return "";
}

std::string CheckMessage(const Iso8583Spec& spec, std::span<const uint8_t> message,
                         Iso8583LengthHeader length_header, bool mask) {
  const Iso8583Decoding decoding = DecodeIso8583(spec, message, length_header, mask);
  if (!decoding.ok()) return CheckRefused(decoding);
  std::string failure = CheckElements(spec, decoding, message.size());
  if (failure.empty()) failure = CheckReencoded(spec, decoding, length_header);
  if (!failure.empty()) return failure;
  const Iso8583MacInput mac = Iso8583MacData(spec, message, length_header);
  if (!mac.ok()) return EndsWithSentence(mac.refusal) ? "" : "MAC refusal not one sentence";
  if (mac.mac_data.size() > message.size()) return "MAC data longer than the message";
  const std::vector<uint8_t> zeros(mac.mac_bytes, 0);
  const Iso8583WithMac with_mac = Iso8583PutMac(spec, mac, zeros, length_header);
  if (with_mac.ok() && !DecodeIso8583(spec, with_mac.message, length_header, false).ok())
    return "message with its MAC that decode refuses";
  return "";
}

}  // namespace

std::string CheckIso8583Input(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const Iso8583BuiltinName& builtin =
      kIso8583BuiltinNames[input.Choice(std::size(kIso8583BuiltinNames))];
  const Iso8583LengthHeader length_header = kLengthHeaders[input.Choice(std::size(kLengthHeaders))];
  const size_t used = std::min<size_t>(size, 2);
  return CheckMessage(BuiltinIso8583Spec(builtin.spec), std::span(data + used, size - used),
                      length_header, true);
}

std::string CheckIso8583SpecInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const std::string json = input.Text(size);
  const Iso8583SpecReading reading = ParseIso8583Spec(json, "fuzz.json");
  if (reading.spec.has_value() == !reading.error.empty())
    return "spec file both read and refused, or neither: " + reading.error;
  if (!reading.spec) return EndsWithSentence(reading.error) ? "" : "spec refusal not one sentence";
  std::vector<uint8_t> message;
  while (!input.Empty()) message.push_back(input.Byte());
  return CheckMessage(*reading.spec, message, Iso8583LengthHeader::kNone, true);
}

}  // namespace tobri::fuzz
