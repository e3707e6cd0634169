// One byte changed in a good published example fails exactly the checks EMV Book 2 says, and no
// key is ever given as good: a byte of the recovered data changed and signed again with the
// published private key (header, trailer, format, indicators, identity, expiry, hash result), or a
// byte of what the object is checked against (PAN, date, revocation list, exponent, static data,
// DDOL data, the CDA transaction).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "payments/oda_rsa.h"
#include "payments/oda_sign.h"
#include "tests/payments/oda_press.h"
#include "tests/support/hex.h"

namespace tobri::testing {
namespace {

// Scans every case of the file in order and returns the first with that id; a missing id throws,
// so the test stops instead of running on an empty case.
nlohmann::json CaseById(const std::string& file, const std::string& id) {
  for (const nlohmann::json& c : OdaCases(file))
    if (c.at("id") == id) return c;
  throw std::runtime_error("no case " + id);
}

// A known-good verifying press and, for rows that change recovered data, the key pair that signs
// the object named by signed_option.
struct Base {
  nlohmann::json options;  // a press whose every check is ok
  std::string button;
  std::string signed_option;  // the object whose recovered data a row changes
  Bytes modulus, exponent, private_exponent;
};

// The keys come from the signing case and the press comes from its "-back" verifying case. The
// exponent option is chosen from the modulus option's name, so any name other than ca-modulus or
// issuer-modulus reads icc-exponent.
Base FromSigning(const char* sign_id, const char* back_id, const char* object, const char* n,
                 const char* d) {
  const nlohmann::json sign = CaseById("signing.json", sign_id);
  const nlohmann::json back = CaseById("signing.json", back_id);
  const nlohmann::json& o = sign.at("options");
  const std::string e = std::string(n) == "ca-modulus"       ? "ca-exponent"
                        : std::string(n) == "issuer-modulus" ? "issuer-exponent"
                                                             : "icc-exponent";
  return {back.at("options"),  back.at("button"),   object,
          HexToBytes(o.at(n)), HexToBytes(o.at(e)), HexToBytes(o.at(d))};
}

// An ICC certificate signed here with cfpp's published issuer key pair over its ICC key.
Base SignedIccCertificate() {
  // The issuer key pair comes from the SSAD signing case and the ICC modulus from the SDAD case,
  // both used with exponent 3.
  const nlohmann::json issuer = CaseById("signing.json", "cfpp-sign-ssad").at("options");
  const nlohmann::json icc = CaseById("signing.json", "cfpp-sign-sdad").at("options");
  const Bytes n = HexToBytes(issuer.at("issuer-modulus")), e = HexToBytes("03"),
              d = HexToBytes(issuer.at("issuer-private-exponent")),
              icc_n = HexToBytes(icc.at("icc-modulus")), expiry = HexToBytes("1226"),
              serial = HexToBytes("000001"),
              static_data = HexToBytes("5A0840582500000000015F2403261231");
  // The PAN, static data and date handed to the press match the ones that were signed, so this
  // base passes every check.
  const OdaSigning s =
      SignIccCertificate({n, e, d}, {"4058250000000001", expiry, serial, {icc_n, e}, static_data});
  nlohmann::json options = {{"issuer-modulus", BytesToHex(n)},
                            {"issuer-exponent", "03"},
                            {"icc-certificate", BytesToHex(s.signature)},
                            {"icc-exponent", "03"},
                            {"pan", "4058250000000001"},
                            {"static-data", BytesToHex(static_data)},
                            {"date", "261231"}};
  return {options, "icc-key", "icc-certificate", n, e, d};
}

const Base& BaseNamed(const std::string& name) {
  // Built on first use and kept for the program. The card bases carry no keys, so only rows that
  // change an option can name them.
  static const std::map<std::string, Base> kBases = {
      {"issuer", FromSigning("cfpp-sign-issuer", "cfpp-sign-issuer-back", "issuer-certificate",
                             "ca-modulus", "ca-private-exponent")},
      {"ssad", FromSigning("cfpp-sign-ssad", "cfpp-sign-ssad-back", "ssad", "issuer-modulus",
                           "issuer-private-exponent")},
      {"sdad", FromSigning("cfpp-sign-sdad", "cfpp-sign-sdad-back", "sdad", "icc-modulus",
                           "icc-private-exponent")},
      {"icc", SignedIccCertificate()},
      {"card-dda",
       {CaseById("recovery.json", "emv-tools-dda").at("options"), "dda", "", {}, {}, {}}},
      {"card-cda",
       {CaseById("recovery.json", "emv-tools-cda").at("options"), "cda", "", {}, {}, {}}},
  };
  return kBases.at(name);
}

// For "pan", position is a character index into the PAN; otherwise it is a byte index into the
// recovered data or into the option. Rows naming "pan", "revoked" or "issuer-exponent" ignore the
// mask.
struct Corruption {
  const char* base;
  const char* what;
  int position;  // of the recovered data's byte to change and sign again; negative from the end
  uint8_t mask;  // XORed into it
  const char* option;  // or: an option whose byte at `position` is XORed with mask
  // The exact set of "<tag> <label>" checks that must fail. Every row's set is non-empty and uses
  // one tag, which the test reads from its first element.
  std::set<std::string> failed;
};

// clang-format off
const Corruption kCorruptions[] = {
    {"issuer", "header",             0, 0x01, nullptr, {"90 header 6A"}},
    {"issuer", "trailer",           -1, 0x01, nullptr, {"90 trailer BC"}},
    {"issuer", "format",             1, 0x01, nullptr, {"90 format 02", "90 hash"}},
    {"issuer", "hash result",       -2, 0x80, nullptr, {"90 hash"}},
    {"issuer", "identifier digit",   2, 0x01, nullptr, {"90 hash", "90 issuer identifier"}},
    {"issuer", "expiry month 13",    6, 0x03, nullptr, {"90 hash", "90 expiry"}},
    {"issuer", "hash algorithm",    11, 0x03, nullptr, {"90 hash algorithm 01", "90 hash"}},
    {"issuer", "key algorithm",     12, 0x03, nullptr, {"90 hash", "90 key algorithm 01"}},
    {"issuer", "key field",         20, 0x10, nullptr, {"90 hash"}},
    {"issuer", "PAN",                1, 0x01, "pan", {"90 issuer identifier"}},
    {"issuer", "date a month on",    1, 0x01, "date", {"90 expiry"}},
    {"issuer", "exponent",           0, 0x02, "issuer-exponent", {"90 hash"}},
    {"issuer", "revoked serial",     0, 0x00, "revoked", {"90 not revoked"}},
    {"icc", "header",                0, 0x10, nullptr, {"9F46 header 6A"}},
    {"icc", "trailer",              -1, 0xFF, nullptr, {"9F46 trailer BC"}},
    {"icc", "format",                1, 0x06, nullptr, {"9F46 format 04", "9F46 hash"}},
    {"icc", "PAN digit",             9, 0x10, nullptr, {"9F46 hash", "9F46 PAN"}},
    {"icc", "expiry month 13",      12, 0x01, nullptr, {"9F46 hash", "9F46 expiry"}},
    {"icc", "static data",           3, 0x01, "static-data", {"9F46 hash"}},
    {"icc", "PAN typed",            15, 0x01, "pan", {"9F46 PAN"}},
    {"ssad", "header",               0, 0x01, nullptr, {"93 header 6A"}},
    {"ssad", "trailer",             -1, 0x01, nullptr, {"93 trailer BC"}},
    {"ssad", "format",               1, 0x01, nullptr, {"93 format 03", "93 hash"}},
    {"ssad", "DAC",                  3, 0x01, nullptr, {"93 hash"}},
    {"ssad", "static data",          0, 0x01, "static-data", {"93 hash"}},
    {"sdad", "header",               0, 0x01, nullptr, {"9F4B header 6A"}},
    {"sdad", "trailer",             -1, 0x01, nullptr, {"9F4B trailer BC"}},
    {"sdad", "format",               1, 0x01, nullptr, {"9F4B format 05", "9F4B hash"}},
    {"sdad", "dynamic data",         5, 0x01, nullptr, {"9F4B hash"}},
    {"sdad", "DDOL data",            0, 0x01, "ddol-data", {"9F4B hash"}},
    {"card-dda", "ICC PAN typed",    7, 0x01, "pan", {"9F46 PAN"}},
    {"card-dda", "after ICC expiry", 1, 0x01, "date", {"9F46 expiry"}},
    {"card-dda", "static data",     40, 0x01, "static-data", {"9F46 hash"}},
    {"card-dda", "DDOL data",        3, 0x01, "ddol-data", {"9F4B hash"}},
    {"card-cda", "unpredictable number", 0, 0x01, "un", {"9F4B hash"}},
    {"card-cda", "CDOL data",        5, 0x01, "cdol-data", {"9F4B transaction data hash"}},
    {"card-cda", "CID in response",  3, 0xC0, "response", {"9F4B CID", "9F4B transaction data hash"}},
};
// clang-format on

nlohmann::json Corrupted(const Corruption& row) {
  // Copies the base's options and changes either one option or one byte of one signed object's
  // recovered data.
  const Base& base = BaseNamed(row.base);
  nlohmann::json options = base.options;
  if (row.option != nullptr) {
    // The issuer certificate's serial is 123445; 9F32 010001 instead of 03.
    if (std::string(row.option) == "revoked") {
      options["revoked"] = "ABCDEF123445";
      return options;
    }
    if (std::string(row.option) == "issuer-exponent") {
      options["issuer-exponent"] = "010001";
      return options;
    }
    // The digit at position becomes 9, or 0 if it already is 9, so the PAN always changes and
    // stays decimal.
    if (std::string(row.option) == "pan") {
      std::string pan = options.at("pan");
      pan[static_cast<size_t>(row.position)] =
          pan[static_cast<size_t>(row.position)] == '9' ? '0' : '9';
      options["pan"] = pan;
      return options;
    }
    // Every other option is hex; one byte at position is XORed with the mask, and at() throws if
    // the option is too short.
    Bytes value = HexToBytes(options.at(row.option));
    value.at(static_cast<size_t>(row.position)) ^= row.mask;
    options[row.option] = BytesToHex(value);
    return options;
  }
  // The signature is opened with the public key, one byte of the recovered data is changed, and it
  // is signed again with the private key, so the RSA layer still works and only checks on the
  // content can fail.
  const Bytes signature = HexToBytes(options.at(base.signed_option));
  Bytes x;
  EXPECT_EQ(RsaPublicRaw(base.modulus, base.exponent, signature, x), RsaRawResult::kDone);
  // A negative position counts from the end: −1 is the last byte, the trailer, and −2 is the last
  // byte of the hash before it.
  const size_t at = row.position < 0 ? x.size() - static_cast<size_t>(-row.position)
                                     : static_cast<size_t>(row.position);
  x.at(at) ^= row.mask;
  Bytes resigned;
  EXPECT_EQ(RsaPrivateRaw(base.modulus, base.private_exponent, x, resigned), RsaRawResult::kDone);
  options[base.signed_option] = BytesToHex(resigned);
  return options;
}

// Each corrupted press must fail exactly its row's checks, with no refusal and no key given beyond
// the failing object.
TEST(OdaCorruption, FailsExactlyTheBooksChecksAndGivesNoKey) {
  for (const Corruption& row : kCorruptions) {
    SCOPED_TRACE(std::string(row.base) + ": " + row.what);
    const Base& base = BaseNamed(row.base);
    // The untouched base must pass first, so any failure found below comes from the corruption
    // alone.
    ASSERT_EQ(PressOda(base.button, base.options).exit, 0) << "the base itself fails";
    const OdaPressResult r = PressOda(base.button, Corrupted(row));
    // An empty refusal means the corrupted press still reached the checks and failed there with
    // exit 1.
    EXPECT_EQ(r.refusal, "");
    EXPECT_EQ(r.exit, 1);
    std::set<std::string> failed;
    std::istringstream lines(r.checks);
    // A failed line ends in ": failed", eight characters, which are cut off to leave "<tag>
    // <label>" for comparison with the row.
    for (std::string line; std::getline(lines, line);)
      if (line.ends_with(": failed")) failed.insert(line.substr(0, line.size() - 8));
    EXPECT_EQ(failed, row.failed) << r.checks;
    // If an issuer certificate check fails, neither the issuer nor the ICC modulus may be given;
    // if an ICC certificate check fails, the ICC modulus may not be given.
    const std::string tag = row.failed.begin()->substr(0, row.failed.begin()->find(' '));
    EXPECT_TRUE(tag != "90" || r.fields.count("issuer-modulus") == 0);
    EXPECT_TRUE((tag != "90" && tag != "9F46") || r.fields.count("icc-modulus") == 0);
  }
}

}  // namespace
}  // namespace tobri::testing
