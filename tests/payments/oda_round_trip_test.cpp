// Signing then recovering is the identity: issuer and ICC certificates with and without a
// remainder, SSAD, SDAD for DDA and for CDA, and the whole chain from the CA key, under RSA keys
// that libcrypto generates (EVP) with exponent 3 or 65537 and CA keys of 1024 to 1984 bits. Then
// the signing refusals, one per input.
#include <gtest/gtest.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <map>
#include <utility>

#include "hash/sha1.h"
#include "payments/oda_chain.h"
#include "payments/oda_sign.h"
#include "tests/support/hex.h"

namespace tobri::testing {
namespace {

// Raw big-endian n, e and d of one generated RSA key, with the public and private forms that the
// signing and recovery calls take.
struct KeyPair {
  Bytes n, e, d;
  OdaPublicKey Public() const { return {n, e}; }
  OdaPrivateKey Private() const { return {n, e, d}; }
};

// Reads one RSA parameter as big-endian bytes of its minimal length and throws with the
// parameter's name if it cannot be read; BN_clear_free wipes the number, which may be the private
// exponent.
Bytes Parameter(const EVP_PKEY* key, const char* name) {
  BIGNUM* number = nullptr;
  if (EVP_PKEY_get_bn_param(key, name, &number) != 1) throw std::runtime_error(name);
  Bytes bytes(static_cast<size_t>(BN_num_bytes(number)));
  BN_bn2bin(number, bytes.data());
  BN_clear_free(number);
  return bytes;
}

// One key per size and exponent for the whole program: 1984-bit keys take a while to find.
const KeyPair& Key(int bits, unsigned exponent) {
  // Keys are cached by (bits, exponent). std::map keeps element references valid across later
  // inserts, so references returned earlier stay usable.
  static std::map<std::pair<int, unsigned>, KeyPair> keys;
  const auto found = keys.find({bits, exponent});
  if (found != keys.end()) return found->second;
  EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
  BIGNUM* e = BN_new();
  EVP_PKEY* key = nullptr;
  // Each step runs only if the one before it succeeded; the context and e are freed either way,
  // and any failure throws after that.
  const bool made =
      context != nullptr && e != nullptr && BN_set_word(e, exponent) == 1 &&
      EVP_PKEY_keygen_init(context) == 1 && EVP_PKEY_CTX_set_rsa_keygen_bits(context, bits) == 1 &&
      EVP_PKEY_CTX_set1_rsa_keygen_pubexp(context, e) == 1 && EVP_PKEY_generate(context, &key) == 1;
  BN_free(e);
  EVP_PKEY_CTX_free(context);
  if (!made) throw std::runtime_error("RSA key generation failed");
  KeyPair pair{Parameter(key, OSSL_PKEY_PARAM_RSA_N), Parameter(key, OSSL_PKEY_PARAM_RSA_E),
               Parameter(key, OSSL_PKEY_PARAM_RSA_D)};
  EVP_PKEY_free(key);
  return keys.emplace(std::make_pair(bits, exponent), std::move(pair)).first->second;
}

// The key size and exponent for each level, plus whether signing must produce a remainder. In the
// first row the issuer key is 64 bytes, within the 128-byte CA modulus less 36 (92), so it has no
// remainder; the 64-byte ICC key exceeds 64 less 42 (22), so it has one.
struct Chain {
  int ca_bits;
  unsigned ca_e;
  int issuer_bits;
  unsigned issuer_e;
  int icc_bits;
  unsigned icc_e;
  bool issuer_remainder;  // N_I > N_CA - 36
  bool icc_remainder;     // N_IC > N_I - 42
};

// clang-format off
const Chain kChains[] = {
    {1024, 3,     512,  3,     512,  65537, false, true},
    {1024, 65537, 1024, 65537, 640,  3,     true,  false},
    {1408, 3,     1408, 3,     1024, 65537, true,  false},
    {1984, 3,     1984, 3,     1408, 65537, true,  false},
    {1984, 65537, 1408, 3,     1408, 3,     false, true},
};
// clang-format on

const std::string kPan = "4761739001010119";
// The day the certificates are checked on, which is before the end of their 1231 expiry.
const OdaDate kDate{2026, 12, 17};

// Shows an absent field as "(none)", so a missing field makes the comparison fail with a readable
// value instead of dereferencing null.
std::string Hex(const std::vector<uint8_t>* bytes) {
  return bytes == nullptr ? "(none)" : BytesToHex(*bytes);
}

TEST(OdaRoundTrip, SignThenRecoverIsTheIdentity) {
  const Bytes static_data = HexToBytes("5A0847617390010101195F24031231317F");
  const Bytes expiry = HexToBytes("1231"), serial = HexToBytes("03DA0A");
  for (const Chain& c : kChains) {
    SCOPED_TRACE("CA " + std::to_string(c.ca_bits) + "/" + std::to_string(c.ca_e) + ", issuer " +
                 std::to_string(c.issuer_bits) + ", ICC " + std::to_string(c.icc_bits));
    const KeyPair& ca = Key(c.ca_bits, c.ca_e);
    const KeyPair& issuer = Key(c.issuer_bits, c.issuer_e);
    const KeyPair& icc = Key(c.icc_bits, c.icc_e);

    // The identifier 476173 is the first six digits of kPan, so the identifier check holds on
    // recovery.
    const OdaSigning issuer_cert = SignIssuerCertificate(
        ca.Private(), {HexToBytes("476173"), expiry, serial, issuer.Public()});
    ASSERT_EQ(issuer_cert.message, "");
    // Signing must produce a remainder exactly when the chain row says the issuer key does not fit
    // beside the certificate's fixed fields.
    EXPECT_EQ(!issuer_cert.remainder.empty(), c.issuer_remainder);
    const OdaRecovery issuer_back = RecoverIssuerCertificate(
        ca.Public(), {issuer_cert.signature, issuer_cert.remainder, issuer.e, kPan, kDate, {}, {}});
    EXPECT_TRUE(issuer_back.Good()) << issuer_back.CheckLines();
    EXPECT_EQ(BytesToHex(issuer_back.key_modulus), BytesToHex(issuer.n));
    // The recovered data, hash input and computed hash must equal byte for byte what the signer
    // produced.
    EXPECT_EQ(Hex(issuer_back.Field("issuer-recovered-data")),
              BytesToHex(issuer_cert.recovered_data));
    EXPECT_EQ(Hex(issuer_back.Field("issuer-hash-input")), BytesToHex(issuer_cert.hash_input));
    EXPECT_EQ(Hex(issuer_back.Field("issuer-computed-hash")), BytesToHex(issuer_cert.hash));
    // The six-digit identifier comes back padded with F to four bytes.
    EXPECT_EQ(Hex(issuer_back.Field("issuer-identifier")), "476173FF");

    const OdaSigning icc_cert =
        SignIccCertificate(issuer.Private(), {kPan, expiry, serial, icc.Public(), static_data});
    ASSERT_EQ(icc_cert.message, "");
    EXPECT_EQ(!icc_cert.remainder.empty(), c.icc_remainder);
    const OdaRecovery icc_back = RecoverIccCertificate(
        issuer.Public(),
        {icc_cert.signature, icc_cert.remainder, icc.e, kPan, kDate, {}, static_data});
    EXPECT_TRUE(icc_back.Good()) << icc_back.CheckLines();
    EXPECT_EQ(BytesToHex(icc_back.key_modulus), BytesToHex(icc.n));
    EXPECT_EQ(Hex(icc_back.Field("icc-recovered-data")), BytesToHex(icc_cert.recovered_data));
    // The 16-digit PAN comes back padded with F to ten bytes.
    EXPECT_EQ(Hex(icc_back.Field("icc-pan")), kPan + "FFFF");

    // The SSAD carries the DAC DAC0 and is hashed over static_data, which verification must be
    // given again.
    const OdaSigning ssad = SignSsad(issuer.Private(), HexToBytes("DAC0"), static_data);
    ASSERT_EQ(ssad.message, "");
    const OdaRecovery ssad_back = VerifySsad(issuer.Public(), ssad.signature, static_data);
    EXPECT_TRUE(ssad_back.Good()) << ssad_back.CheckLines();
    EXPECT_EQ(Hex(ssad_back.Field("dac")), "DAC0");
    EXPECT_EQ(Hex(ssad_back.Field("ssad-recovered-data")), BytesToHex(ssad.recovered_data));

    const Bytes ddol = HexToBytes("7FBC4049");
    // The SDAD is signed over the DDOL data, so verification gets the same ddol; the recovered IDN
    // must be the one put in.
    const OdaSigning sdad =
        SignSdad(icc.Private(), IccDynamicDataFromIdn(HexToBytes("00AE")), ddol);
    ASSERT_EQ(sdad.message, "");
    const OdaRecovery sdad_back = VerifyDdaSignature(icc.Public(), sdad.signature, ddol);
    EXPECT_TRUE(sdad_back.Good()) << sdad_back.CheckLines();
    EXPECT_EQ(Hex(sdad_back.Field("idn")), "00AE");
    EXPECT_EQ(Hex(sdad_back.Field("sdad-recovered-data")), BytesToHex(sdad.recovered_data));

    // CDA: Table 19's dynamic data over a transaction whose hash code it carries.
    const Bytes un = HexToBytes("8B55633B"), cid = HexToBytes("40");
    // The transaction data is hashed with SHA-1 and the hash is appended to the dynamic data
    // before signing.
    const Bytes transaction = HexToBytes("00000000010000000000000008260000000000097826121700");
    Bytes code(Sha1DigestBytes);
    Sha1Digest(transaction.data(), static_cast<uint32_t>(transaction.size()), code.data());
    Bytes dynamic = HexToBytes("08537EB5E03CC433C84055B6408DBC985131");
    dynamic.insert(dynamic.end(), code.begin(), code.end());
    // For CDA the unpredictable number takes the place of the DDOL data in the signature's hash.
    const OdaSigning cda = SignSdad(icc.Private(), dynamic, un);
    ASSERT_EQ(cda.message, "");
    const OdaRecovery cda_back =
        VerifyCdaSignature(icc.Public(), cda.signature, {un, cid, transaction});
    EXPECT_TRUE(cda_back.Good()) << cda_back.CheckLines();
    EXPECT_EQ(Hex(cda_back.Field("ac")), "55B6408DBC985131");
    EXPECT_EQ(Hex(cda_back.Field("transaction-data-hash")), BytesToHex(code));

    // The whole chain from the CA key.
    OdaChainRequest request;
    request.ca_key = ca.Public();
    request.issuer = {issuer_cert.signature, issuer_cert.remainder, issuer.e, kPan, kDate, {}, {}};
    request.icc = {icc_cert.signature, icc_cert.remainder, icc.e, kPan, kDate, {}, static_data};
    request.signature = sdad.signature;
    request.ddol_data = ddol;
    const OdaChain chain = VerifyOdaChain(request, OdaTarget::kDda);
    EXPECT_TRUE(chain.Good()) << chain.CheckLines();
    // For DDA the chain recovers the issuer certificate, the ICC certificate and the SDAD, so
    // three objects.
    EXPECT_EQ(chain.objects.size(), 3u);
    EXPECT_EQ(chain.Message(), "");
  }
}

struct SigningRefusal {
  const char* what;
  OdaSignProblem problem;
};

TEST(OdaSigningRefusal, NamesTheInputAndSignsNothing) {
  // small is 512 bits and ca is 1024, so ca can certify small but small cannot certify ca.
  const KeyPair& ca = Key(1024, 3);
  const KeyPair& small = Key(512, 3);
  const KeyPair& other = Key(1024, 65537);
  const Bytes id = HexToBytes("476173"), expiry = HexToBytes("1231"), serial = HexToBytes("000001");
  const auto issuer = [&](const Bytes& identifier, const Bytes& mmyy, const Bytes& number,
                          const OdaPrivateKey& signer, const OdaPublicKey& key) {
    return SignIssuerCertificate(signer, {identifier, mmyy, number, key});
  };
  // small's modulus with its first byte zeroed must be refused as the key to certify.
  const Bytes leading_zero = [&] {
    Bytes n = small.n;
    n[0] = 0;
    return n;
  }();
  // A private exponent one byte longer than the signer's modulus must be refused.
  const Bytes long_d(ca.n.size() + 1, 0x01);
  // Identifiers with two digits, a non-decimal nibble and ten digits; expiry months 13 and 00; a
  // two-byte serial; then one case for each key problem, two bad PANs, a three-byte DAC, and
  // dynamic data that is too long or empty.
  const std::pair<OdaSigning, OdaSignProblem> cases[] = {
      {issuer(HexToBytes("47"), expiry, serial, ca.Private(), small.Public()),
       OdaSignProblem::kIssuerIdentifier},
      {issuer(HexToBytes("47617A"), expiry, serial, ca.Private(), small.Public()),
       OdaSignProblem::kIssuerIdentifier},
      {issuer(HexToBytes("4761739001"), expiry, serial, ca.Private(), small.Public()),
       OdaSignProblem::kIssuerIdentifier},
      {issuer(id, HexToBytes("1331"), serial, ca.Private(), small.Public()),
       OdaSignProblem::kExpiry},
      {issuer(id, HexToBytes("0031"), serial, ca.Private(), small.Public()),
       OdaSignProblem::kExpiry},
      {issuer(id, expiry, HexToBytes("0001"), ca.Private(), small.Public()),
       OdaSignProblem::kSerial},
      {issuer(id, expiry, serial, ca.Private(), {leading_zero, small.e}),
       OdaSignProblem::kSignedKey},
      {issuer(id, expiry, serial, small.Private(), ca.Public()), OdaSignProblem::kSignedKeyLonger},
      {issuer(id, expiry, serial, {ca.n, ca.e, long_d}, small.Public()),
       OdaSignProblem::kPrivateExponent},
      {issuer(id, expiry, serial, {ca.n, HexToBytes("07"), ca.d}, small.Public()),
       OdaSignProblem::kSignerKey},
      // Another key's private exponent: the signature does not recover.
      {issuer(id, expiry, serial, {ca.n, ca.e, other.d}, small.Public()),
       OdaSignProblem::kNotRecoveredAgain},
      {SignIccCertificate(ca.Private(),
                          {"47617390010101190123", expiry, serial, small.Public(), {}}),
       OdaSignProblem::kPan},
      {SignIccCertificate(ca.Private(), {"4761A", expiry, serial, small.Public(), {}}),
       OdaSignProblem::kPan},
      {SignSsad(ca.Private(), HexToBytes("DAC0DA"), {}), OdaSignProblem::kDac},
      {SignSdad(small.Private(), Bytes(small.n.size() - 24, 0x11), {}),
       OdaSignProblem::kDynamicData},
      {SignSdad(small.Private(), {}, {}), OdaSignProblem::kDynamicData},
  };
  // Each refusal must name its problem, end its message with a full stop and leave the signature,
  // recovered data and hash input empty.
  for (const auto& [signing, problem] : cases) {
    SCOPED_TRACE(signing.message);
    EXPECT_EQ(signing.problem, problem);
    EXPECT_TRUE(signing.message.ends_with(".")) << signing.message;
    EXPECT_TRUE(signing.signature.empty() && signing.recovered_data.empty() &&
                signing.hash_input.empty());
  }
  // The longest dynamic data that fits, N_IC - 25 bytes, is signed.
  EXPECT_EQ(SignSdad(small.Private(), Bytes(small.n.size() - 25, 0x11), {}).message, "");
}

}  // namespace
}  // namespace tobri::testing
