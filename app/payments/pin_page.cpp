/*
 * Runs the Payments PIN page. Each button reads the typed controls and hands them to the PIN block
 * engine, which encodes, decodes, encrypts or decrypts a block, or translates it to a second key,
 * format and PAN; the steps the engine reports are written back into the page. A press that needs
 * a random fill takes the typed one or draws it from the system's random source, and keeps a drawn
 * fill in last_press_ so that a copied command line gives the same block again. An edit of any
 * input empties the key-kind labels and that record. Decode, decrypt and translate set the format
 * list to the format the block turned out to have, and every successful press writes a Luhn note
 * on the PANs its blocks read.
 */
#include "app/payments/pin_page.h"

#include <string>
#include <vector>

#include "app/choice_rows.h"
#include "app/payments/luhn_note.h"
#include "app/payments/pin_page.form.h"
#include "app/workbench/byte_text.h"
#include "payments/pin_block.h"
#include "payments/pin_translation.h"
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
               kPanField[] = "pinpanfield", kPinBlock[] = "pinblock", kEncrypted[] = "pinencrypted",
               kToFormat[] = "pintoformat", kToKey[] = "pintokey", kToKeyKind[] = "pintokeykind",
               kToPan[] = "pintopan", kToPinBlock[] = "pintoblock", kTranslated[] = "pintranslated",
               kNote[] = "pinnote";
constexpr char kEncodeButton[] = "ButtonPinEncode", kDecodeButton[] = "ButtonPinDecode",
               kEncryptButton[] = "ButtonPinEncrypt", kDecryptButton[] = "ButtonPinDecrypt",
               kTranslateButton[] = "ButtonPinTranslate";

// The drop-down list's rows, format 0 first: row i is format i.
struct FormatItem {
  const char* item;
  const char* value;
  // The engine's format number; in kFormatTable it equals the row's index.
  int format;
};
// Decode, decrypt and translate index this table by the format the engine found, so its rows must
// stay in format order: format 3 gives row 3, "ISO 3".
constexpr FormatItem kFormatTable[] = {
    {"ISO 0", "0", 0}, {"ISO 1", "1", 1}, {"ISO 2", "2", 2}, {"ISO 3", "3", 3}, {"ISO 4", "4", 4},
};
constexpr ChoiceRows<FormatItem> kFormats{kFormatTable};
// The formats a block is translated to: format 2 stays between terminal and card.
constexpr FormatItem kToFormatTable[] = {
    {"ISO 0", "0", 0}, {"ISO 1", "1", 1}, {"ISO 3", "3", 3}, {"ISO 4", "4", 4}};
// With no format 2 row, a row's index here is not its format, so only Selected(...).format is read
// from this table.
constexpr ChoiceRows<FormatItem> kToFormats{kToFormatTable};

// Formats 0, 3 and 4 read the PAN.
bool ReadsPan(int format) {
  // Formats 1 and 2 carry no PAN, so a PAN typed with them gets no Luhn note.
  return format == 0 || format == 3 || format == 4;
}

// The note for a PAN a block of that format read.
std::string PanNote(int format, const std::string& pan, std::string_view what = "PAN") {
  return ReadsPan(format) ? LuhnNote(pan, what) : "";
}

// What the key is, for the label beside it: "16 bytes: 3DES two-key".
std::string KeyKind(int format, size_t bytes) {
  // Format 4 names AES by the key's bits: 32 bytes give AES-256. Any other format takes 16 bytes
  // as two-key triple DES and every other length, such as 24, as three-key.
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
      encrypted_(controls.Get<vcl::TEdit>(kEncrypted)),
      to_format_(controls.Get<vcl::TComboBox>(kToFormat)),
      to_key_(controls.Get<vcl::TEdit>(kToKey)),
      to_key_kind_(controls.Get<vcl::TLabel>(kToKeyKind)),
      to_pan_(controls.Get<vcl::TEdit>(kToPan)),
      to_pin_block_(controls.Get<vcl::TEdit>(kToPinBlock)),
      translated_(controls.Get<vcl::TEdit>(kTranslated)),
      note_(controls.Get<vcl::TMemo>(kNote)) {}

void PinPage::Register(HandlerTable& handlers) {
  // Each press writes the steps, the translation's results, the keys' kinds and the note, and the
  // fields it finds of those also typed into. A PIN decrypted stays when the key or format is
  // changed, to be encrypted under the new ones: its PIN and block go with an edit of the
  // encrypted block or PAN only. The clear block a translation found goes with its key too.
  auto writes = [](std::initializer_list<const char*> inputs) {
    std::vector<std::string> fields = {kPinField, kPanField,   kKeyKind,   kToKeyKind,
                                       kNote,     kToPinBlock, kTranslated};
    fields.insert(fields.end(), inputs.begin(), inputs.end());
    return fields;
  };
  handlers.Add(kEncodeButton, {writes({kPinBlock})}, [this] { return Press(&PinPage::Encode); });
  handlers.Add(kDecodeButton, {writes({kPin})}, [this] { return Press(&PinPage::Decode); });
  handlers.Add(kEncryptButton, {writes({kPinBlock, kEncrypted})},
               [this] { return Press(&PinPage::Encrypt); });
  handlers.Add(kDecryptButton, {.fields = writes({kPin, kPinBlock}), .reads = {kEncrypted, kPan}},
               [this] { return Press(&PinPage::Decrypt); });
  handlers.Add(kTranslateButton, {.fields = writes({kPinBlock}), .reads = {kKey, kEncrypted, kPan}},
               [this] { return Press(&PinPage::Translate); });
  // The key's kind beside the key tells of the last press's key and format: an edit empties it
  // with the page's written fields.
  for (const std::string& input : InputControls(PinPageDescription()))
    handlers.AddEdit(input, [this] {
      key_kind_.SetCaption("");
      to_key_kind_.SetCaption("");
      // A drawn fill belongs to the inputs it was drawn with; after an edit, a copied command line
      // must not replay it.
      last_press_ = {};
    });
  handlers.AddLastPress(kCommand, [this] { return last_press_; });
}

PageDescription PinPageDescription() {
  PageDescription page = {
      kCommand,
      "PIN blocks of ISO 9564-1 formats 0 to 4: encoded, decoded, encrypted, decrypted and "
      "translated",
      "TabPin",
      {{"encode", {kEncodeButton}, kPinBlock},
       {"decode", {kDecodeButton}, kPin},
       {"encrypt", {kEncryptButton}, kEncrypted},
       {"decrypt", {kDecryptButton}, kPin},
       {"translate", {kTranslateButton}, kTranslated}},
      {{"pin", kPin, "the PIN, 4 to 12 decimal digits", kSecret},
       {"pan", kPan, "the PAN (formats 0, 3 and 4), with its check digit"},
       {"fill", kFill,
        "the random part in hex: format 1's transaction field, format 3's fill (A to F), "
        "format 4's 8 random bytes; empty: drawn at random"},
       {"key", kKey, "the key in hex: triple DES (16 or 24 bytes) or, for format 4, AES", kSecret},
       {"pin-block", kPinBlock, "the clear PIN block, in hex", kSecret},
       {"encrypted-pin-block", kEncrypted, "the encrypted PIN block, in hex"},
       {"to-key", kToKey,
        "translate: the new block's key in hex, triple DES (formats 0, 1, 3) or AES (format 4)",
        kSecret},
       {"to-pan", kToPan, "translate: the new block's PAN (formats 0, 3, 4); empty: --pan"}},
      {kFormats.Choice("format",
                       "the PIN block format (encode takes 0 to 3; decode and decrypt set it)",
                       kFormat),
       kToFormats.Choice("to-format", "translate: the new block's format, 0, 1, 3 or 4",
                         kToFormat)},
      {kPin,
       kPan,
       kFill,
       kKey,
       {kPinField, "pin-field"},
       {kPanField, "pan-field"},
       kPinBlock,
       kEncrypted,
       kToPan,
       kToKey,
       {kToPinBlock, "to-pin-block"},
       {kTranslated, "translated-pin-block"},
       {kNote, "note"}}};
  return page;
}

// Encode and encrypt read this format, while decode, decrypt and translate overwrite the list with
// the format they find.
int PinPage::ChosenFormat() const {
  return kFormats.Selected(format_).format;
}

std::string PinPage::FillOrRandom(int format, size_t pin_digits, std::string& fill) const {
  // A typed fill, blanks removed, wins over a drawn one; a fill of blanks alone counts as empty
  // and is drawn.
  fill = WithoutBlanks(fill_.Text());
  if (!fill.empty()) return "";
  // The engine gives the random bytes this format and PIN length need; zero means the format has
  // no random part, and the fill stays empty.
  SecretBytes random(PinBlockRandomBytes(format, pin_digits));
  if (random.empty()) return "";
  // Only a failing random source refuses the press; in every other case the returned text is empty
  // and the fill is in `fill`.
  if (!FillRandom(random)) return "The system's random source gave no fill; type the fill instead.";
  fill = FillFromRandomBytes(format, random);
  return "";
}

void PinPage::NoteDraw(const std::string& fill) {
  // Only a fill drawn here is recorded: a typed one is already in the command line, and a format
  // without a random part leaves the fill empty.
  if (fill_.Text().empty() && !fill.empty()) last_press_.drawn[kFill] = fill;
}

PressOutcome PinPage::Encode() {
  const int format = ChosenFormat();
  // Checked before any fill is drawn, so a format 4 encode never calls the random source.
  if (format == 4)
    return Refuse(
        "Encode makes the clear blocks of formats 0 to 3; a format 4 block is only made "
        "enciphered: press Encrypt.");
  const std::string pin = WithoutBlanks(pin_.Text()), pan = WithoutBlanks(pan_.Text());
  std::string fill;
  // The fill is settled before the engine runs, sized by the PIN's digit count with blanks
  // removed.
  if (std::string error = FillOrRandom(format, pin.size(), fill); !error.empty())
    return Refuse(error);
  PinBlockSteps steps;
  // A refusal converts to true and stops the press before it sets any field.
  if (PinBlockRefusal refusal = EncodePinBlock({format, pin, pan, fill}, steps))
    return Refuse(DescribePinBlockRefusal(refusal));
  pin_field_.SetText(BytesToHex(steps.pin_field));
  pan_field_.SetText(BytesToHex(steps.pan_field));
  pin_block_.SetText(BytesToHex(steps.pin_block));
  note_.SetText(PanNote(format, pan));
  NoteDraw(fill);
  return Done();
}

PressOutcome PinPage::Decode() {
  // Decode takes the format from the block itself, not from the drop-down.
  const ReadSecret block = ReadSecretHex(pin_block_.Text(), "PIN block");
  if (!block.ok()) return Refuse(block.error);
  PinBlockSteps steps;
  const std::string pan = WithoutBlanks(pan_.Text());
  if (PinBlockRefusal refusal = DecodePinBlock(block.bytes, pan, steps))
    return Refuse(DescribePinBlockRefusal(refusal));
  // Shows the format found in the drop-down: a format 1 block selects "ISO 1".
  format_.SetText(kFormatTable[steps.format].item);
  pin_.SetText(steps.pin);
  ShowFields(steps, pan);
  return Done();
}

PressOutcome PinPage::Encrypt() {
  const int format = ChosenFormat();
  const ReadSecret key = ReadSecretHex(key_.Text(), "Key");
  if (!key.ok()) return Refuse(key.error);
  const std::string pin = WithoutBlanks(pin_.Text()), pan = WithoutBlanks(pan_.Text());
  std::string fill;
  if (std::string error = FillOrRandom(format, pin.size(), fill); !error.empty())
    return Refuse(error);
  PinBlockSteps steps;
  if (PinBlockRefusal refusal = EncryptPinBlock({format, pin, pan, fill}, key.bytes, steps))
    return Refuse(DescribePinBlockRefusal(refusal));
  // The chosen format names the key, since encrypt made the block in it.
  key_kind_.SetCaption(KeyKind(format, key.bytes.size()));
  pin_field_.SetText(BytesToHex(steps.pin_field));
  pan_field_.SetText(BytesToHex(steps.pan_field));
  pin_block_.SetText(BytesToHex(steps.pin_block));
  encrypted_.SetText(BytesToHex(steps.encrypted_pin_block));
  note_.SetText(PanNote(format, pan));
  NoteDraw(fill);
  return Done();
}

PressOutcome PinPage::Decrypt() {
  const ReadSecret key = ReadSecretHex(key_.Text(), "Key");
  if (!key.ok()) return Refuse(key.error);
  // Unlike the key and the clear block, the encrypted block is read as plain hex, not as a secret.
  const ReadBytes encrypted = ReadHex(encrypted_.Text(), "Encrypted PIN block");
  if (!encrypted.ok()) return Refuse(encrypted.error);
  PinBlockSteps steps;
  const std::string pan = WithoutBlanks(pan_.Text());
  if (PinBlockRefusal refusal = DecryptPinBlock(key.bytes, encrypted.bytes, pan, steps))
    return Refuse(DescribePinBlockRefusal(refusal));
  // The key's kind follows the format the decrypted block showed, which may differ from what the
  // drop-down held before the press.
  key_kind_.SetCaption(KeyKind(steps.format, key.bytes.size()));
  format_.SetText(kFormatTable[steps.format].item);
  pin_.SetText(steps.pin);
  pin_block_.SetText(BytesToHex(steps.pin_block));
  ShowFields(steps, pan);
  return Done();
}

// The PIN field and PAN field of a block read, and the note on its PAN.
void PinPage::ShowFields(const PinBlockSteps& steps, const std::string& pan) {
  pin_field_.SetText(BytesToHex(steps.pin_field));
  pan_field_.SetText(BytesToHex(steps.pan_field));
  note_.SetText(PanNote(steps.format, pan));
}

// The incoming block is read before a fill is drawn: the new block's random part has as many
// digits as the PIN found leaves.
PressOutcome PinPage::Translate() {
  // Only the new block's format comes from a list; the incoming block's format is found by
  // decrypting it.
  const int to_format = kToFormats.Selected(to_format_).format;
  const ReadSecret key = ReadSecretHex(key_.Text(), "Key");
  if (!key.ok()) return Refuse(key.error);
  const ReadBytes encrypted = ReadHex(encrypted_.Text(), "Encrypted PIN block");
  if (!encrypted.ok()) return Refuse(encrypted.error);
  const ReadSecret to_key = ReadSecretHex(to_key_.Text(), "New key");
  if (!to_key.ok()) return Refuse(to_key.error);
  const std::string pan = WithoutBlanks(pan_.Text()), to_pan = WithoutBlanks(to_pan_.Text());
  PinTranslationInput input{key.bytes, encrypted.bytes, pan, to_key.bytes, to_format, to_pan, ""};
  PinTranslation translation;
  std::string fill = WithoutBlanks(fill_.Text());
  // A fill is drawn only when none is typed and the new format has a random part even for the
  // shortest PIN; that part's length depends on the PIN's digits, so the incoming block is
  // decrypted first to count them.
  if (fill.empty() && PinBlockFillDigits(to_format, MinPinDigits) > 0) {
    if (PinTranslationRefusal refusal = ReadIncomingPinBlock(input, translation))
      return Refuse(DescribePinTranslationRefusal(refusal));
    if (std::string error = FillOrRandom(to_format, translation.pin_digits, fill); !error.empty())
      return Refuse(error);
  }
  // Empty when the new format takes no fill, or when the fill was typed as blanks alone.
  input.fill = fill;
  // The full translation reads the incoming block again, this time with the fill.
  if (PinTranslationRefusal refusal = TranslatePinBlock(input, translation))
    return Refuse(DescribePinTranslationRefusal(refusal));
  // The drop-down shows the incoming block's format, not the new one, to match the key typed
  // beside it.
  format_.SetText(kFormatTable[translation.format].item);
  key_kind_.SetCaption(KeyKind(translation.format, key.bytes.size()));
  to_key_kind_.SetCaption(KeyKind(to_format, to_key.bytes.size()));
  pin_block_.SetText(BytesToHex(translation.pin_block));
  to_pin_block_.SetText(BytesToHex(translation.to_pin_block));
  translated_.SetText(BytesToHex(translation.translated_pin_block));
  // The new PAN is noted apart when it is typed apart, or when only the new block reads the PAN.
  std::string new_pan_note;
  // With incoming format 1 and no new PAN typed, the PAN is checked only as the new block's; with
  // incoming format 0 it was already checked, so it is not noted twice.
  if (!to_pan.empty())
    new_pan_note = PanNote(to_format, to_pan, "new PAN");
  else if (!ReadsPan(translation.format))
    new_pan_note = PanNote(to_format, pan);
  // The incoming PAN's note first, then the new one's; empty notes drop out.
  note_.SetText(JoinNotes({PanNote(translation.format, pan), new_pan_note}));
  NoteDraw(fill);
  return Done();
}

// The page's entry: its description, how it is built over the controls, and its form.
const PageEntry kPinPage = {PinPageDescription, BuildPage<PinPage>, [] { return kPageForm; }};

}  // namespace tobri
