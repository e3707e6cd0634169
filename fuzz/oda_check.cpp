#include "fuzz/oda_check.h"

#include <algorithm>
#include <span>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "payments/oda_cda.h"
#include "payments/oda_rsa.h"
#include "payments/oda_sign.h"

namespace tobri::fuzz {

namespace {

using Bytes = std::vector<uint8_t>;

// A 512-bit RSA key pair with exponent 3, made for this fuzzer alone (openssl genpkey).
// clang-format off
constexpr uint8_t kModulus[] = {
    0xC8, 0xD3, 0xC2, 0xF9, 0x97, 0x73, 0xDA, 0x67, 0x2D, 0x5E, 0x9B, 0xFC, 0x52, 0xA1, 0xD5, 0x99,
    0xF0, 0xA8, 0xC4, 0x1C, 0x8C, 0xEC, 0x5D, 0x98, 0x0A, 0x27, 0x0A, 0x18, 0x77, 0x11, 0xE4, 0x2E,
    0x18, 0x90, 0xFA, 0x3B, 0x98, 0xF3, 0x56, 0x2C, 0xFB, 0x60, 0x9A, 0x43, 0x60, 0x08, 0x2A, 0x6F,
    0x59, 0xD2, 0x35, 0x2B, 0x67, 0x9E, 0xA5, 0x6B, 0xF2, 0xF5, 0x59, 0x4E, 0x5B, 0xFD, 0x5F, 0x49,
};
constexpr uint8_t kPrivateExponent[] = {
    0x85, 0xE2, 0x81, 0xFB, 0xBA, 0x4D, 0x3C, 0x44, 0xC8, 0xE9, 0xBD, 0x52, 0xE1, 0xC1, 0x39, 0x11,
    0x4B, 0x1B, 0x2D, 0x68, 0x5D, 0xF2, 0xE9, 0x10, 0x06, 0xC4, 0xB1, 0x65, 0xA4, 0xB6, 0x98, 0x1D,
    0x8C, 0xB5, 0x3F, 0x0B, 0x04, 0x1E, 0xDD, 0x68, 0x89, 0x45, 0x85, 0x9C, 0x89, 0xCA, 0x6A, 0x4E,
    0xC2, 0x68, 0x6A, 0x4D, 0x46, 0x72, 0x2E, 0x77, 0x37, 0x7D, 0x3E, 0xB0, 0x31, 0x1E, 0x90, 0xAB,
};
// clang-format on
constexpr uint8_t kExponent[] = {0x03};
constexpr size_t kN = sizeof kModulus;
constexpr size_t kTailBytes = 21;

const OdaPublicKey kKey{kModulus, kExponent};
const OdaPrivateKey kPrivateKey{kModulus, kExponent, kPrivateExponent};

Bytes Piece(FuzzInput& in, size_t most) {
  const std::string text = in.Text(most);
  return Bytes(text.begin(), text.end());
}

// The lines each object makes once recovered, in the book's order.
std::vector<std::string> LabelsOf(OdaObject object, bool cda) {
  switch (object) {
    case OdaObject::kIssuerCertificate:
      return {"length",      "below modulus",     "trailer BC",
              "header 6A",   "format 02",         "hash algorithm 01",
              "hash",        "issuer identifier", "expiry",
              "not revoked", "key algorithm 01"};
    case OdaObject::kIccCertificate:
      return {"length",    "below modulus",     "trailer BC", "header 6A",
              "format 04", "hash algorithm 01", "hash",       "PAN",
              "expiry",    "key algorithm 01"};
    case OdaObject::kSsad:
      return {"length",    "below modulus",     "trailer BC", "header 6A",
              "format 03", "hash algorithm 01", "hash"};
    case OdaObject::kSdad:
      if (cda)
        return {"length",
                "below modulus",
                "trailer BC",
                "header 6A",
                "format 05",
                "CID",
                "hash algorithm 01",
                "hash",
                "transaction data hash"};
      return {"length",    "below modulus",     "trailer BC", "header 6A",
              "format 05", "hash algorithm 01", "hash"};
  }
  return {};
}

std::string CheckOutcome(const OdaRecovery& r) {
  const bool all_ok =
      std::all_of(r.checks.begin(), r.checks.end(), [](const OdaCheck& c) { return c.ok; });
  if (r.Good() && !all_ok) return "good with a failed line";
  if (r.Good() != r.message.empty()) return "a message and the outcome disagree";
  if (!r.key_modulus.empty() && !r.Good()) return "a key given from an object not good";
  if (r.Good() && r.key_modulus.empty() &&
      (r.object == OdaObject::kIssuerCertificate || r.object == OdaObject::kIccCertificate))
    return "a good certificate without its key";
  return "";
}

std::string CheckRecovered(FuzzInput& in) {
  Bytes x = Piece(in, kN);
  x.resize(kN, 0xBB);
  x[0] = static_cast<uint8_t>(x[0] & 0x7F);  // below the modulus, whose top byte is C8
  Bytes signature;
  if (RsaPrivateRaw(kModulus, kPrivateExponent, x, signature) != RsaRawResult::kDone)
    return "the fixed key does not sign";
  const OdaObject object = static_cast<OdaObject>(in.Choice(4));
  const bool cda = in.Byte() & 1;
  const Bytes remainder = Piece(in, 300), exponent = Piece(in, 4), terminal = Piece(in, 300),
              date_bytes = Piece(in, 3), revoked = Piece(in, 12), cid = Piece(in, 2);
  const std::string pan = in.Text(24);
  const OdaDate date = ParseOdaDate(date_bytes).value_or(OdaDate{2026, 12, 17});
  const CertificateInput certificate{signature, remainder, exponent, pan, date, revoked, terminal};
  OdaRecovery r;
  switch (object) {
    case OdaObject::kIssuerCertificate:
      r = RecoverIssuerCertificate(kKey, certificate);
      break;
    case OdaObject::kIccCertificate:
      r = RecoverIccCertificate(kKey, certificate);
      break;
    case OdaObject::kSsad:
      r = VerifySsad(kKey, signature, terminal);
      break;
    case OdaObject::kSdad:
      r = cda ? VerifyCdaSignature(kKey, signature, {exponent, cid, terminal})
              : VerifyDdaSignature(kKey, signature, terminal);
      break;
  }
  std::vector<std::string> labels;
  for (const OdaCheck& check : r.checks) labels.push_back(check.label);
  if (labels != LabelsOf(object, object == OdaObject::kSdad && cda))
    return "the lines are not the book's for the object";
  const std::vector<uint8_t>* recovered = r.fields.empty() ? nullptr : &r.fields[0].value;
  if (recovered == nullptr || *recovered != x) return "the recovered data is not X";
  for (const OdaField& field : r.fields) {
    if (!field.name.ends_with("hash-input") || field.name == "transaction-data-hash-input")
      continue;
    if (field.value.size() < kN - 1 - kTailBytes ||
        !std::equal(x.begin() + 1, x.end() - kTailBytes, field.value.begin()))
      return "a hash input that does not start with X's bytes 1 to N - 22";
  }
  return CheckOutcome(r);
}

std::string CheckUnrecoverable(FuzzInput& in) {
  const Bytes object = Piece(in, 2 * kN);
  const OdaRecovery r = VerifySsad(kKey, object, {});
  const bool wrong_length = object.size() != kN;
  const bool above = !wrong_length && !std::lexicographical_compare(object.begin(), object.end(),
                                                                    kModulus, kModulus + kN);
  if (wrong_length || above) {
    if (r.outcome != OdaOutcome::kNotRecovered || !r.fields.empty())
      return "something recovered from an object of the wrong length or not below the modulus";
    if (r.checks.size() != (wrong_length ? 1u : 2u) || r.checks.back().ok)
      return "the length and below-modulus lines are wrong";
    return "";
  }
  return CheckOutcome(r);
}

std::string CheckResponse(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> response(data, size);
  const CdaResponse parsed = ParseCdaResponse(response);
  if (!parsed.problem.empty())
    return parsed.cid.empty() && parsed.sdad.empty() && parsed.objects_without_sdad.empty()
               ? ""
               : "a refused response that keeps something";
  const auto within = [&](std::span<const uint8_t> part) {
    return part.empty() || (part.data() >= data && part.data() + part.size() <= data + size);
  };
  if (!within(parsed.cid) || !within(parsed.sdad)) return "CID or SDAD outside the response";
  if (parsed.objects_without_sdad.size() > size) return "more objects than the response holds";
  return "";
}

std::string CheckSigned(FuzzInput& in) {
  const Bytes dac = Piece(in, 3), dynamic = Piece(in, kN), terminal = Piece(in, 300);
  const OdaSigning ssad = SignSsad(kPrivateKey, dac, terminal);
  if (ssad.problem == OdaSignProblem::kNone && !VerifySsad(kKey, ssad.signature, terminal).Good())
    return "a signed SSAD that does not verify";
  if ((ssad.problem == OdaSignProblem::kNone) != (dac.size() == 2)) return "a DAC refused wrongly";
  const OdaSigning sdad = SignSdad(kPrivateKey, dynamic, terminal);
  if (sdad.problem == OdaSignProblem::kNone &&
      !VerifyDdaSignature(kKey, sdad.signature, terminal).Good())
    return "a signed SDAD that does not verify";
  if ((sdad.problem == OdaSignProblem::kNone) != (!dynamic.empty() && dynamic.size() <= kN - 25))
    return "dynamic data refused wrongly";
  return "";
}

}  // namespace

std::string CheckOdaInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  switch (in.Choice(4)) {
    case 0:
      return CheckRecovered(in);
    case 1:
      return CheckUnrecoverable(in);
    case 2:
      return size == 0 ? "" : CheckResponse(data + 1, size - 1);
    default:
      return CheckSigned(in);
  }
}

}  // namespace tobri::fuzz
