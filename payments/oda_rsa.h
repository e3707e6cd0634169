// The RSA operation of EMV offline data authentication (EMV Book 2 Annex A2.1): S^e mod n on
// unsigned big-endian numbers, with no padding of its own (the recovered data's layout is the
// padding). Both directions run through libcrypto's BN_mod_exp; the private one in constant time.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tobri {

enum class RsaRawResult {
  kDone,
  kLengthDiffers,    // the input has not as many bytes as the modulus
  kNotBelowModulus,  // the input, as a number, is not less than the modulus
  kFailed,           // libcrypto failed (out of memory; an even modulus for the private operation)
};

// out = input^exponent mod modulus written on exactly modulus.size() bytes, when the result is
// kDone; out is emptied otherwise. The modulus may be any non-empty string of bytes.
RsaRawResult RsaPublicRaw(std::span<const uint8_t> modulus, std::span<const uint8_t> exponent,
                          std::span<const uint8_t> input, std::vector<uint8_t>& out);

// The same with a private exponent, which libcrypto is told to use in constant time; its copy is
// cleared before returning.
RsaRawResult RsaPrivateRaw(std::span<const uint8_t> modulus,
                           std::span<const uint8_t> private_exponent,
                           std::span<const uint8_t> input, std::vector<uint8_t>& out);

}  // namespace tobri
