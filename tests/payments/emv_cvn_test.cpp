// The ARQC by cryptogram version from DE 55 data, the Issuer Application Data read into parts,
// and the search over options, session key methods and paddings. The cryptogram-version cases
// and their sources are in cvn_cases.h.
#include "payments/emv_cvn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "payments/arqc_search.h"
#include "tests/payments/cvn_cases.h"
#include "tests/support/hex.h"

namespace tobri::testing {
namespace {

// The issuer master key shared by every computation in this file, decoded once from kImkHex.
const Bytes kImk = HexToBytes(kImkHex);

// Runs one cryptogram-version computation with the shared key, kPan and PSN "00". An unknown
// version name fails the test through EXPECT_TRUE but still runs the computation. The returned
// refusal is false when nothing was refused, which is why callers use ASSERT_FALSE.
CvnRefusal Compute(const std::string& version, const std::string& tlv_hex, CvnResult& result) {
  CvnInput input;
  EXPECT_TRUE(CryptogramVersionFromName(version, input.version)) << version;
  const Bytes tlv = HexToBytes(tlv_hex);
  input.imk = kImk;
  input.pan = kPan;
  input.psn = "00";
  input.tlv = tlv;
  return ComputeCvnArqc(input, result);
}

// Each version without 9F26, with the card's matching 9F26, and with a 9F26 one bit away.
TEST(CryptogramVersion, EachVersionWithAndWithoutTheCardsArqc) {
  for (const CvnCase& c : CvnCases()) {
    SCOPED_TRACE(c.version);
    // The IAD is appended as a 9F10 object after the case's other elements.
    const std::string data = c.elements + Tlv("9F10", c.iad);
    CvnResult r;
    // First run: no card ARQC is present, so only the computed values are checked and match must
    // be false.
    const CvnRefusal refusal = Compute(c.version, data, r);
    ASSERT_FALSE(refusal) << DescribeCvnRefusal(refusal);
    EXPECT_EQ(BytesToHex(r.cryptogram_data), c.cryptogram_data);
    EXPECT_EQ(BytesToHex(r.arqc.data(), r.arqc.size()), c.arqc);
    EXPECT_EQ(BytesToHex(r.session_key.data(), r.session_key.size()), c.session_key);
    EXPECT_EQ(BytesToHex(r.icc_master_key.data(), r.icc_master_key.size()), kIccMasterKey);
    EXPECT_FALSE(r.card_arqc_given);
    EXPECT_FALSE(r.match);
    EXPECT_FALSE(r.iad.empty());
    EXPECT_EQ(r.padded_data.size() % 8, 0u);
    // The expected cryptogram data must be a hex prefix of the padded data, and the padding fills
    // the rest to an 8-byte block.
    EXPECT_EQ(BytesToHex(r.padded_data).substr(0, c.cryptogram_data.size()), c.cryptogram_data);
    EXPECT_EQ(r.r.empty(), std::string(c.version) == "visa10");

    // Second run puts the card's ARQC first, before the other elements. Match must be true, which
    // also shows that object order does not matter.
    ASSERT_FALSE(Compute(c.version, Tlv("9F26", c.arqc) + data, r));
    EXPECT_TRUE(r.card_arqc_given);
    EXPECT_TRUE(r.match);

    std::string wrong = c.arqc;
    // A final hex digit '0' becomes '1'; any other final digit becomes '0'.
    wrong.back() = wrong.back() == '0' ? '1' : '0';
    ASSERT_FALSE(Compute(c.version, data + Tlv("9F26", wrong), r));
    EXPECT_TRUE(r.card_arqc_given);
    EXPECT_FALSE(r.match);
    // The computed ARQC stays the same while card_arqc echoes the altered value, so the mismatch
    // comes only from comparing the two.
    EXPECT_EQ(BytesToHex(r.arqc.data(), r.arqc.size()), c.arqc);
    EXPECT_EQ(BytesToHex(r.card_arqc.data(), r.card_arqc.size()), wrong);
  }
}

// The data may come inside a template (70 or 77), in any order, with padding between objects.
TEST(CryptogramVersion, ElementsInsideATemplateAndInAnyOrder) {
  // A "00" byte sits between two objects, and Tlv wraps the whole list in a 77 template.
  const std::string objects = Tlv("9F10", "06011203A0B800") + "00" + kVisaElements;
  CvnResult r;
  ASSERT_FALSE(Compute("visa18", Tlv("77", objects), r));
  EXPECT_EQ(BytesToHex(r.arqc.data(), r.arqc.size()), "7A788EA6B8A3E733");
}

TEST(CryptogramVersion, NamesRoundTrip) {
  for (const char* name : {"visa10", "visa18", "visa22", "mastercard16", "mastercard17",
                           "mastercard20", "mastercard21", "interac133"}) {
    CryptogramVersion version;
    ASSERT_TRUE(CryptogramVersionFromName(name, version));
    EXPECT_EQ(CryptogramVersionName(version), name);
  }
  CryptogramVersion version;
  EXPECT_FALSE(CryptogramVersionFromName("visa17", version));
  EXPECT_FALSE(CryptogramVersionFromName("VISA18", version));
}

// Removes the object with this tag from the TLV hex (its first occurrence).
std::string Without(const std::string& tlv, const std::string& object) {
  std::string out = tlv;
  out.erase(out.find(object), object.size());
  return out;
}

struct RefusalCase {
  const char* name;
  const char* version;
  std::string tlv;
  std::string sentence;
};

TEST(CryptogramVersion, Refusals) {
  const std::string visa = kVisaElements + Tlv("9F10", "06011203A0B800");
  const std::string mastercard = kMastercardElements + Tlv("9F10", "0110A00003220000");
  // Each row breaks one requirement for its version and expects the exact refusal sentence. The
  // "padding only" row gives data that decodes to no objects at all.
  const RefusalCase cases[] = {
      {"no unpredictable number", "visa18", Without(visa, "9F370452BF4585"),
       "The data has no 9F37 (Unpredictable Number); CVN 18 needs it."},
      {"no ATC", "mastercard16", Without(mastercard, "9F3602001C"),
       "The data has no 9F36 (Application Transaction Counter (ATC)); CVN 16 needs it."},
      {"no IAD", "interac133", kMastercardElements,
       "The data has no 9F10 (Issuer Application Data); CVN 133 needs it."},
      {"a short amount", "visa10", Without(visa, "9F0206000000004000") + "9F020400004000",
       "9F02 (Amount, Authorised (Numeric)) has 4 bytes; CVN 10 takes 6."},
      {"IAD without the whole CVR", "visa10", kVisaElements + Tlv("9F10", "06010A03A060"),
       "9F10 (Issuer Application Data) has 6 bytes; CVN 10 reads its bytes 4 to 7."},
      {"IAD without the counters", "mastercard17", mastercard,
       "9F10 (Issuer Application Data) has 8 bytes; CVN 17 reads its bytes 3 to 8 and 11 to 18."},
      {"a card ARQC of 4 bytes", "visa18", visa + "9F260412345678",
       "9F26 (Application Cryptogram) has 4 bytes; CVN 18 takes 8."},
      {"padding only", "visa18", "0000",
       "The data holds no data objects; CVN 18 needs its "
       "elements in BER-TLV."},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    CvnResult r;
    const CvnRefusal refusal = Compute(c.version, c.tlv, r);
    // The refusal converts to true whenever something was refused.
    EXPECT_TRUE(refusal);
    EXPECT_EQ(DescribeCvnRefusal(refusal), c.sentence);
  }
}

TEST(CryptogramVersion, DataCutShortIsTheDecodersSentence) {
  CvnResult r;
  // The 9F10 object's length claims more bytes than follow. The refusal is therefore the TLV
  // decoder's (kTlv), and its sentence gives an offset.
  const CvnRefusal refusal = Compute("visa18", kVisaElements + "9F1007060112", r);
  EXPECT_EQ(refusal.fault, CvnFault::kTlv);
  EXPECT_NE(DescribeCvnRefusal(refusal).find("offset"), std::string::npos)
      << DescribeCvnRefusal(refusal);
}

TEST(CryptogramVersion, KeyRefusalsAreTheEmvPagesSentences) {
  CvnInput input;
  const Bytes tlv = HexToBytes(kVisaElements + Tlv("9F10", "06011203A0B800"));
  // An 8-byte issuer master key. The refusal must carry the same sentence that DescribeEmvProblem
  // gives for that key length.
  const Bytes short_imk(8, 0x01);
  input.imk = short_imk;
  input.pan = kPan;
  input.psn = "00";
  input.tlv = tlv;
  CvnResult r;
  const CvnRefusal refusal = ComputeCvnArqc(input, r);
  EXPECT_EQ(DescribeCvnRefusal(refusal), DescribeEmvProblem(EmvProblem::kIssuerMasterKeyLength));
}

struct IadCase {
  IadLayout layout;
  std::string iad;
  std::string lines;
};

// Lines are joined by '\n' with no trailing newline, and an empty IAD gives an empty string. CVR
// bits without a name print as byte and bit numbers. The second Mastercard row is too short for
// the CVR breakdown and shows its bytes as further data.
TEST(IssuerApplicationData, PartsAndCvrBits) {
  const IadCase cases[] = {
      {IadLayout::kVisa, "06011203A0B800",
       "Length 06\n"
       "Derivation key index 01\n"
       "Cryptogram version 12\n"
       "Card verification results 03A0B800\n"
       "  Second GENERATE AC not requested\n"
       "  ARQC returned in first GENERATE AC\n"
       "  Last online transaction not completed\n"
       "  Exceeded velocity checking counters\n"
       "  New card\n"
       "  Issuer authentication failure on last online transaction"},
      {IadLayout::kVisa, "06010A03A0601003123456",
       "Length 06\n"
       "Derivation key index 01\n"
       "Cryptogram version 0A\n"
       "Card verification results 03A06010\n"
       "  Second GENERATE AC not requested\n"
       "  ARQC returned in first GENERATE AC\n"
       "  PIN try limit exceeded\n"
       "  Exceeded velocity checking counters\n"
       "  Issuer script commands processed on last transaction 1\n"
       "Issuer discretionary data 03123456"},
      {IadLayout::kVisa, "1F2201038000000001",
       "Length 1F\n"
       "Cryptogram version 22\n"
       "Derivation key index 01\n"
       "Card verification results 0380000000\n"
       "  byte 1 bit 2\n"
       "  byte 1 bit 1\n"
       "  byte 2 bit 8\n"
       "Issuer discretionary data 01"},
      {IadLayout::kMastercard, "0110A00003220000000000000000000000FF",
       "Derivation key index 01\n"
       "Cryptogram version 10\n"
       "Card verification results A00003220000\n"
       "  Second GENERATE AC not requested\n"
       "  ARQC returned in first GENERATE AC\n"
       "  PIN try counter 3\n"
       "  Offline PIN verification not performed\n"
       "  Domestic transaction\n"
       "DAC or ICC dynamic number 0000\n"
       "Counters 00000000000000FF"},
      {IadLayout::kMastercard, "0110A0000322",
       "Derivation key index 01\n"
       "Cryptogram version 10\n"
       "Further data A0000322"},
      {IadLayout::kInterac, "1501850440B100000000B000",
       "Length 15\n"
       "Derivation key index 01\n"
       "Cryptogram version 85\n"
       "Card verification results 0440B10000\n"
       "  byte 2 bit 7\n"
       "  byte 3 bit 8\n"
       "  byte 3 bit 6\n"
       "  byte 3 bit 5\n"
       "  byte 3 bit 1\n"
       "Issuer discretionary data 0000B000"},
      {IadLayout::kVisa, "", ""},
  };
  for (const IadCase& c : cases) {
    SCOPED_TRACE(c.iad);
    EXPECT_EQ(DescribeIssuerApplicationData(c.layout, HexToBytes(c.iad)), c.lines);
  }
}

// find-arqc. Visa CVN 18's data (padding 2, common session key): a PAN of 16 digits derives the
// same key by options a and b, so two combinations match.
TEST(FindArqc, TwoMatchesWhenOptionBFallsBackToA) {
  // Without an unpredictable number, only 4 combinations are tried. Matches are named by option,
  // session key method and padding.
  const Bytes atc = HexToBytes("001C"), data = HexToBytes(kVisaData + "06011203A0B800");
  const Bytes card = HexToBytes("7A788EA6B8A3E733");
  const ArqcSearch s = FindArqc({kImk, kPan, "00", atc, {}, data, card});
  ASSERT_EQ(s.problem, EmvProblem::kNone);
  EXPECT_EQ(s.tried, 4u);
  EXPECT_EQ(s.matches, (std::vector<std::string>{"a common 2", "b common 2"}));
}

// pyemv tests/test_kd_hsm.py test_derive_icc_mk_b_sha_pad: option B on an 18-digit PAN, common
// session key, padding 2; with an unpredictable number all 8 combinations are tried.
TEST(FindArqc, OneMatch) {
  const Bytes atc = HexToBytes("001C"), un = HexToBytes("52BF4585");
  const Bytes data = HexToBytes(kVisaData + "06011203A0B800");
  const Bytes card = HexToBytes("8CAD6F2489C640B1");
  // An 18-digit PAN with PSN "23". With the unpredictable number present, the search tries 8
  // combinations, and only option b matches.
  const ArqcSearch s = FindArqc({kImk, "000000000000000005", "23", atc, un, data, card});
  ASSERT_EQ(s.problem, EmvProblem::kNone);
  EXPECT_EQ(s.tried, 8u);
  EXPECT_EQ(s.matches, std::vector<std::string>{"b common 2"});
}

TEST(FindArqc, MastercardMethodAndNoMatch) {
  const Bytes atc = HexToBytes("001C"), un = HexToBytes("ABCDEF12");
  const Bytes data = HexToBytes(kMastercardData + "A00003220000");
  const Bytes card = HexToBytes("24CCF3DEE3158C70");
  ArqcSearch s = FindArqc({kImk, kPan, "00", atc, un, data, card});
  EXPECT_EQ(s.tried, 8u);
  EXPECT_EQ(s.matches, (std::vector<std::string>{"a mastercard 2", "b mastercard 2"}));

  // The card ARQC changed in its last hex digit. The search still succeeds without a problem,
  // tries all 8 combinations and finds no match.
  const Bytes other = HexToBytes("24CCF3DEE3158C71");
  s = FindArqc({kImk, kPan, "00", atc, un, data, other});
  EXPECT_EQ(s.problem, EmvProblem::kNone);
  EXPECT_EQ(s.tried, 8u);
  EXPECT_TRUE(s.matches.empty());
}

// Option A on a 17-digit PAN, common session key, padding 1: the ARQC computed by pyemv
// (kd.derive_icc_mk_a, kd.derive_common_sk, ac.generate_ac with Visa padding) @cf6b82d7a1e1.
// Visa CVN 10's own ARQC, computed under the ICC master key, is no combination of the search.
TEST(FindArqc, PaddingOneAndNoSessionKey) {
  const Bytes atc = HexToBytes("001C");
  const Bytes data = HexToBytes(kVisaData + "03A06010");
  const Bytes card = HexToBytes("4EBF3321F1CC2489");
  // A 17-digit PAN with PSN "45" and no unpredictable number, so 4 combinations are tried.
  ArqcSearch s = FindArqc({kImk, "12345678901234567", "45", atc, {}, data, card});
  EXPECT_EQ(s.tried, 4u);
  EXPECT_EQ(s.matches, std::vector<std::string>{"a common 1"});

  const Bytes visa10 = HexToBytes("29CCA15AE665FA2E");
  // A card ARQC computed under the ICC master key itself is not found by any of the 4
  // combinations.
  s = FindArqc({kImk, kPan, "00", atc, {}, data, visa10});
  EXPECT_EQ(s.tried, 4u);
  EXPECT_TRUE(s.matches.empty());
}

struct SearchRefusal {
  const char* name;
  std::string atc, un, card;
  EmvProblem problem;
};

TEST(FindArqc, Refusals) {
  const SearchRefusal cases[] = {
      {"card ARQC of 7 bytes", "001C", "", "7A788EA6B8A3E7", EmvProblem::kArqcLength},
      {"ATC of 1 byte", "1C", "", "7A788EA6B8A3E733", EmvProblem::kAtcLength},
      {"UN of 3 bytes", "001C", "ABCDEF", "7A788EA6B8A3E733",
       EmvProblem::kUnpredictableNumberLength},
  };
  const Bytes data = HexToBytes(kVisaData);
  // Each malformed length is refused before any combination runs, so tried stays 0.
  for (const SearchRefusal& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes atc = HexToBytes(c.atc), un = HexToBytes(c.un), card = HexToBytes(c.card);
    const ArqcSearch s = FindArqc({kImk, kPan, "00", atc, un, data, card});
    EXPECT_EQ(s.problem, c.problem);
    EXPECT_EQ(s.tried, 0u);
  }
  // A 4-digit PAN is refused as too short.
  const ArqcSearch bad_pan =
      FindArqc({kImk, "1234", "00", HexToBytes("001C"), {}, data, HexToBytes("7A788EA6B8A3E733")});
  EXPECT_EQ(bad_pan.problem, EmvProblem::kPanTooShort);
}

}  // namespace
}  // namespace tobri::testing
