// The ASN.1 walker: one line per element in the page's format, and the offset of each fault.
#include "pubkey/asn1.h"

#include <gtest/gtest.h>

#include "pubkey/pem.h"
#include "tests/support/hex.h"

namespace tobri {
namespace {

using testing::HexToBytes;

struct DecodeCase {
  const char* der;
  const char* decoded;
};

// clang-format off
const DecodeCase kDecodeCases[] = {
    {"300D06092A864886F70D01010B0500",
     "SEQUENCE (13)\n"
     "  OBJECT IDENTIFIER (9) 2A864886F70D01010B  1.2.840.113549.1.1.11 sha256WithRSAEncryption\n"
     "  NULL (0)\n"},
    {"06082A8648CE3D030107", "OBJECT IDENTIFIER (8) 2A8648CE3D030107  1.2.840.10045.3.1.7 prime256v1\n"},
    {"06032B0601", "OBJECT IDENTIFIER (3) 2B0601  1.3.6.1 iana\n"},
    {"0603883703", "OBJECT IDENTIFIER (3) 883703  2.999.3\n"},    // no name
    {"060180", "OBJECT IDENTIFIER (1) 80\n"},                     // not an OID's encoding
    {"13025553", "PrintableString (2) 5553  \"US\"\n"},
    {"1300", "PrintableString (0)  \"\"\n"},
    {"0C0461C3A90A", "UTF8String (4) 61C3A90A  \"a\xC3\xA9\\x0A\"\n"},
    {"0C01FF", "UTF8String (1) FF\n"},                             // not UTF-8: no reading
    {"16027F22", "IA5String (2) 7F22  \"\\x7F\"\"\n"},             // only controls escaped
    {"160180", "IA5String (1) 80\n"},
    {"1E0400410042", "BMPString (4) 00410042  \"AB\"\n"},
    {"1E04D83DDE00", "BMPString (4) D83DDE00  \"\xF0\x9F\x98\x80\"\n"},
    {"1E02DC00", "BMPString (2) DC00\n"},
    {"170D3236303130313030303030305A",
     "UTCTime (13) 3236303130313030303030305A  \"260101000000Z\"\n"},
    {"A003020101", "[0] (3)\n  INTEGER (1) 01\n"},
    {"8001FF", "[0] (1) FF\n"},
    {"5F2001AA", "[APPLICATION 32] (1) AA\n"},
    {"DF0100", "[PRIVATE 1] (0)\n"},
    {"0F00", "[UNIVERSAL 15] (0)\n"},
    {"2C00", "UTF8String (0)\n"},  // constructed: no value, no reading
    {"05000500", "NULL (0)\nNULL (0)\n"},
    {"0405300302010A", "OCTET STRING (5) 300302010A\n  SEQUENCE (3)\n    INTEGER (1) 0A\n"},
    {"030600310302010A", "BIT STRING (6) 00310302010A\n  SET (3)\n    INTEGER (1) 0A\n"},
    {"030601300302010A", "BIT STRING (6) 01300302010A\n"},           // unused bits: not opened
    {"0406300302010A00", "OCTET STRING (6) 300302010A00\n"},         // more than one element
    {"0405300305020A", "OCTET STRING (5) 300305020A\n"},             // does not decode
    {"040302010A", "OCTET STRING (3) 02010A\n"},                     // not a SEQUENCE or SET
    {"0482000105", "OCTET STRING (1) 05\n"},                          // long form
};
// clang-format on

TEST(Asn1Decode, LinesAsThePageWritesThem) {
  for (const DecodeCase& c : kDecodeCases) {
    Asn1Decoded decoded = DecodeAsn1(HexToBytes(c.der));
    EXPECT_TRUE(decoded.ok()) << c.der << ": " << decoded.message;
    EXPECT_EQ(decoded.decoded, c.decoded) << c.der;
  }
}

TEST(Asn1Decode, FaultsNamedWithTheirOffset) {
  const DecodeCase cases[] = {
      {"3080", "The element at offset 0 has an indefinite length, which is not decoded."},
      {"300A0500", "The element at offset 0 says 10 bytes; 2 remain."},
      {"0500300305020000", "The element at offset 4 says 2 bytes; 1 remain."},
      {"1F", "The element at offset 0 has a truncated tag."},
      {"1F81", "The element at offset 0 has a truncated tag."},
      {"05", "The element at offset 0 has a truncated length."},
      {"048200", "The element at offset 0 has a truncated length."},
      {"04850000000001", "The element at offset 0 has a length of more than four bytes."},
  };
  for (const DecodeCase& c : cases) {
    Asn1Decoded decoded = DecodeAsn1(HexToBytes(c.der));
    EXPECT_EQ(decoded.message, c.decoded) << c.der;
    EXPECT_TRUE(decoded.decoded.empty());
  }
  // Nesting deeper than the walker follows: refused, not a stack overflow.
  const size_t levels = kAsn1MaxDepth + 2;
  std::vector<uint8_t> chain = {0x05, 0x00};
  for (size_t i = 0; i < levels; ++i) {
    std::vector<uint8_t> outer = {0x30, 0x84, 0, 0, 0, 0};
    uint32_t length = static_cast<uint32_t>(chain.size());
    for (int b = 0; b < 4; ++b) outer[2 + b] = static_cast<uint8_t>(length >> (24 - 8 * b));
    outer.insert(outer.end(), chain.begin(), chain.end());
    chain = outer;
  }
  Asn1Decoded decoded = DecodeAsn1(chain);
  EXPECT_EQ(decoded.message, "The element at offset " + std::to_string(6 * (kAsn1MaxDepth + 1)) +
                                 " is nested more than " + std::to_string(kAsn1MaxDepth) +
                                 " levels deep.");
}

// The ASN.1 page takes PEM of any label, an encrypted key's too.
TEST(Asn1Decode, PemOfAnyLabel) {
  PemRead pem = ReadPem(
      "-----BEGIN ENCRYPTED PRIVATE KEY-----\nMAMCAQo=\n-----END ENCRYPTED PRIVATE KEY-----\n",
      true);
  ASSERT_TRUE(pem.ok()) << pem.message;
  EXPECT_EQ(DecodeAsn1(pem.blocks[0].der.span()).decoded, "SEQUENCE (3)\n  INTEGER (1) 0A\n");
}

}  // namespace
}  // namespace tobri
