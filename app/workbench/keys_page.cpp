/*
 * Computes key check values, checks and fixes the odd parity of DES keys, and combines two or
 * three hex key components by XOR. Each button's handler reads the key or component edits and,
 * through ReadCheckSettings, the family, method and shown-length controls, and then either refuses
 * with a message or fills its output edits. CipherOfKey turns a family and a key length into a
 * block cipher, and every check value is computed with that cipher. The description maps the same
 * controls onto command-line options, with the key and the components marked kSecret.
 */
#include "app/workbench/keys_page.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/workbench/byte_text.h"
#include "app/workbench/keys_page.form.h"
#include "app/workbench/lengths.h"
#include "ciphers/key_check.h"
#include "tools/constant_time.h"

namespace tobri {

namespace {

// The page's controls in the layout.
constexpr char kKey[] = "keyskey", kFamily[] = "keysfamily", kMethod[] = "keysmethod",
               kLength[] = "keyslength", kCheckValue[] = "keyskcv", kParity[] = "keysparity",
               kFixed[] = "keysfixed", kCombined[] = "keyscombined",
               kCombinedValue[] = "keyscombinedkcv", kValueCipher[] = "keyskcvcipher",
               kMakeParity[] = "keysmakeparity", kCombinedParity[] = "keyscombparity",
               kWarning[] = "keyswarning";
// One layout name per component slot; the constructor and Combine index these in step with
// components_ and component_values_.
constexpr const char* kComponents[MaxKeyComponents] = {"keyscomp1", "keyscomp2", "keyscomp3"};
constexpr const char* kComponentValues[MaxKeyComponents] = {"keyscomp1kcv", "keyscomp2kcv",
                                                            "keyscomp3kcv"};
constexpr char kCheckValueButton[] = "ButtonKeysKcv", kParityButton[] = "ButtonKeysParity",
               kFixButton[] = "ButtonKeysFix", kCombineButton[] = "ButtonKeysCombine";

struct FamilyItem {
  const char* item;
  const char* value;
  bool aes;
};
// The aes flag decides which cipher CipherOfKey looks for and which block size limits the bytes
// shown.
constexpr FamilyItem kFamilyTable[] = {{"DES/3DES", "des", false}, {"AES", "aes", true}};
constexpr ChoiceRows<FamilyItem> kFamilies{kFamilyTable};

// The combined key as the XOR gives it, or with every byte's parity made odd.
struct ParityItem {
  const char* item;
  const char* value;
  bool make_odd;
};
// make_odd asks Combine to fix the parity of the combined key after the XOR; Combine refuses it
// for AES.
constexpr ParityItem kParityTable[] = {{"keep (XOR)", "keep", false}, {"set odd", "odd", true}};
constexpr ChoiceRows<ParityItem> kParities{kParityTable};

// Each method with the number of bytes its users are used to seeing: three for the classic
// zero-block and GlobalPlatform values, five for CMAC as X9.24-1:2017 asks.
struct Method {
  const char* item;
  const char* value;
  CheckValueMethod method;
  size_t shown;
};
// shown is the fallback count of check-value bytes when the length edit is left blank.
constexpr Method kMethodTable[] = {
    {"zero block", "zeros", CheckValueMethod::kZeroBlock, 3},
    {"CMAC", "cmac", CheckValueMethod::kCmac, 5},
    {"ones", "ones", CheckValueMethod::kOnes, 3},
};
constexpr ChoiceRows<Method> kMethods{kMethodTable};

// Used only to word the error message, where JoinLengths writes it as "8, 16 or 24".
constexpr size_t kDesKeyLengths[] = {8, 16, 24};

// The cipher that takes a key of `bytes` bytes in the chosen family; null when none does.
const BlockCipher* CipherOfKey(bool aes, size_t bytes) {
  // An AES key is accepted at any length AesCipher lists; outside that the result is null.
  if (aes) return AcceptsKeyLength(AesCipher, bytes) ? &AesCipher : nullptr;
  // A key of DES's first listed length selects single DES; any other length is tested against
  // 3DES, so a 16-byte key in the DES family gives TripleDesCipher.
  if (bytes == DesCipher.key_lengths.front()) return &DesCipher;
  return AcceptsKeyLength(TripleDesCipher, bytes) ? &TripleDesCipher : nullptr;
}

// what names the field, so the message reads "The key has …" or "Component 2 has …", followed by
// the lengths the family takes.
std::string WrongKeyLength(std::string_view what, size_t bytes, bool aes) {
  return std::string(what) + " has " + CountBytes(bytes) + "; " +
         (aes ? "AES takes " + JoinLengths(AesCipher.key_lengths)
              : "DES and 3DES take " + JoinLengths(kDesKeyLengths)) +
         ".";
}

// Parity concerns DES keys only, whatever the family list says.
ReadBytes ReadDesKey(std::string_view text) {
  // The key is checked against the DES family even when AES is chosen; the bytes are kept whether
  // or not an error is set.
  ReadBytes key = ReadHex(text, "Key");
  if (key.ok() && CipherOfKey(false, key.bytes.size()) == nullptr)
    key.error = WrongKeyLength("The key", key.bytes.size(), false);
  return key;
}

// What the family, method and bytes-shown controls say, read once per press.
struct CheckSettings {
  bool aes = false;
  CheckValueMethod method = CheckValueMethod::kZeroBlock;
  size_t shown = 0;
  std::string error;
};

// The bytes shown fall back to the method's own count and may be at most one cipher block: an
// empty edit with CMAC gives 5, and a number above the block size is refused through
// settings.error.
CheckSettings ReadCheckSettings(const vcl::TComboBox& family, const vcl::TComboBox& method,
                                const vcl::TEdit& length) {
  CheckSettings settings;
  settings.aes = kFamilies.Selected(family).aes;
  const Method& chosen = kMethods.Selected(method);
  settings.method = chosen.method;
  const size_t block = settings.aes ? AesCipher.block_bytes : DesCipher.block_bytes;
  const ReadLength shown = ReadShownLength(length.Text(), "Bytes shown", chosen.shown, block);
  settings.shown = shown.count;
  settings.error = shown.error;
  return settings;
}

// The key must suit the family; the caller has checked that with CipherOfKey.
std::string CheckValueHex(const BlockCipher& cipher, const std::vector<uint8_t>& key,
                          const CheckSettings& settings) {
  // Called only after CipherOfKey has accepted the key's length, so cipher always matches the key.
  return WriteBytesAs(ByteFormat::kHex, KeyCheckValue(cipher, key, settings.method, settings.shown))
      .text;
}

// "bytes 1, 4 and 5": positions counted from 0, said from 1.
std::string BytePositions(const std::vector<size_t>& positions) {
  // For {0, 3, 4} the loop writes "1", ", 4", " and 5", giving "bytes 1, 4 and 5"; for {2} it
  // gives "byte 3". The callers never pass an empty list.
  std::string list;
  for (size_t i = 0; i < positions.size(); ++i) {
    if (i > 0) list += i + 1 == positions.size() ? " and " : ", ";
    list += std::to_string(positions[i] + 1);
  }
  return (positions.size() == 1 ? "byte " : "bytes ") + list;
}

// "Byte 3 of 8 has even parity.", "Bytes 2 and 5 of 16 have even parity."
std::string EvenParityMessage(const std::vector<size_t>& positions, size_t key_bytes) {
  std::string bytes = BytePositions(positions);
  // Capitalises the leading "b" so the text can begin a sentence.
  bytes[0] = 'B';
  return bytes + " of " + std::to_string(key_bytes) + (positions.size() == 1 ? " has" : " have") +
         " even parity.";
}

// The parity of a combined key: "odd", "even in all 16 bytes" (two odd components give that),
// "even in bytes 1 and 5"; AES keys have none.
std::string ParityOfKey(const std::vector<uint8_t>& key, bool aes) {
  if (aes) return "none (AES)";
  // The vector is first sized as an output buffer for every byte and then cut down to the count of
  // even bytes that FindEvenParityBytes returns.
  std::vector<size_t> positions(key.size());
  positions.resize(FindEvenParityBytes(key.data(), key.size(), positions.data()));
  if (positions.empty()) return "odd";
  // When every byte is even, the bytes are counted rather than listed.
  if (positions.size() == key.size()) return "even in all " + std::to_string(key.size()) + " bytes";
  return "even in " + BytePositions(positions);
}

// What a custodian should hear before using the key: components that are the same (copied twice,
// or a lost one stood in for) and a key of zeros.
std::string CombineWarning(const std::vector<ReadBytes>& parts, const std::vector<uint8_t>& key) {
  std::string warning;
  // Every pair is compared once with i < j, so three components are checked as 1–2, 1–3 and 2–3.
  // The comparison is made with ConstantTimeEqual.
  for (size_t i = 0; i < parts.size(); ++i)
    for (size_t j = i + 1; j < parts.size(); ++j)
      if (ConstantTimeEqual(parts[i].bytes, parts[j].bytes))
        warning += (warning.empty() ? "" : " ") + std::string("Components ") +
                   std::to_string(i + 1) + " and " + std::to_string(j + 1) + " are equal.";
  // Combine passes the XOR result before any parity is fixed, so a zero key is still caught.
  if (std::all_of(key.begin(), key.end(), [](uint8_t byte) { return byte == 0; }))
    warning += (warning.empty() ? "" : " ") + std::string("The key is all zeros.");
  return warning;
}

}  // namespace

// Arrays of references are not allowed, so the component edits and their value edits are held as
// pointers, one per slot in kComponents order.
KeysPage::KeysPage(const vcl::ControlSet& controls)
    : key_(controls.Get<vcl::TEdit>(kKey)),
      family_(controls.Get<vcl::TComboBox>(kFamily)),
      method_(controls.Get<vcl::TComboBox>(kMethod)),
      length_(controls.Get<vcl::TEdit>(kLength)),
      check_value_(controls.Get<vcl::TEdit>(kCheckValue)),
      parity_(controls.Get<vcl::TEdit>(kParity)),
      fixed_(controls.Get<vcl::TEdit>(kFixed)),
      components_{&controls.Get<vcl::TEdit>(kComponents[0]),
                  &controls.Get<vcl::TEdit>(kComponents[1]),
                  &controls.Get<vcl::TEdit>(kComponents[2])},
      component_values_{&controls.Get<vcl::TEdit>(kComponentValues[0]),
                        &controls.Get<vcl::TEdit>(kComponentValues[1]),
                        &controls.Get<vcl::TEdit>(kComponentValues[2])},
      combined_(controls.Get<vcl::TEdit>(kCombined)),
      combined_value_(controls.Get<vcl::TEdit>(kCombinedValue)),
      value_cipher_(controls.Get<vcl::TEdit>(kValueCipher)),
      make_parity_(controls.Get<vcl::TComboBox>(kMakeParity)),
      combined_parity_(controls.Get<vcl::TEdit>(kCombinedParity)),
      warning_(controls.Get<vcl::TEdit>(kWarning)) {}

void KeysPage::Register(HandlerTable& handlers) {
  // Each list names the controls that its handler's press writes.
  handlers.Add(kCheckValueButton, {{kCheckValue, kValueCipher}}, [this] { return CheckValue(); });
  handlers.Add(kParityButton, {{kParity}}, [this] { return CheckParity(); });
  handlers.Add(kFixButton, {{kFixed}}, [this] { return FixParity(); });
  std::vector<std::string> combined = {kCombined, kCombinedValue, kValueCipher, kCombinedParity,
                                       kWarning};
  // The combine press also writes the three component check-value edits, including the ones it
  // clears.
  combined.insert(combined.end(), std::begin(kComponentValues), std::end(kComponentValues));
  handlers.Add(kCombineButton, {combined}, [this] { return Combine(); });
}

PageDescription KeysPageDescription() {
  // The three component inputs share one option name, and this help text asks for them in order.
  const std::string component_help = "a key component (2 or 3 of one length, in order)";
  // The fields, in order, are the name, summary, tab, commands with their buttons and outputs, the
  // inputs, the choices, and the named outputs.
  PageDescription page = {
      "keys",
      "Key check values, DES parity and keys combined from components",
      "TabKeys",
      {{"kcv", {kCheckValueButton}, kCheckValue},
       {"parity", {kParityButton}, kParity},
       {"fix-parity", {kFixButton}, kFixed},
       {"combine", {kCombineButton}, kCombined}},
      {{"key", kKey, "the key, in hex", kSecret},
       {"length", kLength, "the check value's bytes shown (3 for zeros and ones, 5 for cmac)"},
       {"component", kComponents[0], component_help, kSecret},
       {"component", kComponents[1], component_help, kSecret},
       {"component", kComponents[2], component_help, kSecret}},
      {kFamilies.Choice("family", "the cipher of the key", kFamily),
       kMethods.Choice("method", "how the check value is computed", kMethod),
       kParities.Choice(
           "combined-parity",
           "the combined key as the XOR gives it (keep), or with odd parity set (DES and 3DES)",
           kMakeParity)},
      {kKey,
       kLength,
       {kCheckValue, "kcv"},
       {kParity, "parity"},
       {kFixed, "fixed-key"},
       {kValueCipher, "kcv-cipher"},
       kComponents[0],
       {kComponentValues[0], "component-kcv"},
       kComponents[1],
       {kComponentValues[1], "component-kcv"},
       kComponents[2],
       {kComponentValues[2], "component-kcv"},
       {kCombined, "combined-key"},
       {kCombinedValue, "combined-kcv"},
       {kCombinedParity, "combined-parity"},
       {kWarning, "warning"}}};
  return page;
}

PressOutcome KeysPage::CheckValue() {
  const ReadBytes key = ReadHex(key_.Text(), "Key");
  const CheckSettings settings = ReadCheckSettings(family_, method_, length_);
  // cipher is looked up even when reading the key failed; it is used only once every error check
  // below has passed.
  const BlockCipher* cipher = CipherOfKey(settings.aes, key.bytes.size());
  // The key, then the settings below it.
  std::string error = key.error;
  // Errors are reported in order: the hex first, then the key length for the family, then the
  // settings. Only the first one is shown.
  if (error.empty() && cipher == nullptr)
    error = WrongKeyLength("The key", key.bytes.size(), settings.aes);
  if (error.empty()) error = settings.error;
  if (!error.empty()) return Refuse(error);
  check_value_.SetText(CheckValueHex(*cipher, key.bytes, settings));
  // Shows the variant that the check value was computed with, for example "AES-256 (32 bytes)".
  value_cipher_.SetText(KeyVariant(*cipher, key.bytes.size()));
  return Done();
}

PressOutcome KeysPage::CheckParity() {
  // Parity is checked only on a key of a DES or 3DES length.
  const ReadBytes key = ReadDesKey(key_.Text());
  if (!key.ok()) return Refuse(key.error);
  std::vector<size_t> positions(key.bytes.size());
  // The vector is sized as a buffer and then trimmed to the number of even-parity bytes found.
  positions.resize(FindEvenParityBytes(key.bytes.data(), key.bytes.size(), positions.data()));
  // The field says what the message says, which bytes are even.
  if (!positions.empty()) {
    parity_.SetText("even");
    // An even key is reported as a note that names its bytes, not as a refusal, so the field still
    // shows "even".
    return Note(EvenParityMessage(positions, key.bytes.size()));
  }
  parity_.SetText("odd");
  return Done();
}

PressOutcome KeysPage::FixParity() {
  ReadBytes key = ReadDesKey(key_.Text());
  if (!key.ok()) return Refuse(key.error);
  // Sets odd parity on each byte in place and writes the result as hex.
  FixOddParity(key.bytes.data(), key.bytes.size());
  fixed_.SetText(WriteBytesAs(ByteFormat::kHex, key.bytes).text);
  return Done();
}

PressOutcome KeysPage::Combine() {
  const CheckSettings settings = ReadCheckSettings(family_, method_, length_);
  std::vector<ReadBytes> parts;
  std::string error = settings.error;
  // The loop stops at the first error, so later components are not read once one has failed.
  for (size_t i = 0; i < MaxKeyComponents && error.empty(); ++i) {
    const std::string what = "Component " + std::to_string(i + 1);
    ReadBytes part = ReadHex(components_[i]->Text(), what);
    if (!part.ok()) {
      error = part.error;
    } else if (part.bytes.empty()) {
      // The third component is optional; the first two are not.
      if (i < MinKeyComponents) error = what + " is empty; a key takes 2 or 3 components.";
    } else if (!parts.empty() && part.bytes.size() != parts.front().bytes.size()) {
      // Each component is compared with component 1, so every kept part has one length.
      error = what + " has " + CountBytes(part.bytes.size()) + " and component 1 has " +
              CountBytes(parts.front().bytes.size()) + "; the components need one length.";
    } else if (CipherOfKey(settings.aes, part.bytes.size()) == nullptr) {
      error = WrongKeyLength(what, part.bytes.size(), settings.aes);
    }
    // Only components that are valid and not empty are kept, so parts holds two or three entries
    // in their typed order.
    if (error.empty() && !part.bytes.empty()) parts.push_back(std::move(part));
  }
  const bool make_odd = kParities.Selected(make_parity_).make_odd;
  // This check is made only after the components have passed, so a component error is reported
  // first.
  if (error.empty() && make_odd && settings.aes)
    error = "Odd parity is set on DES and 3DES keys only; AES keys have no parity bits.";
  if (!error.empty()) return Refuse(error);
  // Cannot be null here: every kept part passed the same CipherOfKey check with this length.
  const BlockCipher& cipher = *CipherOfKey(settings.aes, parts.front().bytes.size());
  std::vector<std::span<const uint8_t>> spans;
  for (const ReadBytes& part : parts) spans.emplace_back(part.bytes);
  std::vector<uint8_t> key(parts.front().bytes.size());
  // CombineKeyComponents writes the XOR of all the spans into key, which already has the
  // components' common length.
  CombineKeyComponents(spans, key.data());
  // Said of the XOR itself: a key of zeros made odd is still no key.
  const std::string warning = CombineWarning(parts, key);
  // Parity is fixed only after the warning has been taken from the raw XOR.
  if (make_odd) FixOddParity(key.data(), key.size());
  // Slots without a component are cleared, so a third value from an earlier press does not stay
  // next to a two-component key.
  for (size_t i = 0; i < MaxKeyComponents; ++i)
    component_values_[i]->SetText(i < parts.size() ? CheckValueHex(cipher, parts[i].bytes, settings)
                                                   : "");
  combined_.SetText(WriteBytesAs(ByteFormat::kHex, key).text);
  combined_value_.SetText(CheckValueHex(cipher, key, settings));
  value_cipher_.SetText(KeyVariant(cipher, key.size()));
  // Reports the parity of the key as it is shown, after any fixing.
  combined_parity_.SetText(ParityOfKey(key, settings.aes));
  warning_.SetText(warning);
  return Done();
}

// Bundles the page's description, builder and form so the page can be listed with the others.
const PageEntry kKeysPage = {KeysPageDescription, BuildPage<KeysPage>, [] { return kPageForm; }};

}  // namespace tobri
