// Wrapping and unwrapping as TR-31:2018 A.3 and X9.143 section 6 describe them; the binding keys
// come from key_block_binding, the header from key_block_header.
#include "payments/key_block.h"

#include <algorithm>

#include "ciphers/bytes.h"
#include "ciphers/key_check.h"
#include "ciphers/mac.h"
#include "ciphers/modes.h"
#include "payments/key_block_binding.h"
#include "tools/constant_time.h"
#include "tools/hex.h"
#include "tools/secret_bytes.h"

namespace tobri {

namespace {

// The length field holds the key's length in bits, so a key of more than 8191 bytes would not fit;
// WrapKeyBlock refuses such keys before it writes the field.
constexpr size_t kKeyLengthFieldBytes = 2;
constexpr size_t kMaxKeyBytes = 0xFFFF / 8;  // the length field counts bits in 16 bits

// hex's length is even and every character a digit (checked by the caller).
std::vector<uint8_t> ReadCheckedHex(std::string_view hex) {
  std::vector<uint8_t> bytes;
  HexToBytes(hex, bytes);
  return bytes;
}

// The MAC input: the header's characters as bytes, then the key data (encrypted for A and C,
// clear for B and D).
SecretBytes MacInput(std::string_view header, const SecretBytes& key_data) {
  // The header's characters are copied byte for byte ahead of the key data, so any change to a
  // header field changes the MAC.
  SecretBytes input(header.size() + key_data.size());
  std::copy(header.begin(), header.end(), input.begin());
  std::copy(key_data.begin(), key_data.end(),
            input.begin() + static_cast<std::ptrdiff_t>(header.size()));
  return input;
}

// Writes the full MAC block (cipher.block_bytes) for the version; the block keeps its leftmost
// KeyBlockMacBytes.
void ComputeKeyBlockMac(char version, const BlockCipher& cipher, const KeyBlockBindingKeys& keys,
                        std::string_view header, const SecretBytes& key_data, uint8_t* mac) {
  CipherSchedule schedule;
  // Only the KBAK keys the MAC; the schedule is wiped once the MAC is written.
  cipher.prepare_key(keys.authentication, keys.key_bytes, schedule);
  const SecretBytes input = MacInput(header, key_data);
  // Header and key data are whole blocks, so padding method 1 adds nothing.
  if (UsesVariantBinding(version))
    CbcMac(cipher, schedule, Padding::kZeros, input.data(), input.size(), mac);
  else
    Cmac(cipher, schedule, input.data(), input.size(), mac);
  WipeBytes(&schedule, sizeof schedule);
}

// CBC under the KBEK, in place.
void CryptKeyData(const BlockCipher& cipher, const KeyBlockBindingKeys& keys,
                  CipherDirection direction, const uint8_t* iv, SecretBytes& data) {
  CipherSchedule schedule;
  // The KBEK keys the CBC pass, so this holds a different key from the MAC's even when both are
  // made from one KBPK.
  cipher.prepare_key(keys.encryption, keys.key_bytes, schedule);
  CryptWithMode(cipher, schedule, CipherMode::kCbc, direction, iv, data.data(), data.size());
  WipeBytes(&schedule, sizeof schedule);
}

// The longest key of an algorithm, for key length obfuscation; 0 when it has no one longest.
size_t LongestKeyBytes(char algorithm) {
  // The values are the longest keys of three-key TDES (24), AES-256 (32) and DEA (8).
  switch (algorithm) {
    case 'T':
      return 24;
    case 'A':
      return 32;
    case 'D':
      return 8;
    default:
      return 0;
  }
}

// The form of what follows the header: whole cipher blocks of key data then the MAC, all upper
// case hex.
KeyBlockProblem CheckKeyDataForm(std::string_view block, size_t header_chars, char version) {
  const size_t rest = block.size() - header_chars;
  const size_t mac_chars = 2 * KeyBlockMacBytes(version);
  const size_t block_chars = 2 * KeyBlockCipherBlockBytes(version);
  // Requiring rest to exceed the MAC and leave a multiple of the block means at least one whole
  // block of key data. For example, version B with a 16-character header and an 80-character block
  // leaves 64 characters: 16 of MAC and 48 of key data, which is three blocks.
  if (rest <= mac_chars || (rest - mac_chars) % block_chars != 0)
    return {KeyBlockFault::kBadKeyDataLength, 0};
  for (size_t i = header_chars; i < block.size(); ++i) {
    // The position is counted from the start of the whole block, so DescribeKeyBlockProblem points
    // at the right character.
    if (UpperHexDigitValue(block[i]) < 0) return {KeyBlockFault::kBadCharacter, i};
  }
  return {};
}

// Checks the MAC and, only when it matches, leaves the clear key data in key_data (which holds
// the encrypted key data on entry).
bool AuthenticateAndDecrypt(char version, const BlockCipher& cipher,
                            const KeyBlockBindingKeys& keys, std::string_view header,
                            const std::vector<uint8_t>& mac, SecretBytes& key_data) {
  // The MAC routines write a full cipher block, so the buffer is block-sized. Only the leftmost
  // mac.size() bytes are compared.
  uint8_t computed[MaxCipherBlockBytes];
  if (UsesVariantBinding(version)) {
    ComputeKeyBlockMac(version, cipher, keys, header, key_data, computed);
    const bool match = ConstantTimeEqual(std::span<const uint8_t>(computed, mac.size()), mac);
    if (match) {
      // For A and C the IV is the first cipher block of the header's characters. Decryption
      // happens only after the MAC has matched.
      CryptKeyData(cipher, keys, kDecrypt, reinterpret_cast<const uint8_t*>(header.data()),
                   key_data);
    }
    return match;
  }
  // B and D MAC the clear key data, so it is decrypted first, into this buffer alone, and wiped
  // if the MAC does not match.
  CryptKeyData(cipher, keys, kDecrypt, mac.data(), key_data);
  ComputeKeyBlockMac(version, cipher, keys, header, key_data, computed);
  const bool match = ConstantTimeEqual(std::span<const uint8_t>(computed, mac.size()), mac);
  // On a mismatch the buffer is emptied, so the caller gets no decrypted data from a block that
  // failed.
  if (!match) key_data.clear();
  return match;
}

}  // namespace

size_t KeyBlockMacBytes(char version) {
  switch (version) {
    case 'A':
    case 'C':
      return 4;
    case 'B':
      return 8;
    case 'D':
      return 16;
    default:
      return 0;
  }
}

UnwrappedKeyBlock UnwrapKeyBlock(std::string_view block, std::span<const uint8_t> kbpk) {
  UnwrappedKeyBlock result;
  ParsedKeyBlockHeader parsed = ParseKeyBlockHeader(block);
  if (parsed.problem.fault != KeyBlockFault::kNone) {
    result.problem = parsed.problem;
    return result;
  }
  const KeyBlockHeader& h = parsed.header;
  // This is the only place the length digits are compared with the real size; ParseKeyBlockHeader
  // reads them without comparing.
  if (h.length != block.size()) {
    result.problem = {KeyBlockFault::kLengthMismatch, 0};
    return result;
  }
  result.problem = CheckKeyDataForm(block, h.header_chars, h.version);
  if (result.problem.fault != KeyBlockFault::kNone) return result;
  KeyBlockBindingKeys keys;
  // The KBPK's length is checked only after the block's form has passed, so a malformed block is
  // reported as such whatever key is given.
  if (!DeriveKeyBlockBindingKeys(h.version, kbpk, keys)) {
    result.problem = {KeyBlockFault::kWrongKbpkLength, 0};
    return result;
  }

  // The parser accepted only versions A to D, and KeyBlockCipher returns a cipher for each of
  // them, so this pointer is not null here.
  const BlockCipher& cipher = *KeyBlockCipher(h.version);
  const size_t mac_chars = 2 * KeyBlockMacBytes(h.version);
  const std::string_view header = block.substr(0, h.header_chars);
  SecretBytes key_data =
      ReadCheckedHex(block.substr(h.header_chars, block.size() - h.header_chars - mac_chars));
  const std::vector<uint8_t> mac = ReadCheckedHex(block.substr(block.size() - mac_chars));
  const bool authentic = AuthenticateAndDecrypt(h.version, cipher, keys, header, mac, key_data);
  if (!authentic) {
    result.problem = {KeyBlockFault::kMacMismatch, 0};
    return result;
  }

  // At least one cipher block of key data exists (see CheckKeyDataForm), so the two length bytes
  // are there.
  const size_t key_bits = LoadBigEndian16(key_data.data());
  const size_t key_bytes = key_bits / 8;
  // For example, with 24 bytes of key data, 0x0080 (128 bits, 16 bytes) fits within 22, while
  // 0x00C8 (25 bytes) does not and is refused.
  if (key_bits == 0 || key_bits % 8 != 0 || key_bytes > key_data.size() - kKeyLengthFieldBytes) {
    result.problem = {KeyBlockFault::kImpossibleKeyLength, 0};
    return result;
  }
  const auto key_begin = key_data.begin() + kKeyLengthFieldBytes;
  result.key.assign(key_begin, key_begin + static_cast<std::ptrdiff_t>(key_bytes));
  // The header is handed over only after the MAC has matched, as UnwrappedKeyBlock promises.
  result.header = std::move(parsed.header);
  return result;
}

size_t KeyBlockPaddingBytes(char version, char algorithm, size_t key_bytes, bool obfuscate_length) {
  const size_t block_bytes = KeyBlockCipherBlockBytes(version);
  if (block_bytes == 0) return 0;
  const size_t padded_key =
      obfuscate_length ? std::max(key_bytes, LongestKeyBytes(algorithm)) : key_bytes;
  const size_t data = kKeyLengthFieldBytes + padded_key;
  const size_t whole = (data + block_bytes - 1) / block_bytes * block_bytes;
  return whole - kKeyLengthFieldBytes - key_bytes;
}

WrappedKeyBlock WrapKeyBlock(std::string_view header, std::span<const uint8_t> key,
                             std::span<const uint8_t> kbpk, std::span<const uint8_t> random_padding,
                             bool obfuscate_length) {
  WrappedKeyBlock result;
  std::string text(header);
  // The length digits are set to zeros so that the parser's four-digit read passes whatever the
  // caller put there; the real length is written further on.
  if (text.size() >= 5) text.replace(1, 4, "0000");
  const ParsedKeyBlockHeader parsed = ParseKeyBlockHeader(text);
  const KeyBlockHeader& h = parsed.header;
  if (parsed.problem.fault != KeyBlockFault::kNone) {
    result.problem = parsed.problem;
    return result;
  }
  // The parse stops after the last optional block it was told of, so any extra characters would
  // otherwise be silently left out of the header.
  if (h.header_chars != text.size()) {
    result.problem = {KeyBlockFault::kHeaderLeftover, 0};
    return result;
  }
  if (key.empty() || key.size() > kMaxKeyBytes) {
    result.problem = {key.empty() ? KeyBlockFault::kEmptyKey : KeyBlockFault::kBlockTooLong, 0};
    return result;
  }
  const size_t padding = KeyBlockPaddingBytes(h.version, h.algorithm, key.size(), obfuscate_length);
  if (random_padding.size() < padding) {
    result.problem = {KeyBlockFault::kTooFewPaddingBytes, 0};
    return result;
  }
  const size_t key_data_bytes = kKeyLengthFieldBytes + key.size() + padding;
  const size_t mac_bytes = KeyBlockMacBytes(h.version);
  // Each byte becomes two hex characters. For example, a 16-character header, 24 bytes of key data
  // and an 8-byte MAC give 16 + 2 × 32 = 80.
  const size_t length = text.size() + 2 * (key_data_bytes + mac_bytes);
  if (length > KeyBlockMaxChars) {
    result.problem = {KeyBlockFault::kBlockTooLong, 0};
    return result;
  }
  KeyBlockBindingKeys keys;
  if (!DeriveKeyBlockBindingKeys(h.version, kbpk, keys)) {
    result.problem = {KeyBlockFault::kWrongKbpkLength, 0};
    return result;
  }
  const std::string digits = std::to_string(length);
  // Zero-padded to four digits (80 becomes "0080"). This must come before the MAC and the A and C
  // IV, because both read these characters.
  text.replace(1, 4, std::string(4 - digits.size(), '0') + digits);

  SecretBytes key_data(key_data_bytes);
  // key.size() is at most 8191, so its bit count fits in 16 bits.
  StoreBigEndian16(static_cast<uint16_t>(key.size() * 8), key_data.data());
  std::copy(key.begin(), key.end(), key_data.begin() + kKeyLengthFieldBytes);
  std::copy_n(random_padding.begin(), padding,
              key_data.begin() + static_cast<std::ptrdiff_t>(kKeyLengthFieldBytes + key.size()));
  const BlockCipher& cipher = *KeyBlockCipher(h.version);
  uint8_t mac[MaxCipherBlockBytes];
  // A and C encrypt first, with the header as IV, then MAC the ciphertext. B and D MAC the clear
  // data, then encrypt with that MAC as IV. AuthenticateAndDecrypt undoes each order.
  if (UsesVariantBinding(h.version)) {
    CryptKeyData(cipher, keys, kEncrypt, reinterpret_cast<const uint8_t*>(text.data()), key_data);
    ComputeKeyBlockMac(h.version, cipher, keys, text, key_data, mac);
  } else {
    ComputeKeyBlockMac(h.version, cipher, keys, text, key_data, mac);
    CryptKeyData(cipher, keys, kEncrypt, mac, key_data);
  }
  result.block = std::move(text);
  AppendHex(key_data, result.block);
  // Only the leftmost mac_bytes of the computed block are written, for example 4 of the 8 TDEA
  // bytes for A and C.
  AppendHex({mac, mac_bytes}, result.block);
  return result;
}

std::vector<uint8_t> KeyBlockCheckValue(char algorithm, std::span<const uint8_t> key) {
  const BlockCipher* cipher = algorithm == 'T'   ? &TripleDesCipher
                              : algorithm == 'D' ? &DesCipher
                              : algorithm == 'A' ? &AesCipher
                                                 : nullptr;
  return cipher == nullptr ? std::vector<uint8_t>{} : KeyCheckValue(*cipher, key);
}

std::string_view KeyBlockCheckValueMethod(char algorithm) {
  switch (algorithm) {
    case 'T':
      return "3 bytes of TDES over a zero block";
    case 'D':
      return "3 bytes of DES over a zero block";
    case 'A':
      return "5 bytes of AES-CMAC over a zero block";
    default:
      return {};
  }
}

char KbpkAlgorithm(char version) {
  const BlockCipher* cipher = KeyBlockCipher(version);
  if (cipher == nullptr) return 0;
  // The cipher is told apart by comparing its address with AesCipher; every other version that has
  // a cipher uses TDEA.
  return cipher == &AesCipher ? 'A' : 'T';
}

}  // namespace tobri
