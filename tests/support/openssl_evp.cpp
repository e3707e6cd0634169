#include "tests/support/openssl_evp.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace tobri::testing {

namespace {

class OpenSslProviders : public ::testing::Environment {
 public:
  void SetUp() override {
    legacy_ = OSSL_PROVIDER_load(nullptr, "legacy");
    default_ = OSSL_PROVIDER_load(nullptr, "default");
    ASSERT_NE(legacy_, nullptr) << "OpenSSL's legacy provider is missing";
    ASSERT_NE(default_, nullptr);
  }
  void TearDown() override {
    OSSL_PROVIDER_unload(legacy_);
    OSSL_PROVIDER_unload(default_);
  }

 private:
  OSSL_PROVIDER* legacy_ = nullptr;
  OSSL_PROVIDER* default_ = nullptr;
};

// Registered when this file is linked, that is when a test calls EvpCrypt.
const auto* const kProviders = ::testing::AddGlobalTestEnvironment(new OpenSslProviders);

}  // namespace

std::optional<Bytes> EvpCrypt(const char* evp_name, const Bytes& key, const Bytes& iv, bool pkcs7,
                              bool encrypt, const Bytes& in) {
  std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)> cipher(
      EVP_CIPHER_fetch(nullptr, evp_name, nullptr), EVP_CIPHER_free);
  if (!cipher) throw std::runtime_error(std::string("no ") + evp_name);
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                      EVP_CIPHER_CTX_free);
  const int enc = encrypt ? 1 : 0;
  // A CAST5 key of another length is set before the key itself.
  EVP_CipherInit_ex(ctx.get(), cipher.get(), nullptr, nullptr, nullptr, enc);
  EVP_CIPHER_CTX_set_key_length(ctx.get(), static_cast<int>(key.size()));
  EVP_CipherInit_ex(ctx.get(), nullptr, nullptr, key.data(), iv.empty() ? nullptr : iv.data(), enc);
  EVP_CIPHER_CTX_set_padding(ctx.get(), pkcs7 ? 1 : 0);
  Bytes out(in.size() + 32);
  int n = 0;
  int tail = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &n, in.data(), static_cast<int>(in.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail) != 1) {
    return std::nullopt;
  }
  out.resize(static_cast<size_t>(n + tail));
  return out;
}

}  // namespace tobri::testing
