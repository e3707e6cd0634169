// ASN.1 BER with definite lengths (X.690) decoded into one line per element, with the names of
// the universal types (X.680), OBJECT IDENTIFIERs in dotted form with libcrypto's long names,
// and the text of the string and time types.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tobri {

struct Asn1Decoded {
  std::string decoded;  // one line per element, LF after each, two spaces of indent per level
  std::string message;  // empty when every element decoded
  bool ok() const { return message.empty(); }
};

// Elements nested deeper than this are refused rather than followed.
inline constexpr int kAsn1MaxDepth = 200;

// The elements of der one after another at level 0. A constructed element's elements follow one
// level deeper; an OCTET STRING, or a BIT STRING with no unused bits, whose content is exactly
// one SEQUENCE or SET that decodes completely is shown opened as well.
Asn1Decoded DecodeAsn1(std::span<const uint8_t> der);

}  // namespace tobri
