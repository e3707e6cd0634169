// BER-TLV: the pyemv-carried decoding cases of emv.json compared object by object, a table of
// decoded texts, a table of refusals with their offsets and wording, and the exact round trip of
// every accepted input through EncodeTlv.
#include "payments/tlv.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/payments/emv_vectors.h"
#include "tests/support/hex.h"

namespace tobri::testing {
namespace {

// The tree in emv.json's form: [tag, value hex] for a primitive object, [tag, [objects]] for a
// constructed one.
nlohmann::json AsVectorList(const TlvList& list) {
  // Builds each object as a two-element JSON array, recursing into the children of constructed
  // objects so that nesting follows emv.json's layout.
  nlohmann::json objects = nlohmann::json::array();
  for (const TlvNode& node : list.objects) {
    const std::string tag = BytesToHex(node.tag.data(), node.tag.size());
    if (node.constructed)
      objects.push_back({tag, AsVectorList(node.children)});
    else
      objects.push_back({tag, BytesToHex(node.value.data(), node.value.size())});
  }
  return objects;
}

// Exact byte equality means the encoder must keep the original padding and long-form lengths, not
// only the content. Comparing the data as hex makes any difference print readably.
void ExpectRoundTrip(const Bytes& data) {
  const TlvDecoding decoding = DecodeTlv(data);
  ASSERT_EQ(decoding.problem, TlvProblem::kNone) << decoding.message;
  EXPECT_EQ(BytesToHex(EncodeTlv(decoding.objects)), BytesToHex(data));
}

class TlvVectors : public ::testing::TestWithParam<nlohmann::json> {};

// Each vector is checked twice: once for the decoded tree and once for re-encoding back to the
// same bytes.
TEST_P(TlvVectors, DecodeObjectByObject) {
  const nlohmann::json& c = GetParam();
  const Bytes data = HexToBytes(c.at("tlv"));
  const TlvDecoding decoding = DecodeTlv(data);
  ASSERT_EQ(decoding.problem, TlvProblem::kNone) << decoding.message;
  EXPECT_EQ(AsVectorList(decoding.objects), c.at("decoded"));
  ExpectRoundTrip(data);
}

INSTANTIATE_TEST_SUITE_P(Vectors, TlvVectors, ::testing::ValuesIn(EmvVectorCases("BER-TLV")));

// `decoded` is the expected output of `RenderTlv`, with objects separated by "\n" and no trailing
// newline.
struct DecodedCase {
  const char* name;
  const char* tlv;
  const char* decoded;
};

// A select response (FCI) and a GENERATE AC response (format 2) built from emv.json's values,
// multi-byte tags, long forms, padding, names left out.
const DecodedCase kDecodedCases[] = {
    {"Empty", "", ""},
    {"SelectResponse", "6F22840E315041592E5359532E4444463031A5108801015F2D02656EBF0C059F4D020B0A",
     "6F (34)  File Control Information (FCI) Template\n"
     "  84 (14) 315041592E5359532E4444463031  Dedicated File (DF) Name\n"
     "  A5 (16)  File Control Information (FCI) Proprietary Template\n"
     "    88 (1) 01  Short File Identifier (SFI)\n"
     "    5F2D (2) 656E  Language Preference \"en\"\n"
     "    BF0C (5)  File Control Information (FCI) Issuer Discretionary Data\n"
     "      9F4D (2) 0B0A  Log Entry"},
    {"GenerateAcResponse",
     "7728820219809404080101009F3602001C9F26088CAD6F2489C640B19F2701809F100706011203A0B800",
     "77 (40)  Response Message Template Format 2\n"
     "  82 (2) 1980  Application Interchange Profile\n"
     "  94 (4) 08010100  Application File Locator (AFL)\n"
     "  9F36 (2) 001C  Application Transaction Counter (ATC)\n"
     "  9F26 (8) 8CAD6F2489C640B1  Application Cryptogram\n"
     "  9F27 (1) 80  Cryptogram Information Data\n"
     "  9F10 (7) 06011203A0B800  Issuer Application Data"},
    {"EmptyValues", "9C009F0200",
     "9C (0)  Transaction Type\n9F02 (0)  Amount, Authorised (Numeric)"},
    {"UnknownTags", "9F820101FFDF0102ABCD",
     "9F8201 (1) FF\n"
     "DF01 (2) ABCD"},
    {"EmptyConstructed", "7000", "70 (0)  READ RECORD Response Message Template"},
    {"LongForms", "5A810847617390010100108282000195",
     "5A (8) 4761739001010010  Application Primary Account Number (PAN)\n"
     "82 (1) 95  Application Interchange Profile"},
    {"LongerForms", "9C8300000100708400000003820100",
     "9C (1) 00  Transaction Type\n"
     "70 (3)  READ RECORD Response Message Template\n"
     "  82 (1) 00  Application Interchange Profile"},
    {"PaddingEverywhere", "00FF9C0100FF0000700600FF9A01010000FFFF",
     "9C (1) 00  Transaction Type\n"
     "70 (6)  READ RECORD Response Message Template\n"
     "  9A (1) 01  Transaction Date"},
    {"OnlyPadding", "0000FFFF", ""},
};

class TlvDecoded : public ::testing::TestWithParam<DecodedCase> {};

// In the expected text each object's length is decimal, so "6F22" shows as "(34)". Children are
// indented two spaces per level, a constructed object shows no value, and an unknown tag is shown
// without a name.
TEST_P(TlvDecoded, RendersOneLinePerObject) {
  const DecodedCase& c = GetParam();
  const Bytes data = HexToBytes(c.tlv);
  const TlvDecoding decoding = DecodeTlv(data);
  ASSERT_EQ(decoding.problem, TlvProblem::kNone) << decoding.message;
  EXPECT_EQ(RenderTlv(decoding.objects), c.decoded);
  ExpectRoundTrip(data);
}

INSTANTIATE_TEST_SUITE_P(Table, TlvDecoded, ::testing::ValuesIn(kDecodedCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Offsets traced: two padding bytes put 70 at offset 2 and its value at 4. Inside the value, one
// 00 padding byte puts 9F8201 at 5; its length byte is at 8 and its value at 9. The final FF is
// trailing padding of the top-level list.
TEST(TlvNodes, KeepOffsetsFormsAndPadding) {
  const Bytes nested = HexToBytes("00FF7006009F82010100FF");
  const TlvDecoding d = DecodeTlv(nested);
  ASSERT_EQ(d.problem, TlvProblem::kNone) << d.message;
  ASSERT_EQ(d.objects.objects.size(), 1u);
  const TlvNode& outer = d.objects.objects[0];
  EXPECT_EQ(outer.offset, 2u);
  EXPECT_EQ(outer.padding_before.size(), 2u);
  EXPECT_TRUE(outer.constructed);
  EXPECT_EQ(outer.length, 6u);
  EXPECT_EQ(outer.value_offset, 4u);
  EXPECT_EQ(d.objects.trailing_padding.size(), 1u);
  ASSERT_EQ(outer.children.objects.size(), 1u);
  const TlvNode& inner = outer.children.objects[0];
  EXPECT_EQ(inner.offset, 5u);
  EXPECT_EQ(BytesToHex(inner.tag.data(), inner.tag.size()), "9F8201");
  EXPECT_EQ(inner.value_offset, 9u);
  EXPECT_EQ(BytesToHex(inner.value.data(), inner.value.size()), "00");
  EXPECT_EQ(outer.children.trailing_padding.size(), 0u);
  // The padding is a view into the decoded buffer, not a copy, so `nested` must outlive the
  // decoding that refers to it.
  EXPECT_EQ(outer.padding_before.data(), nested.data());
}

// A constructed object whose children change is written with the length of what it now holds.
TEST(TlvEncode, CountsAConstructedLengthFromItsChildren) {
  // 70 holds 9A0101 and 9F02, the latter with the long-form length 81 01, eight bytes in all.
  const Bytes data = HexToBytes("70089A01019F02810100");
  TlvDecoding d = DecodeTlv(data);
  ASSERT_EQ(d.problem, TlvProblem::kNone) << d.message;
  // After removing 9F02, only three bytes remain. The expected "7003" shows that the stored length
  // of 8 is not reused when encoding.
  d.objects.objects[0].children.objects.pop_back();
  EXPECT_EQ(BytesToHex(EncodeTlv(d.objects)), "70039A0101");
}

// What `offset` names depends on the problem: the tag's start for a cut tag, the length byte for a
// missing, cut or rejected length, and the value's start for a cut value or an object nested too
// deep.
struct RefusalCase {
  const char* name;
  const char* tlv;
  TlvProblem problem;
  size_t offset;
  const char* message;
};

// A length form past 84 is refused before its bytes are read. The all-FF four-byte length is read
// as 4294967295 and reported as a cut value, not wrapped. Inside a constructed object, the limit
// quoted is the end of the parent's value rather than the end of the data.
const RefusalCase kRefusalCases[] = {
    {"TagCut", "9F", TlvProblem::kTagCut, 0,
     "The tag at offset 0 is cut short: the data ends at offset 1, inside it."},
    {"LongTagCut", "9C009F8281", TlvProblem::kTagCut, 2,
     "The tag at offset 2 is cut short: the data ends at offset 5, inside it."},
    {"LengthMissing", "9F02", TlvProblem::kLengthCut, 2,
     "The length of 9F02 at offset 2 is missing: the data ends at offset 2."},
    {"LongLengthCut", "9C8201", TlvProblem::kLengthCut, 1,
     "The length of 9C at offset 1 is cut short: the data ends at offset 3, inside it."},
    {"ValueCut", "9C050102", TlvProblem::kValueCut, 2,
     "The value of 9C at offset 2 is cut short: its length is 5, but the data ends at offset 4."},
    {"IndefiniteLength", "7080", TlvProblem::kIndefiniteLength, 1,
     "The length of 70 at offset 1 is 80, the indefinite form, which EMV does not use."},
    {"LengthOf85Form", "9C850000000001FF", TlvProblem::kLengthTooLong, 1,
     "The length of 9C at offset 1 starts with 85: only the 81 to 84 long forms (up to 4 bytes "
     "of length) are read."},
    {"LengthOfFFForm", "9CFF", TlvProblem::kLengthTooLong, 1,
     "The length of 9C at offset 1 starts with FF: only the 81 to 84 long forms (up to 4 bytes "
     "of length) are read."},
    {"LengthOf84FormCut", "9C84000001", TlvProblem::kLengthCut, 1,
     "The length of 9C at offset 1 is cut short: the data ends at offset 5, inside it."},
    {"LengthOf84FormPastTheData", "9C84FFFFFFFF00", TlvProblem::kValueCut, 6,
     "The value of 9C at offset 6 is cut short: its length is 4294967295, but the data ends at "
     "offset 7."},
    {"LengthMissingInsideAValue", "70029F02", TlvProblem::kLengthCut, 4,
     "The length of 9F02 at offset 4 is missing: the value of 70 (at offset 0) ends at offset 4."},
    {"ValueRunsPastItsParent", "7003820219809A", TlvProblem::kValueCut, 4,
     "The value of 82 at offset 4 is cut short: its length is 2, but the value of 70 (at offset "
     "0) ends at offset 5."},
    {"FaultAfterGoodObjects", "9A01249F3601", TlvProblem::kValueCut, 6,
     "The value of 9F36 at offset 6 is cut short: its length is 1, but the data ends at offset 6."},
};

class TlvRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(TlvRefusals, GiveTheOffsetAndWhy) {
  const RefusalCase& c = GetParam();
  const TlvDecoding d = DecodeTlv(HexToBytes(c.tlv));
  EXPECT_EQ(d.problem, c.problem);
  EXPECT_EQ(d.offset, c.offset);
  EXPECT_EQ(d.message, c.message);
  // A refusal returns no objects at all, even when complete objects came before the fault.
  EXPECT_TRUE(d.objects.objects.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, TlvRefusals, ::testing::ValuesIn(kRefusalCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// 70 objects nested `levels` deep around an empty 9C: the innermost is at depth levels + 1.
Bytes Nested(size_t levels) {
  // Each pass prepends 70 with the current size as a one-byte length. The sizes go 2, 4, 6 and so
  // on, so they stay in the short length form for every depth tested here.
  Bytes data = HexToBytes("9C00");
  for (size_t i = 0; i < levels; ++i) {
    data.insert(data.begin(), {0x70, static_cast<uint8_t>(data.size())});
  }
  return data;
}

TEST(TlvDepth, ThirtyTwoLevelsAreRead) {
  // TlvMaxDepth minus one wrappers plus the innermost 9C give exactly TlvMaxDepth levels, which is
  // the deepest accepted.
  const Bytes data = Nested(TlvMaxDepth - 1);
  ExpectRoundTrip(data);
}

TEST(TlvDepth, DeeperIsRefusedAtTheObjectTooDeep) {
  const TlvDecoding d = DecodeTlv(Nested(TlvMaxDepth));
  EXPECT_EQ(d.problem, TlvProblem::kTooDeep);
  // One more wrapper pushes the innermost 9C to offset 2 times TlvMaxDepth, 64 for a depth of 32,
  // and that object is the one refused.
  EXPECT_EQ(d.offset, 2u * TlvMaxDepth);
  EXPECT_EQ(d.message, "The object at offset 64 is nested more than 32 levels deep.");
}

}  // namespace
}  // namespace tobri::testing
