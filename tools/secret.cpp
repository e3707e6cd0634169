#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>

#include "tools/constant_time.h"
#include "tools/random.h"
#include "tools/secret_bytes.h"

namespace tobri {

void WipeBytes(void* data, size_t count) {
  if (data != nullptr && count != 0) OPENSSL_cleanse(data, count);
}

bool operator==(const SecretBytes& a, const SecretBytes& b) {
  return ConstantTimeEqual(a.span(), b.span());
}

bool ConstantTimeEqual(std::span<const uint8_t> a, std::span<const uint8_t> b) {
  if (a.size() != b.size()) return false;
  if (a.empty()) return true;
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool FillRandom(std::span<uint8_t> bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const size_t part = std::min<size_t>(bytes.size() - done, INT_MAX);
    if (RAND_bytes(bytes.data() + done, static_cast<int>(part)) != 1) {
      WipeBytes(bytes.data(), bytes.size());
      return false;
    }
    done += part;
  }
  return true;
}

}  // namespace tobri
