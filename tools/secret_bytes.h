// Secret bytes: keys, PINs, clear PIN blocks and other clear key material. One buffer type for
// all of them, which overwrites its bytes (OPENSSL_cleanse, which the compiler may not drop) when
// it is destroyed, reassigned, resized or cleared, so that no copy outlives its use.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

namespace tobri {

// Overwrites count bytes at data with zeros in a way the compiler keeps.
void WipeBytes(void* data, size_t count);

class SecretBytes {
 public:
  SecretBytes() = default;
  explicit SecretBytes(size_t count) : bytes_(count) {}
  SecretBytes(std::span<const uint8_t> bytes) : bytes_(bytes.begin(), bytes.end()) {}
  SecretBytes(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  // Takes over the vector's buffer, which is then wiped with this one.
  SecretBytes(std::vector<uint8_t>&& bytes) noexcept : bytes_(std::move(bytes)) {}
  SecretBytes(std::initializer_list<uint8_t> bytes) : bytes_(bytes) {}
  template <class It>
  SecretBytes(It first, It last) : bytes_(first, last) {}
  SecretBytes(const SecretBytes& other) : bytes_(other.bytes_) {}
  SecretBytes(SecretBytes&& other) noexcept : bytes_(std::move(other.bytes_)) {}
  SecretBytes& operator=(const SecretBytes& other) {
    if (this != &other) Assign(other.bytes_.begin(), other.bytes_.end());
    return *this;
  }
  SecretBytes& operator=(SecretBytes&& other) noexcept {
    if (this != &other) {
      Wipe();
      bytes_ = std::move(other.bytes_);
    }
    return *this;
  }
  ~SecretBytes() { Wipe(); }

  template <class It>
  void Assign(It first, It last) {
    Wipe();
    bytes_.assign(first, last);
  }
  void assign(std::span<const uint8_t> bytes) { Assign(bytes.begin(), bytes.end()); }
  template <class It>
  void assign(It first, It last) {
    Assign(first, last);
  }
  // Growing may move the bytes: the old place is wiped first.
  void resize(size_t count) {
    if (count <= bytes_.capacity()) {
      if (count < bytes_.size()) WipeBytes(bytes_.data() + count, bytes_.size() - count);
      bytes_.resize(count);
      return;
    }
    std::vector<uint8_t> grown(count);
    std::copy(bytes_.begin(), bytes_.end(), grown.begin());
    Wipe();
    bytes_ = std::move(grown);
  }
  void clear() { Wipe(); }

  size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  uint8_t* data() { return bytes_.data(); }
  const uint8_t* data() const { return bytes_.data(); }
  uint8_t& operator[](size_t i) { return bytes_[i]; }
  uint8_t operator[](size_t i) const { return bytes_[i]; }
  auto begin() { return bytes_.begin(); }
  auto end() { return bytes_.end(); }
  auto begin() const { return bytes_.begin(); }
  auto end() const { return bytes_.end(); }
  // A span of either constness is made from the buffer as from any contiguous range.
  std::span<const uint8_t> span() const { return bytes_; }

  friend bool operator==(const SecretBytes& a, const SecretBytes& b);

 private:
  void Wipe() {
    WipeBytes(bytes_.data(), bytes_.capacity());
    bytes_.clear();
  }
  std::vector<uint8_t> bytes_;
};

}  // namespace tobri
