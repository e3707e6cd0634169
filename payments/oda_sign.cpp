/*
 * Builds and signs the four objects of offline data authentication. Each signer assembles the
 * recovered data X, starting with 6A, so that it comes to exactly the signing modulus's length N.
 * Sign then hashes X from its second byte together with the data the verifier hashes after it,
 * appends the SHA-1 hash and the trailer BC, signs with the private exponent, and recovers the
 * signature with the public one to prove it gives X back. Each public function checks its keys
 * with CheckKeys, then its content, and returns an OdaSigning whose problem and message give the
 * first rule broken.
 */
#include "payments/oda_sign.h"

#include <algorithm>

#include "hash/sha1.h"
#include "payments/oda_rsa.h"
#include "payments/refusal_words.h"

namespace tobri {

namespace {

using Bytes = std::vector<uint8_t>;

// Fills unused room in a certificate's key field and the pads of SSAD and SDAD.
constexpr uint8_t kPad = 0xBB;

// Carries only a problem and its message; a default OdaSigning stands for no problem, since
// callers test problem against kNone.
OdaSigning Refused(OdaSignProblem problem, std::string message) {
  OdaSigning refused;
  refused.problem = problem;
  refused.message = std::move(message);
  return refused;
}

std::string Bytes3(const char* what, size_t taken, size_t given) {
  return std::string(what) + " takes " + std::to_string(taken) + " bytes; " + CountGiven(given) +
         ".";
}

bool LengthIn(std::span<const uint8_t> bytes, size_t least, size_t most) {
  return bytes.size() >= least && bytes.size() <= most;
}

// Both keys of a signing: the one that signs, and (when not null) the one it certifies.
OdaSigning CheckKeys(const OdaPrivateKey& signer, const OdaPublicKey* certified,
                     const char* signer_words, const char* certified_words) {
  // Checked first because every size below, such as N - 36 or N - 42, needs the signer's modulus
  // to have at least 64 bytes; with 64 bytes the ICC certificate's key field is still 22 bytes.
  if (!IsOdaPublicKey({signer.modulus, signer.exponent}))
    return Refused(OdaSignProblem::kSignerKey,
                   std::string(signer_words) +
                       " takes a modulus of 64 to 248 bytes, the first not 00, and the exponent "
                       "03 or 010001.");
  // The only bound placed on the private exponent here is its length; whether it belongs to the
  // modulus shows only when Sign recovers the signature.
  if (signer.private_exponent.empty() || signer.private_exponent.size() > signer.modulus.size())
    return Refused(OdaSignProblem::kPrivateExponent,
                   std::string(signer_words) + "'s private exponent takes 1 to " +
                       std::to_string(signer.modulus.size()) + " bytes (the modulus's length); " +
                       CountGiven(signer.private_exponent.size()) + ".");
  // SSAD and SDAD certify no key and stop here.
  if (certified == nullptr) return {};
  if (!IsOdaPublicKey(*certified))
    return Refused(OdaSignProblem::kSignedKey,
                   std::string(certified_words) +
                       " takes a modulus of 64 to 248 bytes, the first not 00, and the exponent "
                       "03 or 010001.");
  // Equal lengths are allowed. Under a 128-byte CA key, a 128-byte issuer modulus puts 92 bytes in
  // the certificate's field and 36 in the remainder.
  if (certified->modulus.size() > signer.modulus.size())
    return Refused(OdaSignProblem::kSignedKeyLonger,
                   std::string(certified_words) + " may be at most as long as " + signer_words +
                       " that signs it, " + std::to_string(signer.modulus.size()) + " bytes; " +
                       std::to_string(certified->modulus.size()) + " were given.");
  return {};
}

bool IsMmyy(std::span<const uint8_t> mmyy) {
  if (mmyy.size() != 2) return false;
  const auto digit = [](int nibble) { return nibble <= 9; };
  // The month is read from the first byte's two nibbles: 12 25 gives month 12, while 13 25 gives
  // 13 and is refused. The year only has to be two decimal digits.
  const int mm = (mmyy[0] >> 4) * 10 + (mmyy[0] & 0x0F);
  return digit(mmyy[0] >> 4) && digit(mmyy[0] & 0x0F) && digit(mmyy[1] >> 4) &&
         digit(mmyy[1] & 0x0F) && mm >= 1 && mm <= 12;
}

OdaSigning CheckExpirySerial(std::span<const uint8_t> expiry, std::span<const uint8_t> serial,
                             const char* certificate) {
  if (!IsMmyy(expiry))
    return Refused(OdaSignProblem::kExpiry,
                   std::string("The ") + certificate +
                       " expiry takes MMYY, 2 bytes of decimal digits with the month 01 to 12.");
  if (serial.size() != 3)
    return Refused(
        OdaSignProblem::kSerial,
        Bytes3((std::string("The ") + certificate + " serial number").c_str(), 3, serial.size()));
  return {};
}

// The key field of a certificate of N bytes whose fixed fields take `fixed` bytes: the modulus,
// BB-padded when it fits, otherwise its first bytes, the rest going to the remainder.
void SplitKey(std::span<const uint8_t> modulus, size_t field_bytes, Bytes& x, Bytes& remainder) {
  // Under a 248-byte CA key, a 176-byte issuer key fills its 212-byte field with the whole modulus
  // then 36 BB. Under a 128-byte CA key (field 92), a 120-byte key puts 92 bytes in the field and
  // 28 in the remainder.
  const size_t in_field = std::min(modulus.size(), field_bytes);
  x.insert(x.end(), modulus.begin(), modulus.begin() + static_cast<std::ptrdiff_t>(in_field));
  x.insert(x.end(), field_bytes - in_field, kPad);
  // The remainder is replaced, not appended to, and comes out empty when the modulus fits.
  remainder.assign(modulus.begin() + static_cast<std::ptrdiff_t>(in_field), modulus.end());
}

// Hashes X's bytes 1 to N - 22 with the rest of the hash input, appends hash and trailer, signs
// X and recovers the signature again.
OdaSigning Sign(const OdaPrivateKey& key, Bytes x,
                std::initializer_list<std::span<const uint8_t>> hashed_after) {
  OdaSigning signing;
  // The hash covers X from its format byte through the key field or pad, then each hashed_after
  // part in order; empty parts add nothing.
  signing.hash_input.assign(x.begin() + 1, x.end());
  for (std::span<const uint8_t> part : hashed_after)
    signing.hash_input.insert(signing.hash_input.end(), part.begin(), part.end());
  Sha1Context context;
  Sha1Start(context);
  Sha1Update(context, signing.hash_input.data(), signing.hash_input.size());
  signing.hash.resize(Sha1DigestBytes);
  Sha1Finish(context, signing.hash.data());
  // X now ends with 20 hash bytes and BC, and each caller sizes its fields so that this totals N.
  x.insert(x.end(), signing.hash.begin(), signing.hash.end());
  x.push_back(0xBC);
  Bytes again;
  // The private operation refuses X when it is not below the modulus, which happens whenever the
  // modulus's first byte is below 6A. Recovering and comparing also catches a private exponent
  // that does not match the key.
  if (RsaPrivateRaw(key.modulus, key.private_exponent, x, signing.signature) !=
          RsaRawResult::kDone ||
      RsaPublicRaw(key.modulus, key.exponent, signing.signature, again) != RsaRawResult::kDone ||
      again != x)
    return Refused(OdaSignProblem::kNotRecoveredAgain,
                   "Recovering the signature with the public exponent does not give the signed "
                   "data back: the private exponent does not belong to the modulus and exponent, "
                   "or the data is not below the modulus.");
  // Signature, hash, hash input and recovered data are returned only on success; the refusal is a
  // fresh OdaSigning without them.
  signing.recovered_data = std::move(x);
  return signing;
}

// 2 to 4 bytes whose digits, F's on the right taken off, are 3 to 8 decimal digits; F-padded to 4.
bool PadIdentifier(std::span<const uint8_t> identifier, Bytes& padded) {
  // For example, 47 61 73 becomes 47 61 73 FF, and a 4-byte identifier is kept as given.
  if (!LengthIn(identifier, 2, 4)) return false;
  const std::string digits = DigitsBeforeFPadding(identifier);
  if (digits.size() < 3 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  padded.assign(identifier.begin(), identifier.end());
  padded.resize(4, 0xFF);
  return true;
}

// The PAN's digits, F-padded to 20 digits in 10 bytes.
Bytes PadPan(std::string_view pan) {
  // Digits end at the first F of either case. The 11 digits 12345678901 become
  // 12345678901FFFFFFFFF, packed as 12 34 56 78 90 1F FF FF FF FF.
  std::string digits(pan.substr(0, pan.find_first_of("Ff")));
  digits.resize(20, 'F');
  Bytes padded;
  for (size_t i = 0; i < digits.size(); i += 2) {
    const auto nibble = [](char c) { return c == 'F' ? 0x0F : c - '0'; };
    padded.push_back(static_cast<uint8_t>(nibble(digits[i]) << 4 | nibble(digits[i + 1])));
  }
  return padded;
}

// These fixed fields take 11 bytes: expiry 2, serial 3, the hash and key algorithm indicators,
// then the certified modulus length (at most 248, so one byte holds it) and the exponent length, 1
// or 3.
void AppendCertificateFields(Bytes& x, std::span<const uint8_t> expiry,
                             std::span<const uint8_t> serial, const OdaPublicKey& key) {
  x.insert(x.end(), expiry.begin(), expiry.end());
  x.insert(x.end(), serial.begin(), serial.end());
  x.push_back(0x01);  // SHA-1
  x.push_back(0x01);  // RSA
  x.push_back(static_cast<uint8_t>(key.modulus.size()));
  x.push_back(static_cast<uint8_t>(key.exponent.size()));
}

}  // namespace

OdaSigning SignIssuerCertificate(const OdaPrivateKey& ca_key,
                                 const IssuerCertificateContent& content) {
  OdaSigning refused = CheckKeys(ca_key, &content.issuer_key, "The CA key", "The issuer key");
  if (refused.problem != OdaSignProblem::kNone) return refused;
  // Issuer certificate X holds 6A 02, identifier 4, fixed fields 11, key field N - 36, then hash
  // and BC 21, which comes to N.
  Bytes x = {0x6A, 0x02};
  Bytes identifier;
  if (!PadIdentifier(content.identifier, identifier))
    return Refused(OdaSignProblem::kIssuerIdentifier,
                   "The issuer identifier takes the 3 to 8 leftmost PAN digits, F-padded or not, "
                   "in 2 to 4 bytes (476173 or 476173FF); the " +
                       std::to_string(content.identifier.size()) + " bytes given are not that.");
  refused = CheckExpirySerial(content.expiry, content.serial, "issuer certificate");
  if (refused.problem != OdaSignProblem::kNone) return refused;
  x.insert(x.end(), identifier.begin(), identifier.end());
  AppendCertificateFields(x, content.expiry, content.serial, content.issuer_key);
  Bytes remainder;
  SplitKey(content.issuer_key.modulus, ca_key.modulus.size() - 36, x, remainder);
  // The verifier hashes the remainder and then the exponent after X's body, so they are passed in
  // that order.
  OdaSigning signing = Sign(ca_key, std::move(x), {remainder, content.issuer_key.exponent});
  // The remainder is given only on success, to be stored beside the certificate.
  if (signing.problem == OdaSignProblem::kNone) signing.remainder = std::move(remainder);
  return signing;
}

OdaSigning SignIccCertificate(const OdaPrivateKey& issuer_key,
                              const IccCertificateContent& content) {
  OdaSigning refused = CheckKeys(issuer_key, &content.icc_key, "The issuer key", "The ICC key");
  if (refused.problem != OdaSignProblem::kNone) return refused;
  if (!IsOdaPan(content.pan))
    return Refused(OdaSignProblem::kPan,
                   "The PAN takes 1 to 19 decimal digits, F's after them allowed; " +
                       CountGiven(content.pan.size()) + " characters.");
  refused = CheckExpirySerial(content.expiry, content.serial, "ICC certificate");
  if (refused.problem != OdaSignProblem::kNone) return refused;
  // ICC certificate X holds 6A 04, PAN 10, fixed fields 11, key field N - 42, then hash and BC 21.
  // The static data is hashed last, after the remainder and the exponent.
  Bytes x = {0x6A, 0x04};
  const Bytes pan = PadPan(content.pan);
  x.insert(x.end(), pan.begin(), pan.end());
  AppendCertificateFields(x, content.expiry, content.serial, content.icc_key);
  Bytes remainder;
  SplitKey(content.icc_key.modulus, issuer_key.modulus.size() - 42, x, remainder);
  OdaSigning signing =
      Sign(issuer_key, std::move(x), {remainder, content.icc_key.exponent, content.static_data});
  if (signing.problem == OdaSignProblem::kNone) signing.remainder = std::move(remainder);
  return signing;
}

OdaSigning SignSsad(const OdaPrivateKey& issuer_key, std::span<const uint8_t> dac,
                    std::span<const uint8_t> static_data) {
  OdaSigning refused = CheckKeys(issuer_key, nullptr, "The issuer key", nullptr);
  if (refused.problem != OdaSignProblem::kNone) return refused;
  if (dac.size() != 2)
    return Refused(OdaSignProblem::kDac, Bytes3("The data authentication code", 2, dac.size()));
  // SSAD X holds 6A 03, algorithm 01, the two DAC bytes, N - 26 BB, then hash and BC, which is N
  // in all; the static data is hashed after it.
  Bytes x = {0x6A, 0x03, 0x01, dac[0], dac[1]};
  x.insert(x.end(), issuer_key.modulus.size() - 26, kPad);
  return Sign(issuer_key, std::move(x), {static_data});
}

OdaSigning SignSdad(const OdaPrivateKey& icc_key, std::span<const uint8_t> dynamic_data,
                    std::span<const uint8_t> ddol_data) {
  OdaSigning refused = CheckKeys(icc_key, nullptr, "The ICC key", nullptr);
  if (refused.problem != OdaSignProblem::kNone) return refused;
  // most leaves room for 6A 05 01, the length byte, hash and BC: 4 + most + 21 = N. For N = 128,
  // most is 103, and 9 bytes of dynamic data are followed by 94 BB.
  const size_t most = icc_key.modulus.size() - 25;
  if (!LengthIn(dynamic_data, 1, most))
    return Refused(OdaSignProblem::kDynamicData, "The ICC dynamic data takes 1 to " +
                                                     std::to_string(most) +
                                                     " bytes (the ICC key's length less 25); " +
                                                     CountGiven(dynamic_data.size()) + ".");
  Bytes x = {0x6A, 0x05, 0x01, static_cast<uint8_t>(dynamic_data.size())};
  x.insert(x.end(), dynamic_data.begin(), dynamic_data.end());
  x.insert(x.end(), most - dynamic_data.size(), kPad);
  return Sign(icc_key, std::move(x), {ddol_data});
}

std::vector<uint8_t> IccDynamicDataFromIdn(std::span<const uint8_t> idn) {
  // Gives DDA's ICC dynamic data as a length byte and then the IDN. An IDN outside 2 to 8 bytes
  // gives empty data, which SignSdad refuses as below its 1-byte minimum.
  if (!LengthIn(idn, 2, 8)) return {};
  std::vector<uint8_t> data = {static_cast<uint8_t>(idn.size())};
  data.insert(data.end(), idn.begin(), idn.end());
  return data;
}

}  // namespace tobri
