#include "fuzz/key_block_check.h"

#include <memory>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "payments/key_block.h"

namespace tobri::fuzz {

namespace {

std::vector<uint8_t> ReadBytes(FuzzInput& in, size_t count) {
  std::vector<uint8_t> bytes(count);
  for (uint8_t& byte : bytes) byte = in.Byte();
  return bytes;
}

// The KBPK lengths of the versions, and now and then a length no version takes.
std::vector<uint8_t> ReadKbpk(FuzzInput& in) {
  static constexpr size_t kLengths[] = {16, 24, 32};
  const size_t choice = in.Choice(4);
  return ReadBytes(in, choice < 3 ? kLengths[choice] : in.Choice(40));
}

// Unwraps text held in a heap buffer of exactly its size.
UnwrappedKeyBlock UnwrapExactly(std::string_view text, const std::vector<uint8_t>& kbpk) {
  const std::unique_ptr<char[]> buffer(new char[text.size()]);
  std::copy(text.begin(), text.end(), buffer.get());
  return UnwrapKeyBlock(std::string_view(buffer.get(), text.size()), kbpk);
}

std::string RefusalRules(const UnwrappedKeyBlock& u, std::string_view block) {
  if (u.problem.fault == KeyBlockFault::kNone) return "";
  if (!u.key.empty()) return "a refused block gave a key: " + std::string(block);
  if (u.header.version != 0) return "a refused block gave a header: " + std::string(block);
  if (u.problem.fault == KeyBlockFault::kBadCharacter && u.problem.position >= block.size())
    return "a bad character past the block: " + std::string(block);
  return "";
}

char OtherCharacter(char c) {
  return c == '0' ? '1' : '0';
}

std::string CheckUnwrap(FuzzInput& in) {
  const std::vector<uint8_t> kbpk = ReadKbpk(in);
  std::string block;
  while (!in.Empty()) block += static_cast<char>(in.Byte());
  const UnwrappedKeyBlock u = UnwrapExactly(block, kbpk);
  if (std::string failure = RefusalRules(u, block); !failure.empty()) return failure;
  if (u.problem.fault != KeyBlockFault::kNone) return "";
  if (u.key.empty() || u.header.length != block.size())
    return "an unwrapped block without a key or of another length: " + block;
  // Only a block with a matching MAC unwraps: no change to it may.
  for (size_t i = 0; i < block.size(); ++i) {
    std::string changed = block;
    changed[i] = OtherCharacter(changed[i]);
    if (UnwrapExactly(changed, kbpk).problem.fault == KeyBlockFault::kNone)
      return "a block unwrapped with character " + std::to_string(i) + " changed: " + changed;
  }
  return "";
}

std::string CheckWrap(FuzzInput& in) {
  static constexpr char kVersions[] = {'A', 'B', 'C', 'D'};
  const char version = kVersions[in.Choice(4)];
  const bool obfuscate = in.Byte() & 1;
  const std::vector<uint8_t> kbpk = ReadKbpk(in);
  const std::vector<uint8_t> key = ReadBytes(in, in.Byte());
  const std::vector<uint8_t> padding = ReadBytes(in, in.Choice(64));
  const size_t position = in.Number<uint16_t>();
  const char replacement = static_cast<char>(in.Byte());
  const std::string header = version + std::string("0000") + in.Text(120);

  const WrappedKeyBlock w = WrapKeyBlock(header, key, kbpk, padding, obfuscate);
  if (w.problem.fault != KeyBlockFault::kNone) {
    if (!w.block.empty()) return "a refused wrap gave a block: " + header;
    return "";
  }
  const UnwrappedKeyBlock u = UnwrapExactly(w.block, kbpk);
  if (u.problem.fault != KeyBlockFault::kNone || u.key != key ||
      u.header.header_chars != header.size())
    return "a wrapped key did not unwrap: " + w.block;
  std::string changed = w.block;
  changed[position % changed.size()] = replacement;
  if (changed == w.block) return "";
  const UnwrappedKeyBlock v = UnwrapExactly(changed, kbpk);
  if (v.problem.fault == KeyBlockFault::kNone) return "a changed block unwrapped: " + changed;
  return RefusalRules(v, changed);
}

}  // namespace

std::string CheckKeyBlockInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  return in.Choice(2) == 0 ? CheckUnwrap(in) : CheckWrap(in);
}

}  // namespace tobri::fuzz
