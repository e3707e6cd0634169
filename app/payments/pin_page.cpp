#include "app/payments/pin_page.h"

#include <string>
#include <vector>

#include "app/choice_rows.h"
#include "app/payments/pin_page.form.h"
#include "app/workbench/byte_text.h"
#include "payments/pin_block.h"
#include "tools/digits.h"
#include "tools/hex.h"
#include "tools/random.h"
#include "tools/secret_bytes.h"

namespace tobri {

namespace {

constexpr char kCommand[] = "pin";
// The page's controls in the layout. The PIN, PIN block and encrypted PIN block are typed by the
// user and written by the presses that find them.
constexpr char kFormat[] = "pinformat", kPin[] = "pinpin", kPan[] = "pinpan", kFill[] = "pinfill",
               kKey[] = "pinkey", kKeyKind[] = "pinkeykind", kPinField[] = "pinfield",
               kPanField[] = "pinpanfield", kPinBlock[] = "pinblock", kEncrypted[] = "pinencrypted";
constexpr char kEncodeButton[] = "ButtonPinEncode", kDecodeButton[] = "ButtonPinDecode",
               kEncryptButton[] = "ButtonPinEncrypt", kDecryptButton[] = "ButtonPinDecrypt";

// The drop-down list's rows, format 0 first: row i is format i.
struct FormatItem {
  const char* item;
  const char* value;
  int format;
};
constexpr FormatItem kFormatTable[] = {
    {"ISO 0", "0", 0}, {"ISO 1", "1", 1}, {"ISO 2", "2", 2}, {"ISO 3", "3", 3}, {"ISO 4", "4", 4},
};
constexpr ChoiceRows<FormatItem> kFormats{kFormatTable};

// What the key is, for the label beside it: "16 bytes: 3DES two-key".
std::string KeyKind(int format, size_t bytes) {
  std::string kind;
  if (format == 4)
    kind = "AES-" + std::to_string(bytes * 8);
  else
    kind = bytes == 16 ? "3DES two-key" : "3DES three-key";
  return CountBytes(bytes) + ": " + kind;
}

}  // namespace

PinPage::PinPage(const vcl::ControlSet& controls)
    : format_(controls.Get<vcl::TComboBox>(kFormat)),
      pin_(controls.Get<vcl::TEdit>(kPin)),
      pan_(controls.Get<vcl::TEdit>(kPan)),
      fill_(controls.Get<vcl::TEdit>(kFill)),
      key_(controls.Get<vcl::TEdit>(kKey)),
      key_kind_(controls.Get<vcl::TLabel>(kKeyKind)),
      pin_field_(controls.Get<vcl::TEdit>(kPinField)),
      pan_field_(controls.Get<vcl::TEdit>(kPanField)),
      pin_block_(controls.Get<vcl::TEdit>(kPinBlock)),
      encrypted_(controls.Get<vcl::TEdit>(kEncrypted)) {}

void PinPage::Register(HandlerTable& handlers) {
  // Each press writes the steps and the key's kind, and the fields it finds of those also typed
  // into. A PIN decrypted stays when the key or format is changed, to be encrypted under the new
  // ones: its PIN and block go with an edit of the encrypted block or PAN only.
  auto writes = [](std::initializer_list<const char*> inputs) {
    std::vector<std::string> fields = {kPinField, kPanField, kKeyKind};
    fields.insert(fields.end(), inputs.begin(), inputs.end());
    return fields;
  };
  handlers.Add(kEncodeButton, {writes({kPinBlock})}, [this] { return Press(&PinPage::Encode); });
  handlers.Add(kDecodeButton, {writes({kPin})}, [this] { return Press(&PinPage::Decode); });
  handlers.Add(kEncryptButton, {writes({kPinBlock, kEncrypted})},
               [this] { return Press(&PinPage::Encrypt); });
  handlers.Add(kDecryptButton, {.fields = writes({kPin, kPinBlock}), .reads = {kEncrypted, kPan}},
               [this] { return Press(&PinPage::Decrypt); });
  // The key's kind beside the key tells of the last press's key and format: an edit empties it
  // with the page's written fields.
  for (const std::string& input : InputControls(PinPageDescription()))
    handlers.AddEdit(input, [this] {
      key_kind_.SetCaption("");
      last_press_ = {};
    });
  handlers.AddLastPress(kCommand, [this] { return last_press_; });
}

PageDescription PinPageDescription() {
  PageDescription page = {
      kCommand,
      "PIN blocks of ISO 9564-1 formats 0 to 4: encoded, decoded, encrypted and decrypted",
      "TabPin",
      {{"encode", {kEncodeButton}, kPinBlock},
       {"decode", {kDecodeButton}, kPin},
       {"encrypt", {kEncryptButton}, kEncrypted},
       {"decrypt", {kDecryptButton}, kPin}},
      {{"pin", kPin, "the PIN, 4 to 12 decimal digits", kSecret},
       {"pan", kPan, "the PAN (formats 0, 3 and 4), with its check digit"},
       {"fill", kFill,
        "the random part in hex: format 1's transaction field, format 3's fill (A to F), "
        "format 4's 8 random bytes; empty: drawn at random"},
       {"key", kKey, "the key in hex: triple DES (16 or 24 bytes) or, for format 4, AES", kSecret},
       {"pin-block", kPinBlock, "the clear PIN block, in hex", kSecret},
       {"encrypted-pin-block", kEncrypted, "the encrypted PIN block, in hex"}},
      {kFormats.Choice("format",
                       "the PIN block format (encode takes 0 to 3; decode and decrypt set it)",
                       kFormat)},
      {kPin,
       kPan,
       kFill,
       kKey,
       {kPinField, "pin-field"},
       {kPanField, "pan-field"},
       kPinBlock,
       kEncrypted}};
  return page;
}

int PinPage::ChosenFormat() const {
  return kFormats.Selected(format_).format;
}

std::string PinPage::FillOrRandom(int format, const std::string& pin, std::string& fill) const {
  fill = WithoutBlanks(fill_.Text());
  if (!fill.empty()) return "";
  SecretBytes random(PinBlockRandomBytes(format, pin.size()));
  if (random.empty()) return "";
  if (!FillRandom(random)) return "The system's random source gave no fill; type the fill instead.";
  fill = FillFromRandomBytes(format, random);
  return "";
}

void PinPage::NoteDraw(const std::string& fill) {
  if (fill_.Text().empty() && !fill.empty()) last_press_.drawn[kFill] = fill;
}

PressOutcome PinPage::Encode() {
  const int format = ChosenFormat();
  if (format == 4)
    return Refuse(
        "Encode makes the clear blocks of formats 0 to 3; a format 4 block is only made "
        "enciphered: press Encrypt.");
  const std::string pin = WithoutBlanks(pin_.Text()), pan = WithoutBlanks(pan_.Text());
  std::string fill;
  if (std::string error = FillOrRandom(format, pin, fill); !error.empty()) return Refuse(error);
  PinBlockSteps steps;
  if (PinBlockRefusal refusal = EncodePinBlock({format, pin, pan, fill}, steps))
    return Refuse(DescribePinBlockRefusal(refusal));
  pin_field_.SetText(BytesToHex(steps.pin_field));
  pan_field_.SetText(BytesToHex(steps.pan_field));
  pin_block_.SetText(BytesToHex(steps.pin_block));
  NoteDraw(fill);
  return Done();
}

PressOutcome PinPage::Decode() {
  const ReadSecret block = ReadSecretHex(pin_block_.Text(), "PIN block");
  if (!block.ok()) return Refuse(block.error);
  PinBlockSteps steps;
  if (PinBlockRefusal refusal = DecodePinBlock(block.bytes, WithoutBlanks(pan_.Text()), steps))
    return Refuse(DescribePinBlockRefusal(refusal));
  format_.SetText(kFormatTable[steps.format].item);
  pin_.SetText(steps.pin);
  return Done();
}

PressOutcome PinPage::Encrypt() {
  const int format = ChosenFormat();
  const ReadSecret key = ReadSecretHex(key_.Text(), "Key");
  if (!key.ok()) return Refuse(key.error);
  const std::string pin = WithoutBlanks(pin_.Text()), pan = WithoutBlanks(pan_.Text());
  std::string fill;
  if (std::string error = FillOrRandom(format, pin, fill); !error.empty()) return Refuse(error);
  PinBlockSteps steps;
  if (PinBlockRefusal refusal = EncryptPinBlock({format, pin, pan, fill}, key.bytes, steps))
    return Refuse(DescribePinBlockRefusal(refusal));
  key_kind_.SetCaption(KeyKind(format, key.bytes.size()));
  pin_field_.SetText(BytesToHex(steps.pin_field));
  pan_field_.SetText(BytesToHex(steps.pan_field));
  pin_block_.SetText(BytesToHex(steps.pin_block));
  encrypted_.SetText(BytesToHex(steps.encrypted_pin_block));
  NoteDraw(fill);
  return Done();
}

PressOutcome PinPage::Decrypt() {
  const ReadSecret key = ReadSecretHex(key_.Text(), "Key");
  if (!key.ok()) return Refuse(key.error);
  const ReadBytes encrypted = ReadHex(encrypted_.Text(), "Encrypted PIN block");
  if (!encrypted.ok()) return Refuse(encrypted.error);
  PinBlockSteps steps;
  if (PinBlockRefusal refusal =
          DecryptPinBlock(key.bytes, encrypted.bytes, WithoutBlanks(pan_.Text()), steps))
    return Refuse(DescribePinBlockRefusal(refusal));
  key_kind_.SetCaption(KeyKind(steps.format, key.bytes.size()));
  format_.SetText(kFormatTable[steps.format].item);
  pin_.SetText(steps.pin);
  pin_block_.SetText(BytesToHex(steps.pin_block));
  return Done();
}

const PageEntry kPinPage = {PinPageDescription, BuildPage<PinPage>, [] { return kPageForm; }};

}  // namespace tobri
