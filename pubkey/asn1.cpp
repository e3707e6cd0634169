// The ASN.1 walker: tag, length and value of each element, read within the one holding it.
#include "pubkey/asn1.h"

#include <openssl/objects.h>

#include <array>
#include <cstdio>
#include <vector>

#include "tools/utf8.h"

namespace tobri {

namespace {

// X.680's names of the universal types, by tag number; null where it names none.
// clang-format off
constexpr std::array<const char*, 31> kUniversalNames = {
    nullptr, "BOOLEAN", "INTEGER", "BIT STRING", "OCTET STRING", "NULL", "OBJECT IDENTIFIER",
    "ObjectDescriptor", "EXTERNAL", "REAL", "ENUMERATED", "EMBEDDED PDV", "UTF8String",
    "RELATIVE-OID", nullptr, nullptr, "SEQUENCE", "SET", "NumericString", "PrintableString",
    "TeletexString", "VideotexString", "IA5String", "UTCTime", "GeneralizedTime",
    "GraphicString", "VisibleString", "GeneralString", "UniversalString", "CHARACTER STRING",
    "BMPString"};
// clang-format on

constexpr uint8_t kClassMask = 0xC0, kConstructed = 0x20;
constexpr uint8_t kUniversal = 0x00, kApplication = 0x40, kContext = 0x80;
constexpr uint64_t kOctetString = 4, kBitString = 3, kOid = 6, kUtf8 = 12, kBmp = 30;

struct Header {
  uint8_t first = 0;  // the identifier octet: class and constructed bit
  uint64_t number = 0;
  size_t header_length = 0;
  size_t length = 0;
};

std::string TagName(const Header& h) {
  const std::string n = std::to_string(h.number);
  switch (h.first & kClassMask) {
    case kUniversal:
      if (h.number < kUniversalNames.size() && kUniversalNames[h.number])
        return kUniversalNames[h.number];
      return "[UNIVERSAL " + n + "]";
    case kApplication:
      return "[APPLICATION " + n + "]";
    case kContext:
      return "[" + n + "]";
    default:
      return "[PRIVATE " + n + "]";
  }
}

std::string Hex(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(2 * bytes.size());
  for (uint8_t b : bytes) {
    hex.push_back(kDigits[b >> 4]);
    hex.push_back(kDigits[b & 15]);
  }
  return hex;
}

// A code point of a string's text: controls as \xNN, the rest as UTF-8.
void AppendCharacter(uint32_t c, std::string& out) {
  if (c < 0x20 || c == 0x7F) {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(c));
    out += escaped;
  } else if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool Utf8Text(std::span<const uint8_t> v, std::string& text) {
  if (FindInvalidUtf8(v.data(), v.size()) != kValidUtf8) return false;
  for (uint8_t b : v) {
    if (b < 0x80)
      AppendCharacter(b, text);
    else
      text.push_back(static_cast<char>(b));
  }
  return true;
}

bool BmpText(std::span<const uint8_t> v, std::string& text) {
  if (v.size() % 2 != 0) return false;
  for (size_t i = 0; i < v.size(); i += 2) {
    uint32_t unit = static_cast<uint32_t>(v[i] << 8 | v[i + 1]);
    if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 3 >= v.size()) return false;
      uint32_t low = static_cast<uint32_t>(v[i + 2] << 8 | v[i + 3]);
      if (low < 0xDC00 || low > 0xDFFF) return false;
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    }
    AppendCharacter(unit, text);
  }
  return true;
}

bool AsciiText(std::span<const uint8_t> v, std::string& text) {
  for (uint8_t b : v) {
    if (b >= 0x80) return false;
    AppendCharacter(b, text);
  }
  return true;
}

std::string OidReading(std::span<const uint8_t> v) {
  std::vector<uint8_t> der = {0x06};
  if (v.empty() || v.size() > 0x7F) {
    if (v.empty()) return {};
    der.push_back(0x84);
    for (int shift = 24; shift >= 0; shift -= 8)
      der.push_back(static_cast<uint8_t>(v.size() >> shift));
  } else {
    der.push_back(static_cast<uint8_t>(v.size()));
  }
  der.insert(der.end(), v.begin(), v.end());
  const unsigned char* data = der.data();
  ASN1_OBJECT* oid = d2i_ASN1_OBJECT(nullptr, &data, static_cast<long>(der.size()));
  if (!oid) return {};
  std::string reading;
  int length = OBJ_obj2txt(nullptr, 0, oid, 1);
  if (length > 0) {
    reading.resize(static_cast<size_t>(length) + 1);
    OBJ_obj2txt(reading.data(), length + 1, oid, 1);
    reading.resize(static_cast<size_t>(length));
    int nid = OBJ_obj2nid(oid);
    if (nid != NID_undef && OBJ_nid2ln(nid)) reading += std::string(" ") + OBJ_nid2ln(nid);
  }
  ASN1_OBJECT_free(oid);
  return reading;
}

// The reading after a primitive universal element's value; empty for none.
std::string Reading(uint64_t number, std::span<const uint8_t> v) {
  if (number == kOid) return OidReading(v);
  std::string text;
  bool read = false;
  if (number == kUtf8) read = Utf8Text(v, text);
  if (number == kBmp) read = BmpText(v, text);
  if (number == 18 || number == 19 || number == 22 || number == 23 || number == 24 || number == 26)
    read = AsciiText(v, text);
  return read ? "\"" + text + "\"" : std::string();
}

class Walker {
 public:
  explicit Walker(std::span<const uint8_t> der) : der_(der) {}

  // The elements of der_[begin, end) at `level`; false with message_ set at the first fault.
  bool Elements(size_t begin, size_t end, int level) {
    if (level > kAsn1MaxDepth) {
      message_ = "The element at offset " + std::to_string(begin) + " is nested more than " +
                 std::to_string(kAsn1MaxDepth) + " levels deep.";
      return false;
    }
    for (size_t at = begin; at < end;) {
      Header h;
      if (!ReadHeader(at, end, h)) return false;
      size_t content = at + h.header_length;
      std::string line(2 * static_cast<size_t>(level), ' ');
      line += TagName(h) + " (" + std::to_string(h.length) + ")";
      if (h.first & kConstructed) {
        out_ += line + "\n";
        if (!Elements(content, content + h.length, level + 1)) return false;
      } else {
        std::span<const uint8_t> value = der_.subspan(content, h.length);
        if (!value.empty()) line += " " + Hex(value);
        if ((h.first & kClassMask) == kUniversal) {
          std::string reading = Reading(h.number, value);
          if (!reading.empty()) line += "  " + reading;
        }
        out_ += line + "\n";
        if ((h.first & kClassMask) == kUniversal) Open(h.number, content, h.length, level);
      }
      at = content + h.length;
    }
    return true;
  }

  std::string out_;
  std::string message_;

 private:
  bool Refuse(size_t at, const std::string& what) {
    message_ = "The element at offset " + std::to_string(at) + " " + what;
    return false;
  }

  bool ReadHeader(size_t at, size_t end, Header& h) {
    size_t p = at;
    h.first = der_[p++];
    h.number = h.first & 0x1F;
    if (h.number == 0x1F) {
      h.number = 0;
      uint8_t b = 0x80;
      while (b & 0x80) {
        if (p >= end) return Refuse(at, "has a truncated tag.");
        if (h.number >> 56) return Refuse(at, "has a tag number too large to read.");
        b = der_[p++];
        h.number = (h.number << 7) | (b & 0x7F);
      }
    }
    if (p >= end) return Refuse(at, "has a truncated length.");
    uint8_t first_length = der_[p++];
    if (first_length == 0x80) return Refuse(at, "has an indefinite length, which is not decoded.");
    if (first_length < 0x80) {
      h.length = first_length;
    } else {
      size_t count = first_length & 0x7F;
      if (count > 4) return Refuse(at, "has a length of more than four bytes.");
      if (end - p < count) return Refuse(at, "has a truncated length.");
      h.length = 0;
      for (size_t i = 0; i < count; ++i) h.length = (h.length << 8) | der_[p++];
    }
    h.header_length = p - at;
    size_t remain = end - p;
    if (h.length > remain)
      return Refuse(at, "says " + std::to_string(h.length) + " bytes; " + std::to_string(remain) +
                            " remain.");
    return true;
  }

  // An OCTET STRING or BIT STRING holding exactly one SEQUENCE or SET is shown opened.
  void Open(uint64_t number, size_t content, size_t length, int level) {
    if (number == kBitString) {
      if (length == 0 || der_[content] != 0) return;
      ++content;
      --length;
    } else if (number != kOctetString) {
      return;
    }
    if (length < 2 || (der_[content] != 0x30 && der_[content] != 0x31)) return;
    Walker inner(der_);
    Header h;
    if (!inner.ReadHeader(content, content + length, h) || h.header_length + h.length != length ||
        !inner.Elements(content, content + length, level + 1))
      return;
    out_ += inner.out_;
  }

  std::span<const uint8_t> der_;
};

}  // namespace

Asn1Decoded DecodeAsn1(std::span<const uint8_t> der) {
  Walker walker(der);
  Asn1Decoded decoded;
  if (walker.Elements(0, der.size(), 0))
    decoded.decoded = std::move(walker.out_);
  else
    decoded.message = std::move(walker.message_);
  return decoded;
}

}  // namespace tobri
