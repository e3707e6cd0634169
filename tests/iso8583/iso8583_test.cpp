// ISO 8583 messages: the published examples of tests/vectors/iso8583 (pyiso8583, moov-io/iso8583,
// a MAC from a moov-io/iso8583 issue) decoded and encoded byte for byte, the worked examples of the
// command-line contract, the built-in layouts against their spec-file form, and decode(encode(x))
// under every built-in layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ciphers/block_cipher.h"
#include "ciphers/mac.h"
#include "iso8583/iso8583_message.h"
#include "iso8583/iso8583_spec.h"
#include "iso8583/iso8583_spec_file.h"
#include "tests/support/hex.h"
#include "tests/support/vectors.h"

namespace tobri::testing {
namespace {

// Looks the name up in kIso8583BuiltinNames. An unknown name records a non-fatal failure and
// returns a default spec, so the test continues rather than stopping here.
Iso8583Spec Builtin(const std::string& name) {
  for (const Iso8583BuiltinName& builtin : kIso8583BuiltinNames)
    if (name == builtin.name) return BuiltinIso8583Spec(builtin.spec);
  ADD_FAILURE() << "no built-in spec " << name;
  return {};
}

// ParseIso8583Spec takes text, so the loaded JSON is serialized again with dump(). On a parse
// error the expectation fails, and an empty spec is returned so the test can go on and fail later.
Iso8583Spec VectorSpecFile(const std::string& path) {
  const nlohmann::json file = LoadVectorFile("iso8583/" + path);
  const Iso8583SpecReading reading = ParseIso8583Spec(file.dump(), path);
  EXPECT_EQ(reading.error, "");
  return reading.spec.value_or(Iso8583Spec{});
}

// A case's layout: a built-in by name, or a layout file of tests/vectors/iso8583.
Iso8583Spec CaseSpec(const nlohmann::json& c) {
  // A case's "spec_file" wins over "spec". With neither key, the case uses the "87ascii" built-in.
  return c.contains("spec_file") ? VectorSpecFile(c.at("spec_file"))
                                 : Builtin(c.value("spec", "87ascii"));
}

Bytes MessageBytes(const nlohmann::json& c, const std::string& key = "message") {
  const std::string text = c.at(key);
  // With "message_format" set to "text", the string's characters are the message bytes. Any other
  // value, or no key, means the string is read as hex.
  if (c.value("message_format", "hex") == "text") return Bytes(text.begin(), text.end());
  return HexToBytes(text);
}

// Gathers matching cases from every group, in file order. Each button ("decode", "encode", "mac",
// "verify-mac") feeds its own parameterized suite.
std::vector<nlohmann::json> CasesOf(const std::string& button) {
  const nlohmann::json file = LoadVectorFile("iso8583/messages.json");
  std::vector<nlohmann::json> cases;
  for (const nlohmann::json& group : file.at("groups"))
    for (const nlohmann::json& c : group.at("cases"))
      if (c.at("button") == button) cases.push_back(c);
  return cases;
}

// The decoded text with masking: decoded_masked where masking changes it.
std::string MaskedText(const nlohmann::json& c) {
  // Cases where masking leaves the text unchanged need only "decoded", which then serves as the
  // default.
  return c.value("decoded_masked", c.at("decoded").get<std::string>());
}

class DecodeVectors : public ::testing::TestWithParam<nlohmann::json> {};

TEST_P(DecodeVectors, DecodesAndEncodesBack) {
  const nlohmann::json& c = GetParam();
  const Iso8583Spec spec = CaseSpec(c);
  const Bytes message = MessageBytes(c);
  // The last argument turns masking off here, so the values can be compared and encoded again. The
  // masked decode below passes true.
  const Iso8583Decoding plain = DecodeIso8583(spec, message, Iso8583LengthHeader::kNone, false);
  ASSERT_TRUE(plain.ok()) << plain.refusal;
  EXPECT_EQ(plain.mti, c.at("mti"));
  EXPECT_EQ(plain.bitmap, c.at("bitmap"));
  EXPECT_EQ(plain.decoded, c.at("decoded"));
  // Expected values are keyed by field number as a string, so each element's number is converted
  // before comparing. A listed field that was not decoded fails through found.
  for (const auto& [number, value] : c.at("values").items()) {
    bool found = false;
    for (const Iso8583Element& element : plain.elements)
      if (std::to_string(element.number) == number) {
        EXPECT_EQ(element.value, value) << "field " << number;
        found = true;
      }
    EXPECT_TRUE(found) << "field " << number;
  }
  const Iso8583Decoding masked = DecodeIso8583(spec, message, Iso8583LengthHeader::kNone, true);
  EXPECT_EQ(masked.decoded, MaskedText(c));

  // Packing the decoded values again gives the message byte for byte.
  std::vector<Iso8583FieldValue> fields;
  // Only the unmasked values are packed again, together with the header that decoding returned,
  // because masked digits could not reproduce the original bytes.
  for (const Iso8583Element& element : plain.elements)
    fields.push_back({element.number, element.value});
  const Iso8583Encoded encoded =
      EncodeIso8583(spec, plain.mti, plain.header, fields, Iso8583LengthHeader::kNone, false);
  ASSERT_TRUE(encoded.ok()) << encoded.refusal;
  EXPECT_EQ(BytesToHex(encoded.message), BytesToHex(message));
}

INSTANTIATE_TEST_SUITE_P(Vectors, DecodeVectors, ::testing::ValuesIn(CasesOf("decode")));

class EncodeVectors : public ::testing::TestWithParam<nlohmann::json> {};

TEST_P(EncodeVectors, EncodesAsPublished) {
  const nlohmann::json& c = GetParam();
  // The fields come as text with one "number value" pair per line, as in the contract test below.
  const Iso8583FieldsReading fields = ParseIso8583Fields(c.at("fields").get<std::string>());
  ASSERT_TRUE(fields.ok()) << fields.refusal;
  const Iso8583Encoded encoded = EncodeIso8583(CaseSpec(c), c.at("mti").get<std::string>(), "",
                                               fields.fields, Iso8583LengthHeader::kNone, true);
  ASSERT_TRUE(encoded.ok()) << encoded.refusal;
  EXPECT_EQ(BytesToHex(encoded.message), BytesToHex(MessageBytes(c)));
  EXPECT_EQ(encoded.bitmap, c.at("bitmap"));
  EXPECT_EQ(encoded.decoded, c.at("decoded"));
}

INSTANTIATE_TEST_SUITE_P(Vectors, EncodeVectors, ::testing::ValuesIn(CasesOf("encode")));

// ISO 9797-1 MAC algorithm 1 with the chosen cipher, padding method 1, as the page will compute it.
Bytes CbcMacOf(const Bytes& key, const Bytes& data) {
  CipherSchedule schedule;
  // A failure in prepare_key or CbcMac is only flagged, and the MAC buffer is still returned. The
  // buffer is one cipher block long, and Padding::kZeros is the zero padding of padding method 1.
  EXPECT_TRUE(TripleDesCipher.prepare_key(key.data(), key.size(), schedule));
  Bytes mac(TripleDesCipher.block_bytes);
  EXPECT_TRUE(
      CbcMac(TripleDesCipher, schedule, Padding::kZeros, data.data(), data.size(), mac.data()));
  return mac;
}

class MacVectors : public ::testing::TestWithParam<nlohmann::json> {};

TEST_P(MacVectors, MacDataAndMessageWithMac) {
  const nlohmann::json& c = GetParam();
  // Any other algorithm stops the case at once.
  ASSERT_EQ(c.at("algorithm"), "cbc-mac");
  const Iso8583Spec spec = CaseSpec(c);
  const Iso8583MacInput input =
      Iso8583MacData(spec, HexToBytes(c.at("message")), Iso8583LengthHeader::kNone);
  ASSERT_TRUE(input.ok()) << input.refusal;
  EXPECT_EQ(BytesToHex(input.mac_data), c.at("mac-data"));
  const Bytes mac = CbcMacOf(HexToBytes(c.at("key")), input.mac_data);
  EXPECT_EQ(BytesToHex(mac), c.at("mac"));
  // A verify-mac message already carries its MAC. The carried value must equal the computed one,
  // and the case returns before any MAC is put in.
  if (c.at("button") == "verify-mac") {
    ASSERT_TRUE(input.carries_mac);
    EXPECT_EQ(BytesToHex(input.carried), c.at("mac"));
    return;
  }
  // For a mac case, the computed MAC is put into the message, which must then match the published
  // message with MAC.
  const Iso8583WithMac with_mac = Iso8583PutMac(spec, input, mac, Iso8583LengthHeader::kNone);
  ASSERT_TRUE(with_mac.ok()) << with_mac.refusal;
  EXPECT_EQ(BytesToHex(with_mac.message), c.at("message-with-mac"));
}

std::vector<nlohmann::json> MacCases() {
  // Both buttons share one suite, with the mac cases first.
  std::vector<nlohmann::json> cases = CasesOf("mac");
  for (const nlohmann::json& c : CasesOf("verify-mac")) cases.push_back(c);
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Vectors, MacVectors, ::testing::ValuesIn(MacCases()));

// The worked examples of the command-line contract.
TEST(Iso8583Contract, EncodeThenDecodeAsText) {
  const Iso8583FieldsReading fields = ParseIso8583Fields(
      "2 4761739001010119\n3 000000\n4 1000\n11 1234\n14 2512\n22 051\n41 TERM0001\n49 978");
  ASSERT_TRUE(fields.ok()) << fields.refusal;
  // Worked example: fields 2, 3, 4, 11, 14, 22, 41 and 49 give the bitmap 7024040000808000. The
  // nibble 7 sets bits 2 to 4, the 2 sets bit 11, the 4 sets bit 14, and so on. Short numeric
  // values are zero-padded on the left, so 1000 becomes 000000001000 and 1234 becomes 001234.
  const Iso8583Spec spec = Builtin("87ascii");
  const Iso8583Encoded encoded =
      EncodeIso8583(spec, "0200", "", fields.fields, Iso8583LengthHeader::kNone, true);
  ASSERT_TRUE(encoded.ok()) << encoded.refusal;
  // Under 87ascii every byte is a printable character, so the text form is the message itself. The
  // variable PAN keeps its length prefix "16".
  const Iso8583Text text = WriteIso8583Text(encoded.message);
  EXPECT_EQ(text.text,
            "020070240400008080001647617390010101190000000000000010000012342512051TERM0001978");
  const std::string decoded =
      "MTI 0200\n"
      "BITMAP 7024040000808000\n"
      "002 (16) 476173******0119  Primary Account Number (PAN)\n"
      "003 (6) 000000  Processing Code\n"
      "004 (12) 000000001000  Amount, Transaction\n"
      "011 (6) 001234  System Trace Audit Number\n"
      "014 (4) 2512  Date, Expiration\n"
      "022 (3) 051  Point-of-Service Entry Mode\n"
      "041 (8) TERM0001  Card Acceptor Terminal ID\n"
      "049 (3) 978  Currency Code, Transaction";
  EXPECT_EQ(encoded.decoded, decoded);
  // Reading the text back and decoding it with masking must give the same listing as encoding did,
  // which shows the text form round-trips.
  const Iso8583Bytes read = ReadIso8583Text(text.text);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(DecodeIso8583(spec, read.bytes, Iso8583LengthHeader::kNone, true).decoded, decoded);
}

TEST(Iso8583Contract, BinaryBitmapTrackAndIccData) {
  // Track 2 is "4761739001010119=25122011143804400000": its separator one byte, 3D, as its length
  // of 37 requires.
  const Bytes message = HexToBytes(
      "30313030500000002000020031363437363137333930303130313031313930303030303030303235303033373437"
      "36313733393030313031303131393D32353132323031313134333830343430303030303033349F2608C8D7A3E1F2"
      "B4C5D69F2701809F360200415A0847617390010101195F340101");
  // In 87ascii-binary the bitmap is raw bytes but is listed as hex. Field 55's value line is
  // empty, and its TLV items are listed indented below it, with the PAN in tag 5A masked like
  // field 2.
  const Iso8583Decoding decoding =
      DecodeIso8583(Builtin("87ascii-binary"), message, Iso8583LengthHeader::kNone, true);
  ASSERT_TRUE(decoding.ok()) << decoding.refusal;
  EXPECT_EQ(decoding.decoded,
            "MTI 0100\n"
            "BITMAP 5000000020000200\n"
            "002 (16) 476173******0119  Primary Account Number (PAN)\n"
            "004 (12) 000000002500  Amount, Transaction\n"
            "035 (37) 476173***************************0000  Track 2 Data\n"
            "055 (34)  ICC data\n"
            "  9F26 (8) C8D7A3E1F2B4C5D6  Application Cryptogram\n"
            "  9F27 (1) 80  Cryptogram Information Data\n"
            "  9F36 (2) 0041  Application Transaction Counter (ATC)\n"
            "  5A (8) 476173******0119  Application Primary Account Number (PAN)\n"
            "  5F34 (1) 01  Application Primary Account Number (PAN) Sequence Number");
}

TEST(Iso8583Contract, MacVerifiedAgainstAWrongOne) {
  // The layout comes from a vector file rather than a built-in.
  const Iso8583Spec spec = VectorSpecFile("layouts/bcd-0800.json");
  const Iso8583MacInput input = Iso8583MacData(
      spec,
      HexToBytes("080060380401088100011683729900002244669512820000020951400531010006199900120000"
                 "000024313930303030323900070200043030303023D628CF6063AD4F"),
      Iso8583LengthHeader::kNone);
  ASSERT_TRUE(input.ok()) << input.refusal;
  // The message carries a MAC, which Iso8583MacData returns as it is. The MAC computed over the
  // MAC data differs from it only in the last hex digit, so the test checks that the carried value
  // is reported unchanged rather than replaced by the computed one.
  ASSERT_TRUE(input.carries_mac);
  EXPECT_EQ(BytesToHex(input.carried), "23D628CF6063AD4F");
  EXPECT_EQ(BytesToHex(CbcMacOf(HexToBytes("1A1B1C1D1E1F2A2B2C2D2E2F3A3B3C3D"), input.mac_data)),
            "23D628CF6063AD4E");
}

// A message without the MAC field: the MAC data have its bit set (a hex bitmap's character in
// upper case, the rest as typed), and the message with the MAC carries the field and a new length
// header.
TEST(Iso8583Mac, BitSetInAHexBitmapAndLengthHeaderRewritten) {
  // The bitmap's first nibble 4 sets bit 2 and its last nibble a sets bits 61 and 63. The body
  // counts 4 + 16 + 12 + 6 + 5 = 43 characters, hence the header "0043".
  const std::string body = "0200400000000000000a101234567890003abc002xy";  // fields 2, 61, 63
  const std::string framed = "0043" + body;
  const Iso8583MacInput input = Iso8583MacData(
      Builtin("87ascii"), Bytes(framed.begin(), framed.end()), Iso8583LengthHeader::kAscii4);
  ASSERT_TRUE(input.ok()) << input.refusal;
  EXPECT_EQ(input.field, 64);
  EXPECT_FALSE(input.carries_mac);
  EXPECT_EQ(input.mac_bytes, 8u);
  const std::string data(input.mac_data.begin(), input.mac_data.end());
  // Setting bit 64 turns the last bitmap nibble a into B, in upper case. The MAC field itself is
  // not yet part of the data.
  EXPECT_EQ(data, "0200400000000000000B101234567890003abc002xy");
  // The MAC given is 16 bytes, and only the leftmost 8 go into field 64.
  const Bytes mac = HexToBytes("0123456789ABCDEF0011223344556677");  // leftmost 8 bytes go in
  const Iso8583WithMac with_mac =
      Iso8583PutMac(Builtin("87ascii"), input, mac, Iso8583LengthHeader::kAscii4);
  ASSERT_TRUE(with_mac.ok()) << with_mac.refusal;
  // The 8 MAC bytes appear as 16 hex characters in this layout, so the length becomes 43 + 16 =
  // 59.
  EXPECT_EQ(std::string(with_mac.message.begin(), with_mac.message.end()),
            "0059" + data + "0123456789ABCDEF");
  EXPECT_TRUE(
      DecodeIso8583(Builtin("87ascii"), with_mac.message, Iso8583LengthHeader::kAscii4, false)
          .ok());
  // A MAC shorter than the field is refused, and the refusal text gives both sizes.
  EXPECT_EQ(
      Iso8583PutMac(Builtin("87ascii"), input, HexToBytes("01020304"), Iso8583LengthHeader::kAscii4)
          .refusal,
      "The MAC is 4 bytes, shorter than field 64 (8 bytes).");
}

// The built-ins are the same definitions as their spec files in tests/vectors/iso8583/builtin.
class BuiltinSpecs : public ::testing::TestWithParam<Iso8583BuiltinName> {};

// When present differs, the ASSERT returns from this helper only, and the next field is still
// compared.
void ExpectSameField(const Iso8583Field& a, const Iso8583Field& b, int number) {
  SCOPED_TRACE("field " + std::to_string(number));
  ASSERT_EQ(a.present, b.present);
  EXPECT_EQ(a.description, b.description);
  EXPECT_EQ(a.encoding, b.encoding);
  EXPECT_EQ(a.prefix, b.prefix);
  // A fixed field's prefix encoding is not compared.
  if (a.prefix != Iso8583Prefix::kFixed) {
    EXPECT_EQ(a.prefix_encoding, b.prefix_encoding);
  }
  EXPECT_EQ(a.max, b.max);
  EXPECT_EQ(a.nibbles, b.nibbles);
  ASSERT_EQ(a.pad.has_value(), b.pad.has_value());
  if (a.pad) {
    EXPECT_EQ(a.pad->left, b.pad->left);
    EXPECT_EQ(a.pad->character, b.pad->character);
  }
  EXPECT_EQ(a.subfields, b.subfields);
  EXPECT_EQ(a.mask, b.mask);
}

TEST_P(BuiltinSpecs, SameAsTheSpecFile) {
  const Iso8583Spec builtin = BuiltinIso8583Spec(GetParam().spec);
  const Iso8583Spec file = VectorSpecFile("builtin/" + std::string(GetParam().name) + ".json");
  EXPECT_EQ(builtin.name, file.name);
  EXPECT_EQ(builtin.description, file.description);
  EXPECT_EQ(builtin.mti, file.mti);
  EXPECT_EQ(builtin.hex_bitmap, file.hex_bitmap);
  // Neither form may use a tertiary bitmap or a header.
  EXPECT_FALSE(builtin.tertiary_bitmap || file.tertiary_bitmap);
  EXPECT_FALSE(builtin.header || file.header);
  // The bound is inclusive, so entries 0 to Iso8583MaxField are all compared.
  for (int n = 0; n <= Iso8583MaxField; ++n)
    ExpectSameField(builtin.fields[static_cast<size_t>(n)], file.fields[static_cast<size_t>(n)], n);
}

// A value that fits each element exactly: its whole max for a fixed element, a shorter one (odd
// where nibbles allow) for a variable one; digits for numeric encodings, TLV for TLV fields.
std::string SampleValue(const Iso8583Field& field, int number) {
  // Every TLV field gets the same value. Its blank is dropped on decode, which the identity test
  // allows for.
  if (field.subfields == Iso8583Subfields::kTlv) return "9F02060000000123455A0847617390010101 19";
  const bool variable = field.prefix != Iso8583Prefix::kFixed;
  size_t length = Iso8583ShownLength(field, field.max);
  // A variable element is capped at 37 characters when it has nibbles, so the length can be odd,
  // and at 20 otherwise.
  if (variable) length = std::min<size_t>(length, field.nibbles ? 37 : 20);
  const bool whole_bytes = !field.nibbles && (field.encoding == Iso8583Encoding::kBinary ||
                                              field.encoding == Iso8583Encoding::kBcd ||
                                              field.encoding == Iso8583Encoding::kHex);
  // Whole-byte encodings need an even number of characters. For example, a fixed length of 3
  // becomes 2.
  if (whole_bytes) length -= length % 2;
  std::string value;
  for (size_t i = 0; i < length; ++i) {
    // Offsetting by the field number makes neighbouring fields start differently. For example, a
    // BCD field 2 starts "234…".
    const size_t k = i + static_cast<size_t>(number);
    switch (field.encoding) {
      case Iso8583Encoding::kBcd:
        value += static_cast<char>('0' + k % 10);
        break;
      case Iso8583Encoding::kBinary:
      case Iso8583Encoding::kHex:
        value += "0123456789ABCDEF"[k % 16];
        break;
      default:
        // Other encodings cycle through ten characters, including a blank and punctuation, to test
        // that they are carried as typed.
        value += " AZaz09~-/"[k % 10];
    }
  }
  return value;
}

TEST_P(BuiltinSpecs, DecodeOfEncodeIsTheIdentity) {
  const Iso8583Spec spec = BuiltinIso8583Spec(GetParam().spec);
  // Every element at once (two bitmaps), then each one alone.
  std::vector<Iso8583FieldValue> all;
  // Only fields 2 to 128 are filled. Filling any of 65 to 128 needs the second bitmap.
  for (int n = 2; n <= 128; ++n)
    if (spec.fields[static_cast<size_t>(n)].present)
      all.push_back({n, SampleValue(spec.fields[static_cast<size_t>(n)], n)});
  std::vector<std::vector<Iso8583FieldValue>> messages = {all};
  // The combined message comes first, then one message for each field alone.
  for (const Iso8583FieldValue& field : all) messages.push_back({field});
  for (const std::vector<Iso8583FieldValue>& fields : messages) {
    SCOPED_TRACE("first field " + std::to_string(fields.front().number));
    const Iso8583Encoded encoded =
        EncodeIso8583(spec, "0100", "", fields, Iso8583LengthHeader::kBinary2, false);
    ASSERT_TRUE(encoded.ok()) << encoded.refusal;
    const Iso8583Decoding decoding =
        DecodeIso8583(spec, encoded.message, Iso8583LengthHeader::kBinary2, false);
    ASSERT_TRUE(decoding.ok()) << decoding.refusal;
    EXPECT_EQ(decoding.mti, "0100");
    EXPECT_EQ(decoding.bitmap, encoded.bitmap);
    // Fields were added in ascending order, so the decoded elements must come back in the same
    // order.
    ASSERT_EQ(decoding.elements.size(), fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
      std::string typed = fields[i].value;
      std::erase(typed, ' ');  // the TLV value's blank is forgiven hex
      // In ASCII fields a blank is data, so the value must come back exactly as typed.
      if (spec.fields[static_cast<size_t>(fields[i].number)].encoding == Iso8583Encoding::kAscii)
        typed = fields[i].value;
      EXPECT_EQ(decoding.elements[i].number, fields[i].number);
      EXPECT_EQ(decoding.elements[i].value, typed) << "field " << fields[i].number;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Builtins, BuiltinSpecs, ::testing::ValuesIn(kIso8583BuiltinNames),
                         [](const ::testing::TestParamInfo<Iso8583BuiltinName>& param_info) {
                           // Hyphens are removed because test names allow only letters, digits and
                           // underscores. "Spec" is added in front, so "87ascii-binary" becomes
                           // "Spec87asciibinary".
                           std::string name = param_info.param.name;
                           std::erase(name, '-');
                           return "Spec" + name;
                         });

}  // namespace
}  // namespace tobri::testing
