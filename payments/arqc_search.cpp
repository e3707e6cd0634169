// The search over options, session key methods and paddings, through the EMV engines.
#include "payments/arqc_search.h"

#include <array>

#include "payments/emv_cryptogram.h"
#include "payments/emv_keys.h"
#include "tools/constant_time.h"
#include "tools/secret_bytes.h"

namespace tobri {
namespace {

// Pairs each master key option with the word that names it in a match line. Options, Methods and
// Paddings set both the order of the search and the words each match is built from.
struct Choice {
  MasterKeyOption option;
  std::string_view name;
};

constexpr std::array<Choice, 2> Options = {
    {{MasterKeyOption::kA, "a"}, {MasterKeyOption::kB, "b"}}};

struct MethodChoice {
  SessionKeyMethod method;
  std::string_view name;
};

constexpr std::array<MethodChoice, 2> Methods = {
    {{SessionKeyMethod::kCommon, "common"}, {SessionKeyMethod::kMastercard, "mastercard"}}};

struct PaddingChoice {
  Padding padding;
  std::string_view name;
};

constexpr std::array<PaddingChoice, 2> Paddings = {
    {{Padding::kZeros, "1"}, {Padding::kIso9797Method2, "2"}}};

// The inputs every combination reads, checked once so that no combination can fail later.
EmvProblem CheckInput(const ArqcSearchInput& input) {
  if (input.card_arqc.size() != EmvBlockBytes) return EmvProblem::kArqcLength;
  if (input.atc.size() != EmvAtcBytes) return EmvProblem::kAtcLength;
  if (!input.unpredictable_number.empty() &&
      input.unpredictable_number.size() != EmvUnpredictableNumberBytes) {
    return EmvProblem::kUnpredictableNumberLength;
  }
  // The IMK, PAN and PSN are checked by running the option A derivation itself. Only its problem
  // is kept; the key it derives is dropped.
  return DeriveIccMasterKey(input.imk, input.pan, input.psn, MasterKeyOption::kA).problem;
}

}  // namespace

ArqcSearch FindArqc(const ArqcSearchInput& input) {
  ArqcSearch search;
  search.problem = CheckInput(input);
  if (search.problem != EmvProblem::kNone) return search;
  // The master key is derived once per option and reused for every method and padding under it, so
  // the outer loop carries the only per-option state.
  for (const Choice& option : Options) {
    MasterKeyDerivation mk = DeriveIccMasterKey(input.imk, input.pan, input.psn, option.option);
    for (const MethodChoice& method : Methods) {
      // Without an unpredictable number the mastercard method is skipped before its session key is
      // derived, so its paddings are neither computed nor counted in tried.
      if (method.method == SessionKeyMethod::kMastercard && input.unpredictable_number.empty()) {
        continue;
      }
      SessionKeyInput sk_input;
      sk_input.method = method.method;
      sk_input.atc = input.atc;
      sk_input.unpredictable_number = input.unpredictable_number;
      SessionKeyDerivation sk = DeriveSessionKey(mk.master_key, sk_input);
      for (const PaddingChoice& padding : Paddings) {
        const CryptogramComputation ac =
            ComputeApplicationCryptogram(sk.session_key, padding.padding, input.data);
        ++search.tried;
        // Every cryptogram is compared, even after a match, so several combinations can be listed.
        // Each is the option, method and padding names joined by spaces, for example "a mastercard
        // 1".
        if (ConstantTimeEqual(ac.cryptogram, input.card_arqc)) {
          search.matches.push_back(std::string(option.name) + " " + std::string(method.name) + " " +
                                   std::string(padding.name));
        }
      }
    }
    // The option's master key and both z halves are wiped before the next pass overwrites mk.
    WipeBytes(mk.master_key.data(), mk.master_key.size());
    WipeBytes(mk.z_left.data(), mk.z_left.size());
    WipeBytes(mk.z_right.data(), mk.z_right.size());
  }
  return search;
}

}  // namespace tobri
