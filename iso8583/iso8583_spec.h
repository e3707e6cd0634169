// The layout of ISO 8583 messages (ISO 8583:1987 and :1993): how the MTI, the bitmaps and each
// data element are written, as a layout file or a built-in layout describes them.
//
// Lengths are counted as the message counts them: bytes, or nibbles for an element whose count
// is nibbles; a `hex` element counts its characters (two a byte of the data they stand for). An
// element's shown value is text for `ascii` and `ebcdic`, hex digits for `hex` and `binary`,
// decimal digits for `bcd`.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tobri {

enum class Iso8583Encoding : uint8_t { kAscii, kEbcdic, kBcd, kBinary, kHex };

// The number of decimal digits of a variable element's length prefix; kFixed has none.
enum class Iso8583Prefix : uint8_t { kFixed = 0, kL = 1, kLL = 2, kLLL = 3, kLLLL = 4 };

enum class Iso8583Subfields : uint8_t { kNone, kPositional, kTlv };

// The highest element number: 128 with two bitmaps, 192 with a third.
inline constexpr int Iso8583MaxField = 192;
inline constexpr size_t Iso8583MaxHeaderBytes = 64;

struct Iso8583Pad {
  bool left = true;
  char character = '0';  // a hex digit for bcd, binary and hex; a printable one for text
};

struct Iso8583Subfield {
  std::string id;
  size_t length = 0;  // characters of the shown value
  std::string description;
};

struct Iso8583Field {
  bool present = false;  // whether the layout has this element
  std::string description;
  Iso8583Encoding encoding = Iso8583Encoding::kAscii;
  Iso8583Prefix prefix = Iso8583Prefix::kFixed;
  Iso8583Encoding prefix_encoding = Iso8583Encoding::kAscii;  // ascii, ebcdic, bcd or binary
  size_t max = 0;        // a fixed element's length, or the most a variable one's prefix may say
  bool nibbles = false;  // max and the prefix count nibbles (bcd and binary only)
  std::optional<Iso8583Pad> pad;
  Iso8583Subfields subfields = Iso8583Subfields::kNone;
  std::vector<Iso8583Subfield> positional;  // for kPositional, in order
  bool mask = false;                        // whether the decoded text masks the value
};

struct Iso8583Header {
  Iso8583Encoding encoding = Iso8583Encoding::kAscii;  // ascii, ebcdic or binary
  size_t length = 0;                                   // bytes, 1 to Iso8583MaxHeaderBytes
  std::string description;
};

struct Iso8583Spec {
  std::string name;
  std::string description;
  Iso8583Encoding mti = Iso8583Encoding::kAscii;  // ascii, ebcdic (4 characters) or bcd (2 bytes)
  bool hex_bitmap = false;                        // 16 ASCII hex characters a bitmap, or 8 bytes
  bool tertiary_bitmap = false;                   // bit 65 flags a third bitmap
  std::optional<Iso8583Header> header;
  std::array<Iso8583Field, Iso8583MaxField + 1>
      fields;  // indexed by element number; 0 and 1 unused
};

// The built-in layouts, by the names the command line gives them.
enum class Iso8583BuiltinSpec { k87Ascii, k87AsciiBinary, k87Bcd, k93Ascii, k93AsciiBinary };

struct Iso8583BuiltinName {
  Iso8583BuiltinSpec spec;
  const char* name;  // "87ascii"
};
inline constexpr Iso8583BuiltinName kIso8583BuiltinNames[] = {
    {Iso8583BuiltinSpec::k87Ascii, "87ascii"},
    {Iso8583BuiltinSpec::k87AsciiBinary, "87ascii-binary"},
    {Iso8583BuiltinSpec::k87Bcd, "87bcd"},
    {Iso8583BuiltinSpec::k93Ascii, "93ascii"},
    {Iso8583BuiltinSpec::k93AsciiBinary, "93ascii-binary"},
};

Iso8583Spec BuiltinIso8583Spec(Iso8583BuiltinSpec which);

// Whether the element is masked unless the layout says otherwise: PAN (2), extended PAN (34) and
// the tracks (35, 36, 45).
bool Iso8583MaskedByDefault(int number);

// The largest length the prefix can say: 9, 99, 999 or 9,999 digits; 255 or 65,535 binary.
size_t Iso8583PrefixLimit(Iso8583Prefix prefix, Iso8583Encoding prefix_encoding);

// The number of bytes the length prefix takes in the message.
size_t Iso8583PrefixBytes(Iso8583Prefix prefix, Iso8583Encoding prefix_encoding);

// The number of characters of the shown value of an element of `length` (as the message counts
// it): twice the bytes for bcd and binary counted in bytes, the count itself otherwise.
size_t Iso8583ShownLength(const Iso8583Field& field, size_t length);

// The number of bytes in the message of an element of `length`.
size_t Iso8583DataBytes(const Iso8583Field& field, size_t length);

// "ascii", "ebcdic", "bcd", "binary", "hex".
std::string_view Iso8583EncodingName(Iso8583Encoding encoding);

}  // namespace tobri
