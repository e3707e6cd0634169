/*
 * Reads a JSON layout file into an Iso8583Spec and checks every member as it reads it. ReadSpec
 * walks the top object, then the header and each element, through Member, which wraps one JSON
 * object together with the name of its part of the file. Any failed check throws a SpecRefusal
 * carrying that part and the rule it breaks. ParseIso8583Spec catches both JSON parse errors and
 * these refusals and turns each into one sentence naming the file, so reading stops at the first
 * fault and a partial layout is never returned. ReadIso8583SpecFile loads a file's bytes and
 * passes them to ParseIso8583Spec.
 */
#include "iso8583/iso8583_spec_file.h"

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

namespace tobri {

namespace {

using Json = nlohmann::json;

// A refusal on its way out of the reader: the part of the file at fault and what is wrong.
struct SpecRefusal {
  std::string where;  // "field 2", "the header", "the file"
  std::string rule;   // "has no \"max\", which is required"
};

// Throwing lets the nested readers give up from any depth. In this file only ParseIso8583Spec
// catches it.
[[noreturn]] void Refuse(const std::string& where, const std::string& rule) {
  throw SpecRefusal{where, rule};
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// One JSON object of the file, with the part of the file it is (for refusals).
class Member {
 public:
  // Member holds a reference to the JSON object, so that object must outlive the Member. Every
  // Member here wraps part of the document that ParseIso8583Spec keeps alive for the whole read.
  Member(const Json& object, std::string where) : object_(object), where_(std::move(where)) {}

  const std::string& Where() const { return where_; }

  // Each key must be in `known`. The first key that is not refuses, so a misspelt key is reported
  // rather than ignored.
  void OnlyKeys(std::initializer_list<const char*> known) const {
    for (const auto& [key, value] : object_.items()) {
      bool found = false;
      for (const char* name : known) found = found || key == name;
      if (!found) Refuse(where_, "has an unknown key " + Quoted(key));
    }
  }

  const Json* Find(const char* key) const {
    const auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }

  const Json& Required(const char* key) const {
    const Json* value = Find(key);
    if (value == nullptr) Refuse(where_, "has no " + Quoted(key) + ", which is required");
    return *value;
  }

  // An absent key reads as empty. A key that is present but not a string refuses.
  std::string String(const char* key) const {
    const Json* value = Find(key);
    if (value == nullptr) return "";
    if (!value->is_string()) Refuse(where_, "has " + Quoted(key) + " that is not a string");
    return value->get<std::string>();
  }

  // Absent gives nullopt so that the caller can choose the default, as ReadField does for "mask".
  std::optional<bool> Bool(const char* key) const {
    const Json* value = Find(key);
    if (value == nullptr) return std::nullopt;
    if (!value->is_boolean()) Refuse(where_, "has " + Quoted(key) + " that is not true or false");
    return value->get<bool>();
  }

  // The key is required, and its value must be an integer from low to high inclusive. The bounds
  // are compared as int64_t before the value is read as size_t, so a negative value refuses
  // instead of wrapping. For example, "max": 0 against a low of 1 refuses, naming 0 and the range.
  size_t Number(const char* key, size_t low, size_t high) const {
    const Json& value = Required(key);
    if (!value.is_number_integer() || value.get<int64_t>() < static_cast<int64_t>(low) ||
        value.get<int64_t>() > static_cast<int64_t>(high))
      Refuse(where_, "has " + Quoted(key) + " " + value.dump() +
                         ", which is not a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high));
    return value.get<size_t>();
  }

  // The item of `items` the key names; `fallback` when the key is absent, refused when it is
  // required.
  template <class T>
  T Choice(const char* key, std::initializer_list<std::pair<const char*, T>> items,
           std::optional<T> fallback) const {
    const Json* value = Find(key);
    if (value == nullptr) {
      // Required throws when there is no fallback, so the dereference below is reached only when a
      // fallback was given.
      if (!fallback) Required(key);
      return *fallback;
    }
    // A value that is not a string, or an unknown name, falls through to the refusal. That refusal
    // lists every allowed name in order, for example "ascii, ebcdic, binary".
    if (value->is_string())
      for (const auto& [name, item] : items)
        if (value->get<std::string>() == name) return item;
    std::string names;
    for (const auto& [name, item] : items) names += (names.empty() ? "" : ", ") + std::string(name);
    // Refuse is [[noreturn]], so no return is needed after it.
    Refuse(where_, "has " + Quoted(key) + " " + value->dump() + ", which is not one of " + names);
  }

  Member Object(const char* key) const {
    const Json& value = Required(key);
    if (!value.is_object()) Refuse(where_, "has " + Quoted(key) + " that is not a JSON object");
    // The nested Member keeps this Member's `where`. ReadHeader and ReadPad build a new Member
    // from Raw() when they want a narrower name in their refusals.
    return Member(value, where_);
  }

  const Json& Raw() const { return object_; }

 private:
  const Json& object_;
  std::string where_;
};

constexpr auto kAscii = Iso8583Encoding::kAscii;
constexpr auto kEbcdic = Iso8583Encoding::kEbcdic;
constexpr auto kBcd = Iso8583Encoding::kBcd;
constexpr auto kBinary = Iso8583Encoding::kBinary;
constexpr auto kHex = Iso8583Encoding::kHex;

bool IsText(Iso8583Encoding encoding) {
  return encoding == kAscii || encoding == kEbcdic;
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

Iso8583Header ReadHeader(const Member& spec) {
  // Both the encoding and the length are required, and the length is 1 to Iso8583MaxHeaderBytes
  // bytes.
  const Member header(spec.Object("header").Raw(), "\"header\"");
  header.OnlyKeys({"encoding", "length", "description"});
  Iso8583Header result;
  result.encoding = header.Choice<Iso8583Encoding>(
      "encoding", {{"ascii", kAscii}, {"ebcdic", kEbcdic}, {"binary", kBinary}}, std::nullopt);
  result.length = header.Number("length", 1, Iso8583MaxHeaderBytes);
  result.description = header.String("description");
  return result;
}

Iso8583Pad ReadPad(const Member& field, Iso8583Encoding encoding) {
  const Member pad(field.Object("pad").Raw(), field.Where() + "'s \"pad\"");
  pad.OnlyKeys({"side", "char"});
  Iso8583Pad result;
  // The side is required and has no default.
  result.left = pad.Choice<bool>("side", {{"left", true}, {"right", false}}, std::nullopt);
  const Json& character = pad.Required("char");
  // A "char" that is not a string reads as empty, which makes it fail the one-character test
  // below.
  const std::string text = character.is_string() ? character.get<std::string>() : "";
  const bool one = text.size() == 1;
  // An ascii or ebcdic field takes any one printable character. Every other encoding takes one hex
  // digit.
  if (IsText(encoding)) {
    if (!one || text[0] < 0x20 || text[0] > 0x7E)
      Refuse(pad.Where(), "has \"char\" " + character.dump() +
                              ", which is not one printable character (a text field)");
  } else if (!one || !IsHexDigit(text[0])) {
    Refuse(pad.Where(), "has \"char\" " + character.dump() + ", which is not one hex digit (a " +
                            std::string(Iso8583EncodingName(encoding)) + " field)");
  }
  // A lower-case hex digit is stored in upper case ('a' − 32 gives 'A'). A text pad character is
  // kept exactly as given.
  result.character =
      one && !IsText(encoding) && text[0] >= 'a' ? static_cast<char>(text[0] - 32) : text[0];
  return result;
}

bool IsIdCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Ids must be 1 to 8 letters or digits and unique within the field, and each length must be 1 to
// Iso8583MaxLength. For a fixed field the lengths must add up to its shown length: a fixed binary
// field of 8 bytes shows 16 characters, so its subfields must total 16. A variable field's total
// is not checked against its max.
void ReadPositional(const Member& subfields, const std::string& field_where, Iso8583Field& field) {
  const Json& list = subfields.Required("fields");
  if (!list.is_array() || list.empty())
    Refuse(subfields.Where(), "has \"fields\" that is not a non-empty list of subfields");
  std::set<std::string> ids;
  size_t total = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    // For example "field 48, subfield 2,". The final sentence then reads "In the spec file X,
    // field 48, subfield 2, has …".
    const std::string where = field_where + ", subfield " + std::to_string(i + 1) + ",";
    if (!list[i].is_object()) Refuse(where, "is not a JSON object");
    const Member item(list[i], where);
    item.OnlyKeys({"id", "length", "description"});
    Iso8583Subfield subfield;
    subfield.id = item.String("id");
    bool valid = !subfield.id.empty() && subfield.id.size() <= 8;
    for (char c : subfield.id) valid = valid && IsIdCharacter(c);
    if (!valid)
      Refuse(where, "has \"id\" " + item.Required("id").dump() +
                        ", which is not 1 to 8 letters or digits");
    if (!ids.insert(subfield.id).second)
      Refuse(where, "has \"id\" " + Quoted(subfield.id) + ", which an earlier subfield has");
    subfield.length = item.Number("length", 1, Iso8583MaxLength);
    subfield.description = item.String("description");
    total += subfield.length;
    field.positional.push_back(std::move(subfield));
  }
  // This relies on ReadField having set the encoding, count and max before it reads the subfields.
  const size_t shown = Iso8583ShownLength(field, field.max);
  if (field.prefix == Iso8583Prefix::kFixed && total != shown)
    Refuse(subfields.Where(), "has subfields of " + std::to_string(total) +
                                  " characters together, not the field's shown length of " +
                                  std::to_string(shown));
}

// The format is required. TLV takes no "fields" list and needs a binary or hex element counted in
// bytes, which ReadField has already settled before this call.
void ReadSubfields(const Member& field_member, Iso8583Field& field) {
  const Member subfields(field_member.Object("subfields").Raw(),
                         field_member.Where() + "'s \"subfields\"");
  subfields.OnlyKeys({"format", "fields"});
  field.subfields = subfields.Choice<Iso8583Subfields>(
      "format", {{"tlv", Iso8583Subfields::kTlv}, {"positional", Iso8583Subfields::kPositional}},
      std::nullopt);
  if (field.subfields == Iso8583Subfields::kTlv) {
    if (subfields.Find("fields") != nullptr)
      Refuse(subfields.Where(), "has \"fields\", which only positional subfields take");
    if ((field.encoding != kBinary && field.encoding != kHex) || field.nibbles)
      Refuse(subfields.Where(),
             "has \"format\" \"tlv\", which only a binary or hex field counted in bytes takes");
    return;
  }
  ReadPositional(subfields, field_member.Where(), field);
}

// The order of reads matters. Encoding, prefix and count come before max, whose upper bound
// depends on the prefix. They also come before pad, whose character rule depends on the encoding,
// and before subfields, which check the encoding and the shown length.
Iso8583Field ReadField(const Member& field_member, int number) {
  field_member.OnlyKeys({"description", "encoding", "prefix", "prefix-encoding", "max", "count",
                         "pad", "subfields", "mask"});
  Iso8583Field field;
  field.present = true;
  field.description = field_member.String("description");
  field.encoding = field_member.Choice<Iso8583Encoding>(
      "encoding",
      {{"ascii", kAscii}, {"ebcdic", kEbcdic}, {"bcd", kBcd}, {"binary", kBinary}, {"hex", kHex}},
      std::nullopt);
  field.prefix = field_member.Choice<Iso8583Prefix>("prefix",
                                                    {{"fixed", Iso8583Prefix::kFixed},
                                                     {"L", Iso8583Prefix::kL},
                                                     {"LL", Iso8583Prefix::kLL},
                                                     {"LLL", Iso8583Prefix::kLLL},
                                                     {"LLLL", Iso8583Prefix::kLLLL}},
                                                    std::nullopt);
  const bool fixed = field.prefix == Iso8583Prefix::kFixed;
  if (fixed && field_member.Find("prefix-encoding") != nullptr)
    Refuse(field_member.Where(), "has \"prefix-encoding\", which only a variable field takes");
  if (!fixed)
    field.prefix_encoding = field_member.Choice<Iso8583Encoding>(
        "prefix-encoding",
        {{"ascii", kAscii}, {"ebcdic", kEbcdic}, {"bcd", kBcd}, {"binary", kBinary}}, std::nullopt);
  // "count" defaults to bytes when absent.
  field.nibbles = field_member.Choice<bool>("count", {{"bytes", false}, {"nibbles", true}}, false);
  if (field.nibbles && field.encoding != kBcd && field.encoding != kBinary)
    Refuse(field_member.Where(),
           "has \"count\" \"nibbles\", which only a bcd or binary field takes");
  // An LL prefix allows a max of up to 99 as text or bcd and 255 as binary. A fixed element allows
  // up to Iso8583MaxLength.
  const size_t limit =
      fixed ? Iso8583MaxLength : Iso8583PrefixLimit(field.prefix, field.prefix_encoding);
  field.max = field_member.Number("max", 1, limit);
  // A hex element counts characters, two per byte, so an odd fixed count would split a byte.
  if (field.encoding == kHex && fixed && field.max % 2 != 0)
    Refuse(field_member.Where(), "has \"max\" " + std::to_string(field.max) +
                                     ", but a fixed hex field's length must be even");
  if (field_member.Find("pad") != nullptr) field.pad = ReadPad(field_member, field.encoding);
  if (field_member.Find("subfields") != nullptr) ReadSubfields(field_member, field);
  // An explicit "mask" wins. Without one, elements 2, 34, 35, 36 and 45 are masked.
  field.mask = field_member.Bool("mask").value_or(Iso8583MaskedByDefault(number));
  return field;
}

// "2" to "128", or "192" with a third bitmap: digits only, no sign and no leading zero.
int FieldNumber(const std::string& key, bool tertiary) {
  // Keys such as "08", "+5", "1000" or "abc" fail the validity test, and once a non-digit is seen
  // no more digits are added. "129" is refused without a tertiary bitmap, because the last number
  // is then 128.
  const int last = tertiary ? 192 : 128;
  int number = 0;
  bool valid = !key.empty() && key.size() <= 3 && key[0] != '0';
  for (char c : key) {
    valid = valid && c >= '0' && c <= '9';
    if (valid) number = number * 10 + (c - '0');
  }
  const std::string what = "has a field " + Quoted(key);
  if (!valid || number < 1 || number > last)
    Refuse("\"fields\"",
           what + ", which is not an element number from 2 to " + std::to_string(last));
  // "1" passes the range check above and gets this more specific refusal.
  if (number == 1) Refuse("\"fields\"", what + ": bit 1 flags the secondary bitmap");
  if (number == 65 && tertiary)
    Refuse("\"fields\"", what + ": with a tertiary bitmap, bit 65 flags it");
  return number;
}

// The MTI defaults to ascii, the bitmap to binary and the tertiary flag to false. The header is
// optional and "fields" is required. The tertiary flag is read before the fields because it
// decides which field numbers are allowed. An element not listed stays not present.
Iso8583Spec ReadSpec(const Json& json) {
  if (!json.is_object()) Refuse("the file", "is not a JSON object");
  const Member top(json, "the file");
  top.OnlyKeys({"name", "description", "mti", "bitmap", "tertiary-bitmap", "header", "fields"});
  Iso8583Spec spec;
  spec.name = top.String("name");
  spec.description = top.String("description");
  spec.mti = top.Choice<Iso8583Encoding>(
      "mti", {{"ascii", kAscii}, {"ebcdic", kEbcdic}, {"bcd", kBcd}}, kAscii);
  spec.hex_bitmap = top.Choice<bool>("bitmap", {{"binary", false}, {"hex", true}}, false);
  spec.tertiary_bitmap = top.Bool("tertiary-bitmap").value_or(false);
  if (top.Find("header") != nullptr) spec.header = ReadHeader(top);
  const Member fields = top.Object("fields");
  for (const auto& [key, value] : fields.Raw().items()) {
    const int number = FieldNumber(key, spec.tertiary_bitmap);
    const std::string where = "field " + std::to_string(number);
    if (!value.is_object()) Refuse(where, "is not a JSON object");
    spec.fields[static_cast<size_t>(number)] = ReadField(Member(value, where), number);
  }
  return spec;
}

}  // namespace

Iso8583SpecReading ParseIso8583Spec(std::string_view json, std::string_view file_name) {
  const std::string file = "The spec file " + std::string(file_name);
  Json parsed;
  try {
    parsed = Json::parse(json);
  } catch (const Json::parse_error& error) {
    // The parse error's byte position is put into the sentence, so the user sees where the JSON
    // broke off.
    return {std::nullopt,
            file + " is not JSON: it breaks off at byte " + std::to_string(error.byte) + "."};
  }
  try {
    return {ReadSpec(parsed), ""};
  } catch (const SpecRefusal& refusal) {
    // A refusal about the whole file reads "The spec file X is not a JSON object.". Any other
    // refusal puts the part first: "In the spec file X, field 2 has no "max", which is required.".
    if (refusal.where == "the file") return {std::nullopt, file + " " + refusal.rule + "."};
    return {std::nullopt, "In the spec file " + std::string(file_name) + ", " + refusal.where +
                              " " + refusal.rule + "."};
  }
}

Iso8583SpecReading ReadIso8583SpecFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file.is_open()) return {std::nullopt, "The spec file " + path + " cannot be read."};
  // Reads the whole file as raw bytes. Opening in binary mode keeps line endings unchanged.
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // bad() reports a read failure after a successful open. Reaching the end of the file alone does
  // not set it.
  if (file.bad()) return {std::nullopt, "The spec file " + path + " cannot be read."};
  return ParseIso8583Spec(text, path);
}

}  // namespace tobri
