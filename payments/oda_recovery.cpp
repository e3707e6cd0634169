/*
 * Recovers and checks the four RSA-signed EMV objects: the issuer certificate, the ICC
 * certificate, the SSAD and the SDAD. Each entry point builds a Recovery, whose Start checks the
 * key and runs the raw RSA public operation into X. The object's own code then adds checks and
 * named fields in a fixed order. Finish turns the check list into an outcome and a message.
 * Certificates go through RecoverCertificate and FinishWithKey, which also rebuilds the certified
 * key from the key field and the remainder; the SSAD and SDAD end in Finish.
 */
#include "payments/oda_recovery.h"

#include <algorithm>

#include "hash/sha1.h"
#include "payments/oda_rsa.h"
#include "tools/constant_time.h"

namespace tobri {

namespace {

using Bytes = std::vector<uint8_t>;

// Every object ends with a 20-byte SHA-1 Hash Result and the trailer BC; N - 21 is where the hash
// starts, and the hash input takes X's bytes 1 to N - 22.
constexpr size_t kTailBytes = Sha1DigestBytes + 1;
// X's first byte, compared in Start.
constexpr uint8_t kHeader = 0x6A;
constexpr uint8_t kTrailer = 0xBC;
// The value byte X holds where the hash algorithm indicator stands; CheckHash requires it.
constexpr uint8_t kSha1Indicator = 0x01;
constexpr uint8_t kRsaIndicator = 0x01;

// The words and format byte that set one kind of object apart; every message and field name is
// built from them.
struct ObjectWords {
  const char* prefix;    // of the field names: "issuer", "icc", "ssad", "sdad"
  const char* noun;      // in sentences: "The issuer public key certificate (90)"
  const char* key_noun;  // the key it is recovered with: "the CA public key"
  uint8_t format;        // Certificate Format or Signed Data Format
  const char* format_label;
};

const ObjectWords& WordsFor(OdaObject object) {
  static const ObjectWords kWords[] = {
      {"issuer", "The issuer public key certificate (90)", "the CA public key", 0x02, "format 02"},
      {"icc", "The ICC public key certificate (9F46)", "the issuer public key", 0x04, "format 04"},
      {"ssad", "The Signed Static Application Data (93)", "the issuer public key", 0x03,
       "format 03"},
      {"sdad", "The Signed Dynamic Application Data (9F4B)", "the ICC public key", 0x05,
       "format 05"},
  };
  // kWords is indexed by the enum's value, so its rows must stay in OdaObject's declared order.
  return kWords[static_cast<size_t>(object)];
}

// Both ends are clamped to x, so a range past the end or a begin after the end gives an empty span
// rather than an error: Cut(x, 5, 3) is empty.
std::span<const uint8_t> Cut(std::span<const uint8_t> x, size_t begin, size_t end) {
  end = std::min(end, x.size());
  begin = std::min(begin, end);
  return x.subspan(begin, end - begin);
}

// Concatenates the parts in the order given; empty parts add nothing.
Bytes Joined(std::initializer_list<std::span<const uint8_t>> parts) {
  Bytes joined;
  for (std::span<const uint8_t> part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

Bytes Sha1Of(std::span<const uint8_t> data) {
  Sha1Context context;
  Sha1Start(context);
  Sha1Update(context, data.data(), data.size());
  Bytes digest(Sha1DigestBytes);
  Sha1Finish(context, digest.data());
  return digest;
}

// The failed checks read as one phrase. For example, hash, expiry and PAN failed give "its checks
// hash, expiry and PAN", and hash alone gives "its check hash". Finish calls it only when at least
// one check failed.
std::string JoinedLabels(const std::vector<OdaCheck>& checks) {
  std::vector<const char*> failed;
  for (const OdaCheck& check : checks)
    if (!check.ok) failed.push_back(check.label);
  std::string text;
  for (size_t i = 0; i < failed.size(); ++i) {
    if (i > 0) text += i + 1 == failed.size() ? " and " : ", ";
    text += failed[i];
  }
  return (failed.size() == 1 ? "its check " : "its checks ") + text;
}

// One object under way: its checks and fields as they are made.
class Recovery {
 public:
  explicit Recovery(OdaObject object) { result_.object = object; }

  const ObjectWords& Words() const { return WordsFor(result_.object); }
  std::span<const uint8_t> X() const { return x_; }
  size_t N() const { return x_.size(); }
  // For N = 128 the hash result is bytes 107 to 126, and byte 127 is the trailer.
  std::span<const uint8_t> HashResult() const { return Cut(x_, N() - kTailBytes, N() - 1); }
  // X's bytes 1 to N - 22, the start of every hash input.
  std::span<const uint8_t> Signed() const { return Cut(x_, 1, N() - kTailBytes); }

  // The length and below-modulus checks and X; false when nothing was recovered.
  bool Start(const OdaPublicKey& key, std::span<const uint8_t> object) {
    // Refusing the key adds no check line, and recovered_ stays false, so Finish keeps this
    // outcome and message.
    if (!IsOdaPublicKey(key)) {
      result_.outcome = OdaOutcome::kKeyRefused;
      result_.message = std::string(Words().noun) + " cannot be recovered: " + Words().key_noun +
                        " must have a modulus of 64 to 248 bytes, the first not 00, and the "
                        "exponent 03 or 010001.";
      return false;
    }
    const RsaRawResult raw = RsaPublicRaw(key.modulus, key.exponent, object, x_);
    // Each check is recorded before the return it guards, so the failing check's line is shown and
    // no later line appears.
    Check("length", raw != RsaRawResult::kLengthDiffers);
    if (raw == RsaRawResult::kLengthDiffers)
      return NotRecovered(" has " + std::to_string(object.size()) + " bytes, not the " +
                          std::to_string(key.modulus.size()) + " of " + Words().key_noun +
                          "'s modulus: nothing could be recovered.");
    Check("below modulus", raw != RsaRawResult::kNotBelowModulus);
    if (raw == RsaRawResult::kNotBelowModulus)
      return NotRecovered(", read as a number, is not below " + std::string(Words().key_noun) +
                          "'s modulus: nothing could be recovered.");
    // Any other RSA failure gives a message but no check line.
    if (raw != RsaRawResult::kDone)
      return NotRecovered(" could not be recovered: the RSA operation failed.");
    // Only from here on does Finish judge the outcome by the checks.
    recovered_ = true;
    Check("trailer BC", x_.back() == kTrailer);
    Check("header 6A", x_[0] == kHeader);
    Check(Words().format_label, x_[1] == Words().format);
    Field("recovered-data", x_);
    // Fields are pushed in the order they are to be listed, and Field's lookup finds the first
    // field with a name.
    Field("header", Cut(x_, 0, 1));
    Field("format", Cut(x_, 1, 2));
    return true;
  }

  void Check(const char* label, bool ok) { result_.checks.push_back({label, ok}); }
  void Field(const char* suffix, std::span<const uint8_t> value) {
    // Field names are prefixed with the object's word, giving names such as "issuer-expiry" or
    // "sdad-pad".
    Named(std::string(Words().prefix) + "-" + suffix, value);
  }
  // Named adds no prefix, as the "idn", "dac" and "cid" fields use.
  void Named(std::string name, std::span<const uint8_t> value) {
    result_.fields.push_back({std::move(name), Bytes(value.begin(), value.end())});
  }

  // The hash algorithm check (indicator at `at`) and the hash check over `input`.
  void CheckHash(size_t at, const Bytes& input) {
    // The hash check fails too when the indicator is not 01, even if the SHA-1 happens to match.
    const bool sha1 = x_[at] == kSha1Indicator;
    Check("hash algorithm 01", sha1);
    const Bytes computed = Sha1Of(input);
    Check("hash", sha1 && ConstantTimeEqual(computed, HashResult()));
    // The input and the digest are kept so that HashInputFields, called after this, can report
    // them.
    hash_input_ = input;
    computed_hash_ = computed;
  }
  void HashFields() {
    Field("hash", HashResult());
    Field("trailer", Cut(x_, N() - 1, N()));
  }
  void HashInputFields() {
    Field("hash-input", hash_input_);
    Field("computed-hash", computed_hash_);
  }

  OdaRecovery Finish() {
    // An object that was not recovered keeps the outcome and message Start gave it.
    if (!recovered_) return std::move(result_);
    const bool all_ok = std::all_of(result_.checks.begin(), result_.checks.end(),
                                    [](const OdaCheck& c) { return c.ok; });
    result_.outcome = all_ok ? OdaOutcome::kGood : OdaOutcome::kCheckFailed;
    if (!all_ok)
      result_.message = std::string(Words().noun) + " was recovered, but " +
                        JoinedLabels(result_.checks) + " failed" + key_not_shown_ + ".";
    return std::move(result_);
  }

  // A certificate's key, from its whole key field and remainder, when every check holds.
  OdaRecovery FinishWithKey(std::span<const uint8_t> key_field, std::span<const uint8_t> remainder,
                            size_t key_bytes, std::span<const uint8_t> exponent,
                            const char* key_words, const char* remainder_tag) {
    // Set before Finish, so a failed certificate's message ends with, for example, ": the issuer
    // public key is not shown".
    key_not_shown_ = std::string(": ") + key_words + " is not shown";
    OdaRecovery done = Finish();
    if (!done.Good()) return done;
    // The remainder is appended only when the key is longer than the key field. In an issuer
    // certificate the key field is bytes 15 to N - 22, which is N - 36 bytes, so with N = 176 it
    // holds 140 bytes: a 144-byte key takes 4 bytes of remainder, and a 128-byte key takes none.
    Bytes key =
        Joined({key_field, key_bytes > key_field.size() ? remainder : Cut(remainder, 0, 0)});
    // The key field and the remainder together are shorter than the key's length byte.
    if (key.size() < key_bytes) {
      done.outcome = OdaOutcome::kKeyNotWhole;
      done.message = "Every check of " + Lowered(Words().noun) + " is ok, but its key field and " +
                     "remainder (" + remainder_tag + ") hold " + std::to_string(key.size()) +
                     " bytes where its length byte gives " + std::to_string(key_bytes) + ": " +
                     key_words + " is not shown.";
      return done;
    }
    // Cutting to the length byte drops the key field's pad after a shorter key.
    key.resize(key_bytes);
    // The rebuilt key is checked with the exponent the caller gave, since the certificate itself
    // carries only the exponent's length.
    if (!IsOdaPublicKey({key, exponent})) {
      done.outcome = OdaOutcome::kKeyNotWhole;
      done.message = "Every check of " + Lowered(Words().noun) + " is ok, but " + key_words +
                     " it carries is none EMV allows (a modulus of 64 to 248 bytes, the first " +
                     "not 00, and the exponent 03 or 010001): it is not shown.";
      return done;
    }
    // key_modulus is set only here, and VerifyOdaChain uses it as the next step's key.
    done.key_modulus = std::move(key);
    return done;
  }

 private:
  static std::string Lowered(const char* noun) {
    std::string text(noun);
    // Every noun starts with "The", so replacing its first letter gives "the issuer public key
    // certificate (90)".
    text[0] = 't';  // every noun starts with "The"
    return text;
  }
  bool NotRecovered(const std::string& rest) {
    result_.outcome = OdaOutcome::kNotRecovered;
    // Every rest begins with a space or a comma, so it follows the noun directly.
    result_.message = Words().noun + rest;
    return false;
  }

  OdaRecovery result_;
  Bytes x_;
  Bytes hash_input_;
  Bytes computed_hash_;
  std::string key_not_shown_;
  bool recovered_ = false;
};

// Tables 6 and 14 alike: header, format, the identity (issuer identifier, 4 bytes, or PAN, 10),
// expiry, serial, the two indicators, the key's length, its exponent's length, the key field.
OdaRecovery RecoverCertificate(OdaObject object, const OdaPublicKey& key,
                               const CertificateInput& in) {
  const bool issuer = object == OdaObject::kIssuerCertificate;
  // An issuer certificate carries a 4-byte issuer identifier, and an ICC certificate carries a
  // 10-byte PAN.
  const size_t identity_bytes = issuer ? 4 : 10;
  Recovery r(object);
  if (!r.Start(key, in.certificate)) return r.Finish();
  const std::span<const uint8_t> x = r.X();
  // The offsets follow from that: issuer expiry at 6, serial at 8, hash algorithm at 11, key
  // algorithm at 12, key length at 13, key field at 15. For the ICC they are 12, 14, 17, 18, 19
  // and 21.
  const size_t id = 2, expiry = id + identity_bytes, serial = expiry + 2;
  const size_t hash_algorithm = serial + 3, key_algorithm = hash_algorithm + 1;
  const size_t key_length = key_algorithm + 1, key_field = key_length + 2;
  // The hash input is X's signed bytes, then the remainder, then the exponent, and for the ICC
  // certificate the static data as well.
  r.CheckHash(hash_algorithm, Joined({r.Signed(), in.remainder, in.exponent,
                                      issuer ? Cut(x, 0, 0) : in.static_data}));
  const std::span<const uint8_t> identity = x.subspan(id, identity_bytes);
  const std::span<const uint8_t> serial_number = x.subspan(serial, 3);
  if (issuer) {
    r.Check("issuer identifier", IssuerIdentifierMatches(identity, in.pan));
  } else {
    r.Check("PAN", RecoveredPanMatches(identity, in.pan));
  }
  r.Check("expiry", ExpiryHolds(x.subspan(expiry, 2), in.date));
  if (issuer) {
    bool revoked = false;
    // The revocation list is walked in 3-byte serial numbers; any incomplete bytes at its end are
    // ignored.
    for (size_t i = 0; i + 3 <= in.revoked.size(); i += 3)
      revoked = revoked || std::equal(serial_number.begin(), serial_number.end(),
                                      in.revoked.begin() + static_cast<std::ptrdiff_t>(i));
    r.Check("not revoked", !revoked);
  }
  r.Check("key algorithm 01", x[key_algorithm] == kRsaIndicator);
  r.Field(issuer ? "identifier" : "pan", identity);
  r.Field("expiry", x.subspan(expiry, 2));
  r.Field("serial", serial_number);
  r.Field("hash-algorithm", x.subspan(hash_algorithm, 1));
  r.Field("key-algorithm", x.subspan(key_algorithm, 1));
  r.Field("key-length", x.subspan(key_length, 1));
  r.Field("exponent-length", x.subspan(key_length + 1, 1));
  // The key field runs up to where the hash result starts, so it includes any pad after a shorter
  // key.
  const std::span<const uint8_t> field = Cut(x, key_field, r.N() - kTailBytes);
  r.Field("key-field", field);
  r.HashFields();
  r.HashInputFields();
  // x[key_length] is the certified key's length byte, which FinishWithKey cuts the rebuilt key to.
  return r.FinishWithKey(field, in.remainder, x[key_length], in.exponent,
                         issuer ? "the issuer public key" : "the ICC public key",
                         issuer ? "92" : "9F48");
}

// Table 17: header, format, hash algorithm, L, the ICC dynamic data, pad, hash, trailer; the
// dynamic data starts with the IDN's length and the IDN, then for CDA (Table 19) CID, AC and
// the transaction data hash code.
OdaRecovery VerifySdad(const OdaPublicKey& key, std::span<const uint8_t> sdad,
                       std::span<const uint8_t> terminal_data, const CdaTransaction* cda) {
  Recovery r(OdaObject::kSdad);
  if (!r.Start(key, sdad)) return r.Finish();
  const std::span<const uint8_t> x = r.X();
  // L stands at byte 3, and the data's end is clamped to where the hash starts, so a too-large L
  // cannot reach the hash. For example, L = 0x20 gives a data_end of 36.
  const size_t data_end = std::min<size_t>(4 + size_t{x[3]}, r.N() - kTailBytes);
  const std::span<const uint8_t> dynamic = Cut(x, 4, data_end);
  // The IDN's length byte comes first in the dynamic data. If dynamic[0] = 8, the IDN is bytes 1
  // to 8, the CID is byte 9, the AC is bytes 10 to 17 and the hash code is bytes 18 to 37.
  const size_t idn_end = dynamic.empty() ? 0 : 1 + size_t{dynamic[0]};
  const std::span<const uint8_t> cid = Cut(dynamic, idn_end, idn_end + 1);
  // The hash code is the 20 bytes after the 1-byte CID and the 8-byte AC; Cut makes it shorter, or
  // empty, when the dynamic data ends early.
  const std::span<const uint8_t> code = Cut(dynamic, idn_end + 9, idn_end + 29);
  Bytes transaction_hash;
  if (cda != nullptr) {
    // The CID check comes before the hash checks, which fixes the order of the SDAD's check lines
    // for CDA.
    r.Check("CID", !cid.empty() && cda->cid.size() == 1 && cid[0] == cda->cid[0]);
    transaction_hash = Sha1Of(cda->transaction_data_hash_input);
  }
  // The terminal data is the DDOL data for DDA and the unpredictable number for CDA.
  r.CheckHash(2, Joined({r.Signed(), terminal_data}));
  if (cda != nullptr)
    r.Check("transaction data hash",
            code.size() == Sha1DigestBytes && ConstantTimeEqual(transaction_hash, code));
  r.Field("hash-algorithm", x.subspan(2, 1));
  r.Field("dynamic-data-length", x.subspan(3, 1));
  r.Named("icc-dynamic-data", dynamic);
  r.Field("pad", Cut(x, data_end, r.N() - kTailBytes));
  r.HashFields();
  r.Named("idn", Cut(dynamic, 1, idn_end));
  if (cda != nullptr) {
    r.Named("cid", cid);
    r.Named("ac", Cut(dynamic, idn_end + 1, idn_end + 9));
    r.Named("transaction-data-hash", code);
  }
  r.HashInputFields();
  if (cda != nullptr) {
    r.Named("transaction-data-hash-input", cda->transaction_data_hash_input);
    r.Named("transaction-data-computed-hash", transaction_hash);
  }
  return r.Finish();
}

}  // namespace

const char* OdaObjectTag(OdaObject object) {
  switch (object) {
    case OdaObject::kIssuerCertificate:
      return "90";
    case OdaObject::kIccCertificate:
      return "9F46";
    case OdaObject::kSsad:
      return "93";
    case OdaObject::kSdad:
      return "9F4B";
  }
  // Reached only by a value outside the four enumerators; it gives an empty tag.
  return "";
}

bool IsOdaPublicKey(const OdaPublicKey& key) {
  static constexpr uint8_t kThree[] = {0x03};
  static constexpr uint8_t kF4[] = {0x01, 0x00, 0x01};
  const auto same = [](std::span<const uint8_t> a, std::span<const uint8_t> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  };
  // The size test comes first, so an empty modulus is never indexed.
  return key.modulus.size() >= OdaMinModulusBytes && key.modulus.size() <= OdaMaxModulusBytes &&
         key.modulus[0] != 0 && (same(key.exponent, kThree) || same(key.exponent, kF4));
}

// Gives the first field with that name, or null when there is none. The pointer is into fields, so
// it is only good while those fields are not changed.
const std::vector<uint8_t>* OdaRecovery::Field(std::string_view name) const {
  for (const OdaField& field : fields)
    if (field.name == name) return &field.value;
  return nullptr;
}

std::string OdaRecovery::CheckLines() const {
  return OdaCheckLines(OdaObjectTag(object), checks);
}

OdaRecovery RecoverIssuerCertificate(const OdaPublicKey& ca_key,
                                     const IssuerCertificateInput& input) {
  return RecoverCertificate(OdaObject::kIssuerCertificate, ca_key, input);
}

OdaRecovery RecoverIccCertificate(const OdaPublicKey& issuer_key,
                                  const IccCertificateInput& input) {
  return RecoverCertificate(OdaObject::kIccCertificate, issuer_key, input);
}

// Table 7: header, format, hash algorithm, DAC, pad, hash, trailer.
OdaRecovery VerifySsad(const OdaPublicKey& issuer_key, std::span<const uint8_t> ssad,
                       std::span<const uint8_t> static_data) {
  Recovery r(OdaObject::kSsad);
  if (!r.Start(issuer_key, ssad)) return r.Finish();
  const std::span<const uint8_t> x = r.X();
  // SSAD layout: the hash algorithm is at byte 2, the DAC at bytes 3 and 4, and the pad runs from
  // byte 5 up to the hash.
  r.CheckHash(2, Joined({r.Signed(), static_data}));
  r.Field("hash-algorithm", x.subspan(2, 1));
  r.Named("dac", x.subspan(3, 2));
  r.Field("pad", Cut(x, 5, r.N() - kTailBytes));
  r.HashFields();
  r.HashInputFields();
  return r.Finish();
}

OdaRecovery VerifyDdaSignature(const OdaPublicKey& icc_key, std::span<const uint8_t> sdad,
                               std::span<const uint8_t> ddol_data) {
  return VerifySdad(icc_key, sdad, ddol_data, nullptr);
}

OdaRecovery VerifyCdaSignature(const OdaPublicKey& icc_key, std::span<const uint8_t> sdad,
                               const CdaTransaction& transaction) {
  // For CDA, the unpredictable number is the terminal data that is hashed with X's signed bytes.
  return VerifySdad(icc_key, sdad, transaction.unpredictable_number, &transaction);
}

}  // namespace tobri
