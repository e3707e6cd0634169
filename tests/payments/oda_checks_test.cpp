// The checks that are not bytes in place (dates and expiry months, issuer identifier and PAN), the
// checks lines, the CDA response reader, and what recovery says when it cannot recover.
#include "payments/oda_checks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "hash/sha1.h"
#include "payments/oda_capk.h"
#include "payments/oda_cda.h"
#include "payments/oda_recovery.h"
#include "payments/oda_rsa.h"
#include "tests/payments/oda_press.h"
#include "tests/support/hex.h"

namespace tobri::testing {
namespace {

// Each case is three BCD bytes read as YYMMDD; the cases show years 00 to 49 landing in 20xx and
// 50 to 99 in 19xx, so "491231" gives 2049 and "500101" gives 1950.
TEST(OdaDate, TakesCalendarDaysWithTheYearWindow) {
  struct Case {
    const char* yymmdd;
    bool valid;
    int year;
  };
  // Leap days follow the full year: 2000 and 1996 accept 29 February and 1997 does not. Month 13,
  // month 00, day 00, 31 November, a two-byte input and any non-decimal nibble all give no date,
  // and then the year compared is 0.
  const Case cases[] = {
      {"261217", true, 2026}, {"491231", true, 2049}, {"500101", true, 1950},
      {"000229", true, 2000}, {"960229", true, 1996}, {"970229", false, 0},
      {"261131", false, 0},   {"261300", false, 0},   {"260001", false, 0},
      {"2612", false, 0},     {"26121A", false, 0},   {"2A1217", false, 0},
  };
  for (const Case& c : cases) {
    const std::optional<OdaDate> date = ParseOdaDate(HexToBytes(c.yymmdd));
    EXPECT_EQ(date.has_value(), c.valid) << c.yymmdd;
    EXPECT_EQ(date ? date->year : 0, c.year) << c.yymmdd;
  }
}

// An expiry is MMYY and still holds on the last day of its month: 1231 holds on 311231 but not on
// 320101, and 0125 holds on 250131 but not on 250201.
TEST(OdaExpiry, HoldsThroughTheLastDayOfItsMonth) {
  struct Case {
    const char* mmyy;
    const char* date;
    bool holds;
  };
  // The year window applies to both sides, so 1249 (2049) holds on 500101 (1950) while 0150 (1950)
  // fails on 491231 (2049); months 13 and 00 and a non-decimal nibble never hold.
  const Case cases[] = {
      {"1231", "311231", true},  {"1231", "320101", false}, {"1222", "220506", true},
      {"0125", "250131", true},  {"0125", "250201", false}, {"1249", "500101", true},
      {"0150", "491231", false}, {"1325", "250101", false}, {"0025", "250101", false},
      {"1A25", "250101", false},
  };
  // The date is dereferenced without a check, so every date in the table must parse; only the
  // expiry side carries bad values.
  for (const Case& c : cases)
    EXPECT_EQ(ExpiryHolds(HexToBytes(c.mmyy), *ParseOdaDate(HexToBytes(c.date))), c.holds)
        << c.mmyy << " on " << c.date;
}

// The identifier's digits before the first F must begin the PAN; three digits followed by F
// padding are enough, two are not.
TEST(OdaIdentity, IssuerIdentifierAndPanMatchAsDigitsBeforeThePadding) {
  // An F between digits, a differing digit or a PAN shorter than the identifier's digits all fail
  // the match.
  EXPECT_TRUE(IssuerIdentifierMatches(HexToBytes("476173FF"), "4761739001010119"));
  EXPECT_TRUE(IssuerIdentifierMatches(HexToBytes("47617390"), "4761739001010119"));
  EXPECT_TRUE(IssuerIdentifierMatches(HexToBytes("476FFFFF"), "4761739001010119F"));
  EXPECT_FALSE(IssuerIdentifierMatches(HexToBytes("47FFFFFF"), "4761739001010119"));  // 2 digits
  EXPECT_FALSE(IssuerIdentifierMatches(HexToBytes("47F173FF"), "47F1739001010119"));  // F inside
  EXPECT_FALSE(IssuerIdentifierMatches(HexToBytes("476174FF"), "4761739001010119"));
  EXPECT_FALSE(IssuerIdentifierMatches(HexToBytes("476173FF"), "47617"));
  // The recovered PAN must hold exactly the typed PAN's digits and then F padding; a trailing
  // lower-case f on the typed PAN is accepted, while a typed or recovered PAN one digit short
  // fails.
  EXPECT_TRUE(RecoveredPanMatches(HexToBytes("4761739001010119FFFF"), "4761739001010119"));
  EXPECT_TRUE(RecoveredPanMatches(HexToBytes("4761739001010119FFFF"), "4761739001010119f"));
  EXPECT_FALSE(RecoveredPanMatches(HexToBytes("4761739001010119FFFF"), "476173900101011"));
  EXPECT_FALSE(RecoveredPanMatches(HexToBytes("476173900101011FFFFF"), "4761739001010119"));
  // Decimal digits with an optional trailing F are accepted here; all F, twenty digits or an F
  // inside the digits are refused.
  EXPECT_TRUE(IsOdaPan("4761739001010119"));
  EXPECT_TRUE(IsOdaPan("5413330089020011F"));
  EXPECT_FALSE(IsOdaPan("FFFF"));
  EXPECT_FALSE(IsOdaPan("47617390010101190123"));
  EXPECT_FALSE(IsOdaPan("4761F39"));
}

// Each check becomes "<tag> <label>: ok" or "<tag> <label>: failed", joined by line feeds with
// none after the last, and no checks give the empty string.
TEST(OdaCheckLines, AreTagLabelAndOutcomeOneALine) {
  EXPECT_EQ(OdaCheckLines("9F46", {{"length", true}, {"below modulus", false}}),
            "9F46 length: ok\n9F46 below modulus: failed");
  EXPECT_EQ(OdaCheckLines("90", {}), "");
}

struct ResponseCase {
  const char* response;
  const char* problem_start;  // empty: accepted
  const char* cid;
  const char* sdad;
  const char* without_sdad;
};

// clang-format off
const ResponseCase kResponses[] = {
    {"9F2701409F360200109F4B03AABBCC9F100201FF", "", "40", "AABBCC",
     "9F2701409F360200109F100201FF"},
    // In the 77 template, with padding after it; the long form of a length kept as encoded.
    {"7717" "9F270180" "9F4B8103AABBCC" "9F3602001000" "9F1003010203" "0000", "", "80", "AABBCC",
     "9F2701809F360200109F1003010203"},
    // No 9F4B: the caller decides whether one must be typed instead.
    {"9F2701009F36020010", "", "00", "", "9F2701009F36020010"},
    {"9F36020010", "The response holds no Cryptogram Information Data (9F27)", "", "", ""},
    {"", "The response holds no Cryptogram Information Data (9F27)", "", "", ""},
    {"9F2701", "The response is not whole BER-TLV objects: the value of 9F27", "", "", ""},
};
// clang-format on

TEST(CdaResponse, GivesCidSignatureAndTheObjectsTheHashCovers) {
  // Every row is traced by its input hex, so a failing row names the response that caused it.
  for (const ResponseCase& c : kResponses) {
    SCOPED_TRACE(c.response);
    const Bytes response = HexToBytes(c.response);
    const CdaResponse parsed = ParseCdaResponse(response);
    // starts_with("") is always true, so accepted rows pass here and are held to an exactly empty
    // problem further down.
    EXPECT_TRUE(parsed.problem.starts_with(c.problem_start)) << parsed.problem;
    // A refused response must also leave no objects for the transaction data hash to cover.
    if (*c.problem_start != '\0') {
      EXPECT_TRUE(parsed.objects_without_sdad.empty());
      continue;
    }
    EXPECT_EQ(parsed.problem, "");
    EXPECT_EQ(BytesToHex(parsed.cid.data(), parsed.cid.size()), c.cid);
    EXPECT_EQ(BytesToHex(parsed.sdad.data(), parsed.sdad.size()), c.sdad);
    // has_sdad follows whether a signature is expected, so a response without 9F4B is still
    // accepted with has_sdad false.
    EXPECT_EQ(parsed.has_sdad, *c.sdad != '\0');
    // The covered objects leave out 9F4B, the 77 template wrapped around the others and any
    // padding after it, and keep the rest in their order.
    EXPECT_EQ(BytesToHex(parsed.objects_without_sdad), c.without_sdad);
    // The hash input is the first argument, then the second, then the covered objects: "0102" and
    // "03" give "010203" ahead of them.
    EXPECT_EQ(BytesToHex(CdaTransactionDataHashInput(HexToBytes("0102"), HexToBytes("03"), parsed)),
              std::string("010203") + c.without_sdad);
  }
}

// This key's modulus is 176 bytes, so a 175-byte certificate fails on length alone and nothing is
// recovered.
TEST(OdaRecovery, RecoversNothingUnderAKeyOfTheWrongShapeOrFromAnObjectOfTheWrongLength) {
  const OdaTestCaKey& ca = *FindOdaTestCaKey(HexToBytes("A000000003"), 0x92).key;
  const Bytes short_certificate(ca.modulus.size() - 1, 0x11);
  // All FF with the modulus's length passes the length check but cannot be below the modulus,
  // which is the second check.
  const Bytes too_big(ca.modulus.size(), 0xFF);
  const OdaRecovery shorter = RecoverIssuerCertificate({ca.modulus, ca.exponent},
                                                       {short_certificate, {}, {}, "", {}, {}, {}});
  EXPECT_EQ(shorter.outcome, OdaOutcome::kNotRecovered);
  EXPECT_EQ(shorter.CheckLines(), "90 length: failed");
  EXPECT_EQ(shorter.message,
            "The issuer public key certificate (90) has 175 bytes, not the 176 of the CA public "
            "key's modulus: nothing could be recovered.");
  EXPECT_TRUE(shorter.fields.empty());
  // An empty static data is enough here because recovery stops before any hash is computed.
  const OdaRecovery above = VerifySsad({ca.modulus, ca.exponent}, too_big, {});
  EXPECT_EQ(above.outcome, OdaOutcome::kNotRecovered);
  EXPECT_EQ(above.CheckLines(), "93 length: ok\n93 below modulus: failed");
  EXPECT_TRUE(above.fields.empty());
  const Bytes seven = HexToBytes("07");
  // An exponent of 7 is refused before any check runs, so the result holds neither checks nor
  // fields but does carry a message.
  const OdaRecovery refused = VerifyDdaSignature({ca.modulus, seven}, too_big, {});
  EXPECT_EQ(refused.outcome, OdaOutcome::kKeyRefused);
  EXPECT_TRUE(refused.checks.empty() && refused.fields.empty() && !refused.message.empty());
}

}  // namespace
}  // namespace tobri::testing

namespace tobri::testing {
namespace {

// A certificate whose every check holds but whose length byte asks for more key than its key
// field and remainder hold, signed with cfpp's published CA key pair: no key is given.
TEST(OdaRecovery, GivesNoKeyWhenTheKeyFieldAndRemainderFallShort) {
  // The signing vectors supply the CA modulus and private exponent; the public exponent is 3.
  const nlohmann::json sign = OdaCases("signing.json", {"sign-issuer"}).at(0).at("options");
  const Bytes n = HexToBytes(sign.at("ca-modulus")), e = HexToBytes("03"),
              d = HexToBytes(sign.at("ca-private-exponent"));
  // x is the recovered data without its hash and trailer; resizing pads it with AB to N − 21
  // bytes, leaving room for the 20-byte hash and the one-byte trailer so the whole matches the
  // modulus length.
  Bytes x = HexToBytes("6A02405825FF102512344501 01 F0 01");
  x.resize(n.size() - 21, 0xAB);  // a key field of N - 36 bytes, no remainder
  // The hash covers x after its header byte and then the issuer exponent 03, the same input
  // recovery recomputes, so the hash check holds.
  Bytes hash_input(x.begin() + 1, x.end());
  hash_input.push_back(0x03);
  Bytes hash(20);
  // Sha1Digest takes a 32-bit length, hence the cast.
  Sha1Digest(hash_input.data(), static_cast<uint32_t>(hash_input.size()), hash.data());
  x.insert(x.end(), hash.begin(), hash.end());
  x.push_back(0xBC);
  Bytes certificate;
  // Raw private RSA with d yields a certificate that raw public RSA with e turns back into x, so
  // every format and hash check holds.
  ASSERT_EQ(RsaPrivateRaw(n, d, x, certificate), RsaRawResult::kDone);
  const OdaRecovery r = RecoverIssuerCertificate(
      {n, e},
      {certificate, {}, e, "4058250000000000", *ParseOdaDate(HexToBytes("251001")), {}, {}});
  // Only the key length falls short: 212 bytes of key field and no remainder against the 240 its
  // length byte asks for, so the outcome is kKeyNotWhole and no key modulus is given.
  EXPECT_EQ(r.outcome, OdaOutcome::kKeyNotWhole);
  EXPECT_TRUE(
      std::all_of(r.checks.begin(), r.checks.end(), [](const OdaCheck& c) { return c.ok; }));
  EXPECT_TRUE(r.key_modulus.empty());
  EXPECT_EQ(r.message,
            "Every check of the issuer public key certificate (90) is ok, but its key field and "
            "remainder (92) hold 212 bytes where its length byte gives 240: the issuer public key "
            "is not shown.");
}

}  // namespace
}  // namespace tobri::testing
