// Key blocks: the published blocks of TR-31:2018 annex A, X9.143 section 8, ISO 20038 B.3 and
// payShield output unwrap to their keys, headers, optional blocks and check values; each of them
// with any one character changed is refused; and what is wrapped unwraps again, for every
// version, key length and KBPK length, with and without key length obfuscation.
#include "payments/key_block.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "payments/key_block_tables.h"
#include "tests/support/hex.h"
#include "tests/support/vectors.h"

namespace tobri::testing {
namespace {

struct PublishedBlock {
  std::string origin;
  Bytes kbpk;
  std::string block;
  Bytes key;
  KeyBlockHeader header;  // the fields the vector file lists
  std::vector<std::pair<std::string, std::string>> optional_blocks;
  std::string kcv;
};

void PrintTo(const PublishedBlock& c, std::ostream* os) {
  *os << c.origin << ": " << c.block.substr(0, 16);
}

std::vector<PublishedBlock> LoadPublishedBlocks() {
  std::vector<PublishedBlock> cases;
  const nlohmann::json vectors = LoadVectorFile("payments/tr31.json");
  for (const auto& c : vectors.at("cases")) {
    PublishedBlock b;
    b.origin = c.at("origin");
    b.kbpk = HexToBytes(c.at("kbpk"));
    b.block = c.at("key_block");
    b.key = HexToBytes(c.at("key"));
    const auto& h = c.at("header");
    b.header.version = h.at("version").get<std::string>()[0];
    b.header.length = h.at("length");
    b.header.key_usage = h.at("key_usage");
    b.header.algorithm = h.at("algorithm").get<std::string>()[0];
    b.header.mode_of_use = h.at("mode_of_use").get<std::string>()[0];
    b.header.key_version = h.at("key_version");
    b.header.exportability = h.at("exportability").get<std::string>()[0];
    for (const auto& o : c.at("optional_blocks")) b.optional_blocks.emplace_back(o.at(0), o.at(1));
    b.kcv = c.value("kcv", "");
    cases.push_back(std::move(b));
  }
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<PublishedBlock>& info) {
  return std::to_string(info.index) + "_" + info.param.block.substr(0, 1) +
         info.param.block.substr(5, 2);
}

class PublishedKeyBlock : public ::testing::TestWithParam<PublishedBlock> {};

TEST_P(PublishedKeyBlock, UnwrapsToItsKeyAndHeader) {
  const PublishedBlock& c = GetParam();
  const UnwrappedKeyBlock u = UnwrapKeyBlock(c.block, c.kbpk);
  ASSERT_EQ(u.problem.fault, KeyBlockFault::kNone) << DescribeKeyBlockProblem(u.problem);
  EXPECT_EQ(BytesToHex(u.key), BytesToHex(c.key));
  EXPECT_EQ(u.header.version, c.header.version);
  EXPECT_EQ(u.header.length, c.header.length);
  EXPECT_EQ(u.header.key_usage, c.header.key_usage);
  EXPECT_EQ(u.header.algorithm, c.header.algorithm);
  EXPECT_EQ(u.header.mode_of_use, c.header.mode_of_use);
  EXPECT_EQ(u.header.key_version, c.header.key_version);
  EXPECT_EQ(u.header.exportability, c.header.exportability);
  ASSERT_EQ(u.header.optional_blocks.size(), c.optional_blocks.size());
  for (size_t i = 0; i < c.optional_blocks.size(); ++i) {
    EXPECT_EQ(u.header.optional_blocks[i].id, c.optional_blocks[i].first);
    EXPECT_EQ(u.header.optional_blocks[i].data, c.optional_blocks[i].second);
  }
  const Bytes kcv = KeyBlockCheckValue(u.header.algorithm, u.key);
  // The vectors show as many check value bytes as their source printed.
  if (c.header.algorithm == 'T' || c.header.algorithm == 'A') {
    EXPECT_EQ(BytesToHex(kcv).substr(0, c.kcv.size()), c.kcv);
  }
}

// Every character is bound by the MAC or checked for its form, so no single change passes. Each
// position gets a character of its own kind (a hex digit for a hex digit, a printable character
// for a printable one) so that the MAC, not the character check, is what refuses most of them.
TEST_P(PublishedKeyBlock, AnyOneCharacterChangedIsRefused) {
  const PublishedBlock& c = GetParam();
  for (size_t i = 0; i < c.block.size(); ++i) {
    std::string changed = c.block;
    const char was = changed[i];
    const bool hex_digit = (was >= '0' && was <= '9') || (was >= 'A' && was <= 'F');
    changed[i] = hex_digit ? (was == 'F'   ? '0'
                              : was == '9' ? 'A'
                                           : char(was + 1))
                           : (was == '~' ? ' ' : char(was + 1));
    const UnwrappedKeyBlock u = UnwrapKeyBlock(changed, c.kbpk);
    EXPECT_NE(u.problem.fault, KeyBlockFault::kNone) << "position " << i << " " << changed;
    EXPECT_TRUE(u.key.empty()) << "position " << i;
  }
}

TEST_P(PublishedKeyBlock, WrongKbpkIsRefusedWithoutAKey) {
  const PublishedBlock& c = GetParam();
  Bytes kbpk = c.kbpk;
  kbpk.back() ^= 0x02;  // not a DES parity bit, which TDEA ignores
  const UnwrappedKeyBlock u = UnwrapKeyBlock(c.block, kbpk);
  EXPECT_EQ(u.problem.fault, KeyBlockFault::kMacMismatch);
  EXPECT_TRUE(u.key.empty());
}

INSTANTIATE_TEST_SUITE_P(Published, PublishedKeyBlock, ::testing::ValuesIn(LoadPublishedBlocks()),
                         CaseName);

// Round trips. Keys and KBPKs are counting bytes; the padding bytes stand in for RAND_bytes.
Bytes Counting(size_t count, uint8_t first) {
  Bytes bytes(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(first + i);
  return bytes;
}

struct RoundTripCase {
  char version;
  size_t kbpk_bytes;
  char algorithm;
  size_t key_bytes;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) {
  *os << c.version << " KBPK " << c.kbpk_bytes << " bytes, " << c.algorithm << " key "
      << c.key_bytes << " bytes";
}

std::vector<RoundTripCase> RoundTripCases() {
  std::vector<RoundTripCase> cases;
  const std::pair<char, size_t> keys[] = {{'D', 8},  {'T', 16}, {'T', 24},
                                          {'A', 16}, {'A', 24}, {'A', 32}};
  for (char version : {'A', 'B', 'C', 'D'}) {
    const std::vector<size_t> kbpks =
        version == 'D' ? std::vector<size_t>{16, 24, 32} : std::vector<size_t>{16, 24};
    for (size_t kbpk : kbpks) {
      for (const auto& key : keys) cases.push_back({version, kbpk, key.first, key.second});
    }
  }
  return cases;
}

class WrappedKeyBlockRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(WrappedKeyBlockRoundTrip, UnwrapsToTheKeyAndHeader) {
  const RoundTripCase& c = GetParam();
  const Bytes kbpk = Counting(c.kbpk_bytes, 0x40);
  const Bytes key = Counting(c.key_bytes, 0x11);
  const Bytes padding = Counting(64, 0xA0);
  // Without and with optional blocks: a key set ID and a padding block to 48 characters, a
  // multiple of both cipher blocks.
  for (const std::string tail : {"0000", "0200KS1800604B120F9292800000PB080000"}) {
    std::string header = std::string(1, c.version) + "9999K0" + c.algorithm + "B12E" + tail;
    for (bool obfuscate : {false, true}) {
      const WrappedKeyBlock w = WrapKeyBlock(header, key, kbpk, padding, obfuscate);
      ASSERT_EQ(w.problem.fault, KeyBlockFault::kNone) << DescribeKeyBlockProblem(w.problem);
      const size_t key_data =
          2 + c.key_bytes + KeyBlockPaddingBytes(c.version, c.algorithm, c.key_bytes, obfuscate);
      EXPECT_EQ(w.block.size(), header.size() + 2 * (key_data + KeyBlockMacBytes(c.version)));
      EXPECT_EQ(w.block.substr(1, 4), std::to_string(w.block.size() + 10000).substr(1));
      EXPECT_EQ(w.block.substr(5, header.size() - 5), header.substr(5));

      const UnwrappedKeyBlock u = UnwrapKeyBlock(w.block, kbpk);
      ASSERT_EQ(u.problem.fault, KeyBlockFault::kNone) << DescribeKeyBlockProblem(u.problem);
      EXPECT_EQ(u.key, key) << w.block;
      EXPECT_EQ(u.header.key_usage, "K0");
      EXPECT_EQ(u.header.algorithm, c.algorithm);
      EXPECT_EQ(u.header.key_version, "12");
      EXPECT_EQ(u.header.header_chars, header.size());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryVersionAndLength, WrappedKeyBlockRoundTrip,
                         ::testing::ValuesIn(RoundTripCases()));

// Obfuscation pads a short key to its algorithm's longest, so two-key and three-key TDEA keys
// (and AES-128 and AES-256 keys) give blocks of one length.
TEST(KeyBlockPadding, ObfuscationHidesTheKeyLength) {
  EXPECT_EQ(KeyBlockPaddingBytes('B', 'T', 16, false), 6u);   // 2 + 16 + 6 = 24
  EXPECT_EQ(KeyBlockPaddingBytes('B', 'T', 16, true), 14u);   // 2 + 16 + 14 = 32
  EXPECT_EQ(KeyBlockPaddingBytes('B', 'T', 24, true), 6u);    // 2 + 24 + 6 = 32
  EXPECT_EQ(KeyBlockPaddingBytes('D', 'A', 16, false), 14u);  // 2 + 16 + 14 = 32
  EXPECT_EQ(KeyBlockPaddingBytes('D', 'A', 16, true), 30u);   // 2 + 16 + 30 = 48
  EXPECT_EQ(KeyBlockPaddingBytes('D', 'A', 32, true), 14u);   // 2 + 32 + 14 = 48
  EXPECT_EQ(KeyBlockPaddingBytes('D', 'R', 100, true), 10u);  // no longest RSA key
}

// The names the page shows beside the header's characters.
TEST(KeyBlockNames, FromTheHeaderTables) {
  EXPECT_EQ(KeyUsageName("P0"), "PIN encryption key");
  EXPECT_EQ(KeyUsageName("K1"), "TR-31 key block protection key");
  EXPECT_EQ(KeyUsageName("99"), "");
  EXPECT_EQ(KeyAlgorithmName('T'), "triple DEA (TDEA)");
  EXPECT_EQ(ModeOfUseName('E'), "encrypt or wrap only");
  EXPECT_EQ(ExportabilityName('E'), "exportable under a trusted key");
  EXPECT_EQ(KeyBlockVersionName('D'), "AES key derivation binding");
  EXPECT_EQ(KeyContextName('1'), "storage context only");
  EXPECT_EQ(OptionalBlockName("KS"), "key set identifier (TDEA DUKPT)");
  EXPECT_EQ(OptionalBlockName("ZZ"), "");
}

}  // namespace
}  // namespace tobri::testing
