// The ARQC of a cryptogram version: the data elements found in the TLV, the cryptogram data put
// together in the version's order, then the EMV engines (ICC master key, session key, MAC) run
// with what the version fixes.
#include "payments/emv_cvn.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "payments/emv_cryptogram.h"
#include "payments/emv_tags.h"
#include "payments/tlv.h"
#include "tools/constant_time.h"
#include "tools/hex.h"

namespace tobri {
namespace {

// Links a version to its text name; both name lookups scan the same table.
struct VersionName {
  CryptogramVersion version;
  std::string_view name;
};

// Any name not spelled exactly as here, case included, is not found.
constexpr std::array<VersionName, 8> VersionNames = {{
    {CryptogramVersion::kVisa10, "visa10"},
    {CryptogramVersion::kVisa18, "visa18"},
    {CryptogramVersion::kVisa22, "visa22"},
    {CryptogramVersion::kMastercard16, "mastercard16"},
    {CryptogramVersion::kMastercard17, "mastercard17"},
    {CryptogramVersion::kMastercard20, "mastercard20"},
    {CryptogramVersion::kMastercard21, "mastercard21"},
    {CryptogramVersion::kInterac133, "interac133"},
}};

// A data element every version reads, with the length EMV Book 3 Annex A gives it.
struct Element {
  // A one-byte tag is stored with a 00 filler byte, which tag_bytes leaves out.
  std::array<uint8_t, 2> tag;
  size_t tag_bytes;
  // 0 means any length is accepted, as for 9F10.
  size_t length;
};

// clang-format off
// The cryptogram data's elements in the order every version here takes them (EMV Book 2 8.1.1's
// recommended minimum set), then the Issuer Application Data, whose length varies.
constexpr std::array<Element, 10> CryptogramElements = {{
  {{0x9F, 0x02}, 2, 6},  // Amount, Authorised
  {{0x9F, 0x03}, 2, 6},  // Amount, Other
  {{0x9F, 0x1A}, 2, 2},  // Terminal Country Code
  {{0x95, 0x00}, 1, 5},  // Terminal Verification Results
  {{0x5F, 0x2A}, 2, 2},  // Transaction Currency Code
  {{0x9A, 0x00}, 1, 3},  // Transaction Date
  {{0x9C, 0x00}, 1, 1},  // Transaction Type
  {{0x9F, 0x37}, 2, 4},  // Unpredictable Number
  {{0x82, 0x00}, 1, 2},  // Application Interchange Profile
  {{0x9F, 0x36}, 2, 2},  // Application Transaction Counter
}};
// clang-format on
constexpr Element IssuerApplicationData = {{0x9F, 0x10}, 2, 0};
// A 9F26 in the data must be one whole block long, or it is refused.
constexpr Element ApplicationCryptogram = {{0x9F, 0x26}, 2, EmvBlockBytes};
// Positions in CryptogramElements: 9 is 9F36 and 7 is 9F37. They must follow any change to that
// order.
constexpr size_t AtcIndex = 9;
constexpr size_t UnIndex = 7;

// The bytes of 9F10 a version takes, counted from 0: [first, last), whole when last is 0.
struct IadSlice {
  size_t first;
  size_t last;
};

// The slices are read in order and must rise. Mastercard 17 and 21 take bytes 2..7 and 10..17 of
// 9F10, 14 bytes in all. Visa 10 takes 3..6. The other versions take the whole 9F10 through the
// {0, 0} slice.
std::vector<IadSlice> IadSlicesOf(CryptogramVersion version) {
  switch (version) {
    case CryptogramVersion::kVisa10:
      return {{3, 7}};
    case CryptogramVersion::kMastercard16:
    case CryptogramVersion::kMastercard20:
      return {{2, 8}};
    case CryptogramVersion::kMastercard17:
    case CryptogramVersion::kMastercard21:
      return {{2, 8}, {10, 18}};
    default:
      return {{0, 0}};
  }
}

// The span covers only tag_bytes, so a one-byte tag compares without its filler.
std::span<const uint8_t> TagOf(const Element& e) {
  return std::span<const uint8_t>(e.tag.data(), e.tag_bytes);
}

// The first primitive object with this tag, looking into constructed ones (a template 70 or 77
// around the data is read through); null when none.
const TlvNode* Find(const TlvList& list, std::span<const uint8_t> tag) {
  // Depth-first in document order, so a duplicate tag yields its first occurrence. The tag of a
  // constructed object is never matched itself.
  for (const TlvNode& node : list.objects) {
    if (node.constructed) {
      if (const TlvNode* inner = Find(node.children, tag)) return inner;
    } else if (std::equal(node.tag.begin(), node.tag.end(), tag.begin(), tag.end())) {
      return &node;
    }
  }
  return nullptr;
}

CvnRefusal Refuse(CvnFault fault, CryptogramVersion version) {
  CvnRefusal refusal;
  refusal.fault = fault;
  refusal.version = version;
  return refusal;
}

// expected is the element's fixed length; for 9F10 it is 0.
CvnRefusal RefuseElement(CvnFault fault, CryptogramVersion version, const Element& e,
                         size_t given) {
  CvnRefusal refusal = Refuse(fault, version);
  const std::span<const uint8_t> tag = TagOf(e);
  refusal.tag.assign(tag.begin(), tag.end());
  refusal.given = given;
  refusal.expected = e.length;
  return refusal;
}

// The element's value, checked for its length; refused when missing (unless optional).
CvnRefusal Value(const TlvList& data, CryptogramVersion version, const Element& e, bool optional,
                 std::span<const uint8_t>& value) {
  // When the object is optional and absent, value is left as it was, so a missing 9F26 leaves
  // card_arqc empty.
  const TlvNode* node = Find(data, TagOf(e));
  if (node == nullptr) {
    return optional ? CvnRefusal{} : RefuseElement(CvnFault::kMissing, version, e, 0);
  }
  if (e.length != 0 && node->value.size() != e.length) {
    return RefuseElement(CvnFault::kElementLength, version, e, node->value.size());
  }
  value = node->value;
  return {};
}

// The cryptogram data, the ATC and UN it holds, the whole 9F10, and 9F26 when present.
struct Elements {
  std::vector<uint8_t> data;
  std::span<const uint8_t> atc;
  std::span<const uint8_t> un;
  std::span<const uint8_t> iad;
  std::span<const uint8_t> card_arqc;
};

// Stops at the first refusal, with out.data possibly partly filled. The ten fixed elements give
// 6+6+2+5+2+3+1+4+2+2 = 33 bytes. Visa 10 then adds 4 bytes of 9F10, for 37.
CvnRefusal Gather(const TlvList& tlv, CryptogramVersion version, Elements& out) {
  for (size_t i = 0; i < CryptogramElements.size(); ++i) {
    std::span<const uint8_t> value;
    if (auto refusal = Value(tlv, version, CryptogramElements[i], false, value)) return refusal;
    out.data.insert(out.data.end(), value.begin(), value.end());
    if (i == AtcIndex) out.atc = value;
    if (i == UnIndex) out.un = value;
  }
  if (auto refusal = Value(tlv, version, IssuerApplicationData, false, out.iad)) return refusal;
  for (const IadSlice& slice : IadSlicesOf(version)) {
    // A slice's last of 0 stands for the end of 9F10, so the whole-IAD slice can never be too
    // short.
    const size_t last = slice.last == 0 ? out.iad.size() : slice.last;
    if (out.iad.size() < last) {
      CvnRefusal refusal =
          RefuseElement(CvnFault::kIadTooShort, version, IssuerApplicationData, out.iad.size());
      // The end of the last slice is the least 9F10 length that satisfies every slice, for example
      // 18 for Mastercard 17.
      refusal.expected = IadSlicesOf(version).back().last;
      return refusal;
    }
    out.data.insert(out.data.end(), out.iad.begin() + static_cast<ptrdiff_t>(slice.first),
                    out.iad.begin() + static_cast<ptrdiff_t>(last));
  }
  // 9F26 is optional: its absence is not refused, but a wrong length is.
  return Value(tlv, version, ApplicationCryptogram, true, out.card_arqc);
}

CvnRefusal RefuseKey(CryptogramVersion version, EmvProblem problem) {
  CvnRefusal refusal = Refuse(CvnFault::kKey, version);
  refusal.problem = problem;
  return refusal;
}

// "9F37 (Unpredictable Number)", or the tag alone when the dictionary has no name for it.
std::string TagAndName(std::span<const uint8_t> tag) {
  const std::string_view name = EmvTagName(tag);
  return name.empty() ? BytesToHex(tag) : BytesToHex(tag) + " (" + std::string(name) + ")";
}

// Turns each 0-based [first, last) slice into 1-based, inclusive bytes. {2, 8} and {10, 18} read
// "bytes 3 to 8 and 11 to 18".
std::string IadBytesRead(CryptogramVersion version) {
  std::string text;
  for (const IadSlice& slice : IadSlicesOf(version)) {
    text += text.empty() ? "bytes " : " and ";
    text += std::to_string(slice.first + 1) + " to " + std::to_string(slice.last);
  }
  return text;
}

}  // namespace

// On a name it does not find, it returns false and leaves version unchanged.
bool CryptogramVersionFromName(std::string_view name, CryptogramVersion& version) {
  for (const VersionName& v : VersionNames) {
    if (v.name == name) {
      version = v.version;
      return true;
    }
  }
  return false;
}

// An empty view is returned when the version has no entry.
std::string_view CryptogramVersionName(CryptogramVersion version) {
  for (const VersionName& v : VersionNames) {
    if (v.version == version) return v.name;
  }
  return {};
}

// Fields not set here keep the defaults of CryptogramVersionRules. Visa 10 clears session_key, so
// its MAC runs under the ICC master key itself, with zero padding.
CryptogramVersionRules CryptogramVersionRulesOf(CryptogramVersion version) {
  CryptogramVersionRules r;
  switch (version) {
    case CryptogramVersion::kVisa10:
      r.number = 10;
      r.session_key = false;
      r.padding = Padding::kZeros;
      break;
    case CryptogramVersion::kVisa18:
    case CryptogramVersion::kVisa22:
      r.number = version == CryptogramVersion::kVisa18 ? 18 : 22;
      r.option = MasterKeyOption::kB;
      break;
    case CryptogramVersion::kMastercard16:
    case CryptogramVersion::kMastercard17:
      r.number = version == CryptogramVersion::kMastercard16 ? 16 : 17;
      r.method = SessionKeyMethod::kMastercard;
      r.layout = IadLayout::kMastercard;
      break;
    case CryptogramVersion::kMastercard20:
    case CryptogramVersion::kMastercard21:
      r.number = version == CryptogramVersion::kMastercard20 ? 20 : 21;
      r.layout = IadLayout::kMastercard;
      break;
    case CryptogramVersion::kInterac133:
      r.number = 133;
      r.method = SessionKeyMethod::kMastercard;
      r.layout = IadLayout::kInterac;
      break;
  }
  return r;
}

// The steps run in order: decode the TLV, gather the elements, derive the ICC master key, derive
// the session key if the version uses one, then compute the MAC and compare it. The result is
// built in a local and moved into result only on success, so a refusal leaves result untouched.
CvnRefusal ComputeCvnArqc(const CvnInput& input, CvnResult& result) {
  const CryptogramVersion version = input.version;
  const CryptogramVersionRules rules = CryptogramVersionRulesOf(version);
  const TlvDecoding tlv = DecodeTlv(input.tlv);
  if (tlv.problem != TlvProblem::kNone) {
    CvnRefusal refusal = Refuse(CvnFault::kTlv, version);
    refusal.message = tlv.message;
    return refusal;
  }
  // TLV that decodes cleanly but holds no objects gets its own refusal, not a list of missing
  // elements.
  if (tlv.objects.objects.empty()) return Refuse(CvnFault::kEmpty, version);
  Elements e;
  if (auto refusal = Gather(tlv.objects, version, e)) return refusal;

  MasterKeyDerivation mk = DeriveIccMasterKey(input.imk, input.pan, input.psn, rules.option);
  if (mk.problem != EmvProblem::kNone) return RefuseKey(version, mk.problem);
  CvnResult r;
  r.icc_master_key.assign(mk.master_key.begin(), mk.master_key.end());
  // The master key is already copied into r, so the intermediate values held in mk are wiped.
  WipeBytes(mk.master_key.data(), mk.master_key.size());
  WipeBytes(mk.z_left.data(), mk.z_left.size());
  WipeBytes(mk.z_right.data(), mk.z_right.size());
  // When the version derives no session key, the master key serves as one, and r.r stays empty.
  r.session_key = r.icc_master_key;
  if (rules.session_key) {
    SessionKeyInput sk_input;
    sk_input.method = rules.method;
    sk_input.atc = e.atc;
    sk_input.unpredictable_number = e.un;
    SessionKeyDerivation sk = DeriveSessionKey(r.icc_master_key.span(), sk_input);
    if (sk.problem != EmvProblem::kNone) return RefuseKey(version, sk.problem);
    r.session_key.assign(sk.session_key.begin(), sk.session_key.end());
    r.r.assign(sk.r.begin(), sk.r.end());
  }
  const CryptogramComputation ac =
      ComputeApplicationCryptogram(r.session_key.span(), rules.padding, e.data);
  if (ac.problem != EmvProblem::kNone) return RefuseKey(version, ac.problem);
  r.arqc = ac.cryptogram;
  r.cryptogram_data = std::move(e.data);
  r.padded_data = ac.padded_data;
  r.iad = DescribeIssuerApplicationData(rules.layout, e.iad);
  // An empty span means the data had no 9F26.
  r.card_arqc_given = !e.card_arqc.empty();
  if (r.card_arqc_given) std::copy(e.card_arqc.begin(), e.card_arqc.end(), r.card_arqc.begin());
  // The comparison is constant-time. Without a card ARQC, match is always false.
  r.match = r.card_arqc_given && ConstantTimeEqual(e.card_arqc, r.arqc);
  result = std::move(r);
  return {};
}

std::string DescribeCvnRefusal(const CvnRefusal& r) {
  // The version's number, such as "CVN 18", is used in every message.
  const std::string cvn = "CVN " + std::to_string(CryptogramVersionRulesOf(r.version).number);
  switch (r.fault) {
    case CvnFault::kNone:
      return {};
    case CvnFault::kTlv:
      // The TLV decoder's own message is passed on unchanged.
      return r.message;
    case CvnFault::kEmpty:
      return "The data holds no data objects; " + cvn + " needs its elements in BER-TLV.";
    case CvnFault::kMissing:
      return "The data has no " + TagAndName(r.tag) + "; " + cvn + " needs it.";
    case CvnFault::kElementLength:
      return TagAndName(r.tag) + " has " + std::to_string(r.given) + " bytes; " + cvn + " takes " +
             std::to_string(r.expected) + ".";
    case CvnFault::kIadTooShort:
      return TagAndName(r.tag) + " has " + std::to_string(r.given) + " bytes; " + cvn +
             " reads its " + IadBytesRead(r.version) + ".";
    case CvnFault::kKey:
      return DescribeEmvProblem(r.problem);
  }
  return {};
}

}  // namespace tobri
