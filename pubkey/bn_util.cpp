// libcrypto's numbers moved to and from bytes.
#include "pubkey/bn_util.h"

namespace tobri {

Bn NewBn() {
  return Bn(BN_secure_new());
}

Bn BnFromBytes(std::span<const uint8_t> bytes) {
  Bn bn = NewBn();
  BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), bn.get());
  return bn;
}

SecretBytes BnToBytes(const BIGNUM* bn) {
  SecretBytes bytes(static_cast<size_t>(BN_num_bytes(bn)));
  BN_bn2bin(bn, bytes.data());
  if (bytes.empty()) bytes = SecretBytes{0x00};
  return bytes;
}

std::vector<uint8_t> BnToBytesPadded(const BIGNUM* bn, size_t size) {
  std::vector<uint8_t> bytes(size);
  BN_bn2binpad(bn, bytes.data(), static_cast<int>(size));
  return bytes;
}

Bn KeyBnParam(const EVP_PKEY* key, const char* name) {
  BIGNUM* bn = nullptr;
  if (EVP_PKEY_get_bn_param(key, name, &bn) != 1) return nullptr;
  return Bn(bn);
}

}  // namespace tobri
