// The ARQC by cryptogram version, from the data a terminal sends in DE 55. A cryptogram version
// fixes what EMV Book 2 leaves open: the ICC master key option, the session key method (or none),
// the data elements and their order, which bytes of the Issuer Application Data (9F10) go in, and
// the padding. The versions here, as Visa, Mastercard and Interac describe them publicly:
//   visa10        option A, no session key (the ICC master key), CVR (9F10 bytes 4-7), padding 1
//   visa18/22     option B, common session key, the whole 9F10, padding 2
//   mastercard16  option A, Mastercard session key (ATC, UN), 9F10 bytes 3-8, padding 2
//   mastercard17  as 16, with the counters (9F10 bytes 11-18) after the CVR
//   mastercard20  option A, common session key, 9F10 bytes 3-8, padding 2
//   mastercard21  as 20, with the counters (9F10 bytes 11-18)
//   interac133    option A, Mastercard session key, the whole 9F10, padding 2
// Each takes first 9F02 9F03 9F1A 95 5F2A 9A 9C 9F37 82 9F36, in that order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ciphers/padding.h"
#include "payments/emv_iad.h"
#include "payments/emv_keys.h"
#include "payments/emv_problem.h"
#include "tools/secret_bytes.h"

namespace tobri {

enum class CryptogramVersion {
  kVisa10,
  kVisa18,
  kVisa22,
  kMastercard16,
  kMastercard17,
  kMastercard20,
  kMastercard21,
  kInterac133,
};

// The names the command line takes ("visa10" .. "interac133"); false for any other.
bool CryptogramVersionFromName(std::string_view name, CryptogramVersion& version);
std::string_view CryptogramVersionName(CryptogramVersion version);

// What the version fixes.
struct CryptogramVersionRules {
  int number = 0;  // the version as the schemes number it: 10, 18, ... 133
  MasterKeyOption option = MasterKeyOption::kA;
  bool session_key = true;  // false: the cryptogram is computed under the ICC master key
  SessionKeyMethod method = SessionKeyMethod::kCommon;
  Padding padding = Padding::kIso9797Method2;
  IadLayout layout = IadLayout::kVisa;
};

CryptogramVersionRules CryptogramVersionRulesOf(CryptogramVersion version);

struct CvnInput {
  CryptogramVersion version = CryptogramVersion::kVisa18;
  std::span<const uint8_t> imk;  // 16 bytes
  std::string_view pan;
  std::string_view psn;
  std::span<const uint8_t> tlv;  // BER-TLV, as in DE 55
};

struct CvnResult {
  std::vector<uint8_t> cryptogram_data;  // in the version's order, before padding
  std::vector<uint8_t> padded_data;      // with the version's padding, whole blocks
  std::vector<uint8_t> r;                // the session key's R; empty for visa10
  EmvBlock arqc{};
  SecretBytes session_key;     // visa10: the ICC master key, which it computes under
  SecretBytes icc_master_key;  // by the version's option (B falls back to A for 16 digits or less)
  std::string iad;             // DescribeIssuerApplicationData of 9F10
  bool card_arqc_given = false;  // the data holds 9F26
  EmvBlock card_arqc{};          // its value, when given
  bool match = false;            // and it equals arqc (compared in constant time)
};

enum class CvnFault {
  kNone,
  kTlv,            // the data does not decode: message says where
  kEmpty,          // no data objects
  kMissing,        // tag: an element the version needs
  kElementLength,  // tag, given, expected: an element of the wrong length
  kIadTooShort,    // given: 9F10's length; the version reads bytes it does not have
  kKey,            // problem: what the key derivation refused
};

struct CvnRefusal {
  CvnFault fault = CvnFault::kNone;
  CryptogramVersion version = CryptogramVersion::kVisa18;
  std::vector<uint8_t> tag;
  size_t given = 0;
  size_t expected = 0;
  EmvProblem problem = EmvProblem::kNone;
  std::string message;  // kTlv: the decoder's sentence

  explicit operator bool() const { return fault != CvnFault::kNone; }
};

// One sentence, for example "The data has no 9F37 (Unpredictable Number); CVN 18 needs it.".
std::string DescribeCvnRefusal(const CvnRefusal& refusal);

CvnRefusal ComputeCvnArqc(const CvnInput& input, CvnResult& result);

}  // namespace tobri
