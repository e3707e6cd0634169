/*
 * Decodes ISO 8583 messages into MTI, bitmap, header and element text, encodes typed elements back
 * into a message, and computes or verifies the message's MAC. Every press first resolves the
 * layout through ChosenSpec: a built-in spec built once in the constructor, or a spec file read
 * again on each press. The message is then read in hex or text by ReadMessage. Mac and VerifyMac
 * share ComputeMac, which pulls out the MAC data and the MAC field's width, reads the key and runs
 * MacOver. A press that fails returns Refuse before writing its results.
 */
#include "app/payments/iso8583_page.h"

#include <string_view>

#include "app/choice_rows.h"
#include "app/payments/iso8583_page.form.h"
#include "app/workbench/byte_text.h"
#include "app/workbench/cipher_rows.h"
#include "app/workbench/lengths.h"
#include "ciphers/mac.h"
#include "iso8583/iso8583_spec_file.h"
#include "tools/constant_time.h"
#include "tools/hex.h"

namespace tobri {

namespace {

constexpr char kCommand[] = "iso8583";

// The page's controls in the layout.
constexpr char kSpec[] = "iso8583spec", kSpecFile[] = "iso8583specfile",
               kLengthHeader[] = "iso8583lengthheader", kFormat[] = "iso8583format",
               kMask[] = "iso8583mask", kMessage[] = "iso8583message", kHeader[] = "iso8583header",
               kMti[] = "iso8583mti", kFields[] = "iso8583fields", kDecoded[] = "iso8583decoded",
               kBitmap[] = "iso8583bitmap", kAlgorithm[] = "iso8583algorithm",
               kCipher[] = "iso8583cipher", kPadding[] = "iso8583padding", kKey[] = "iso8583key",
               kMac[] = "iso8583mac", kVerdict[] = "iso8583verdict", kMacData[] = "iso8583macdata",
               kMessageWithMac[] = "iso8583messagewithmac";
constexpr char kDecodeButton[] = "ButtonIso8583Decode", kEncodeButton[] = "ButtonIso8583Encode",
               kMacButton[] = "ButtonIso8583Mac", kVerifyButton[] = "ButtonIso8583VerifyMac";
constexpr char kMatch[] = "match", kNoMatch[] = "no match";

// The layout choice: a built-in layout by its index in kIso8583BuiltinNames, or the layout file.
constexpr int kFileSpec = -1;
// builtin is an index into builtins_, and so into kIso8583BuiltinNames, or kFileSpec for the file
// row; ChosenSpec casts it to size_t only after ruling out kFileSpec.
struct SpecItem {
  const char* item;
  const char* value;
  int builtin;
};
// Row order matters: ChosenSpec selects the file row by kSpecTable[5].item when a path is typed,
// so moving that row would make the combo show a built-in layout while the file is used.
constexpr SpecItem kSpecTable[] = {
    {"1987 ASCII, hex bitmap", "87ascii", 0},
    {"1987 ASCII, binary bitmap", "87ascii-binary", 1},
    {"1987 BCD", "87bcd", 2},
    {"1993 ASCII, hex bitmap", "93ascii", 3},
    {"1993 ASCII, binary bitmap", "93ascii-binary", 4},
    {"Spec file", "file", kFileSpec},
};
constexpr ChoiceRows<SpecItem> kSpecs{kSpecTable};

struct LengthHeaderItem {
  const char* item;
  const char* value;
  Iso8583LengthHeader header;
};
constexpr LengthHeaderItem kLengthHeaderTable[] = {
    {"none", "none", Iso8583LengthHeader::kNone},
    {"2 bytes binary", "binary2", Iso8583LengthHeader::kBinary2},
    {"4 ASCII digits", "ascii4", Iso8583LengthHeader::kAscii4},
};
constexpr ChoiceRows<LengthHeaderItem> kLengthHeaders{kLengthHeaderTable};

struct FormatItem {
  const char* item;
  const char* value;
  bool text;
};
constexpr FormatItem kFormatTable[] = {{"hex", "hex", false}, {"text", "text", true}};
constexpr ChoiceRows<FormatItem> kFormats{kFormatTable};

struct MaskItem {
  const char* item;
  const char* value;
  bool mask;
};
constexpr MaskItem kMaskTable[] = {{"yes", "yes", true}, {"no", "no", false}};
constexpr ChoiceRows<MaskItem> kMasks{kMaskTable};

// The retail MAC has its own fixed key and MAC sizes and ignores the cipher choice; CBC-MAC and
// CMAC run over the chosen block cipher.
enum class MacKind { kRetail, kCbcMac, kCmac };
struct AlgorithmItem {
  const char* item;
  const char* value;
  MacKind kind;
};
constexpr AlgorithmItem kAlgorithmTable[] = {
    {"retail MAC", "retail", MacKind::kRetail},
    {"CBC-MAC", "cbc-mac", MacKind::kCbcMac},
    {"CMAC", "cmac", MacKind::kCmac},
};
constexpr ChoiceRows<AlgorithmItem> kAlgorithms{kAlgorithmTable};

// Only the first kMacCipherRows rows of the shared block-cipher table are offered here.
constexpr ChoiceRows<CipherRow> kCiphers{std::span(kBlockCipherRows).first<kMacCipherRows>(),
                                         1};  // 3DES at first

struct PaddingItem {
  const char* item;
  const char* value;
  Padding padding;
};
// The padding reaches RetailMac and CbcMac only; MacOver never passes it to Cmac.
constexpr PaddingItem kPaddingTable[] = {
    {"method 1", "1", Padding::kZeros},
    {"method 2", "2", Padding::kIso9797Method2},
};
constexpr ChoiceRows<PaddingItem> kPaddings{kPaddingTable};

// A MAC of n bytes is guessed one time in 256^n: the fewest bytes a verdict may rest on.
constexpr size_t kMinVerifiedMacBytes = 4;

// For example, an 8-byte retail key gives "The key has " + CountBytes(8) + "; the retail MAC takes
// 16 (K then K')."
std::string WrongKeyLength(size_t bytes, const std::string& takes) {
  return "The key has " + CountBytes(bytes) + "; " + takes + ".";
}

// The MAC of `data` under the chosen algorithm; an error when the key or choices do not allow one.
std::string MacOver(MacKind kind, const CipherRow& chosen, Padding padding, const SecretBytes& key,
                    const std::vector<uint8_t>& data, std::vector<uint8_t>& mac) {
  // The empty key is caught first so it gets its own message rather than a length complaint.
  if (key.size() == 0) return "The key is empty; type the MAC key in hex.";
  // The retail branch returns before the cipher row is looked at, so a DES or AES choice has no
  // effect on it.
  if (kind == MacKind::kRetail) {
    if (key.size() != RetailMacKeyBytes)
      return WrongKeyLength(key.size(), "the retail MAC takes 16 (K then K')");
    mac.resize(RetailMacBytes);
    RetailMac(key.data(), padding, data.data(), data.size(), mac.data());
    return "";
  }
  // CMAC over single DES is refused before the key is prepared, whatever its length.
  if (kind == MacKind::kCmac && chosen.cipher == &DesCipher)
    return "CMAC is offered with AES and 3DES; choose one of them instead of DES.";
  CipherSchedule schedule;
  // prepare_key refuses a length the cipher does not take; the message then lists the lengths it
  // does take, through JoinLengths.
  if (!chosen.cipher->prepare_key(key.data(), key.size(), schedule))
    return WrongKeyLength(
        key.size(), std::string(chosen.item) + " takes " + JoinLengths(chosen.cipher->key_lengths));
  // The MAC is one whole cipher block; ComputeMac and VerifyMac decide later how many of its bytes
  // the message field holds.
  mac.resize(chosen.cipher->block_bytes);
  if (kind == MacKind::kCmac)
    Cmac(*chosen.cipher, schedule, data.data(), data.size(), mac.data());
  else
    CbcMac(*chosen.cipher, schedule, padding, data.data(), data.size(), mac.data());
  return "";
}

}  // namespace

Iso8583Page::Iso8583Page(const vcl::ControlSet& controls)
    : spec_(controls.Get<vcl::TComboBox>(kSpec)),
      spec_file_(controls.Get<vcl::TEdit>(kSpecFile)),
      length_header_(controls.Get<vcl::TComboBox>(kLengthHeader)),
      format_(controls.Get<vcl::TComboBox>(kFormat)),
      mask_(controls.Get<vcl::TComboBox>(kMask)),
      message_(controls.Get<vcl::TMemo>(kMessage)),
      header_(controls.Get<vcl::TEdit>(kHeader)),
      mti_(controls.Get<vcl::TEdit>(kMti)),
      fields_(controls.Get<vcl::TMemo>(kFields)),
      decoded_(controls.Get<vcl::TMemo>(kDecoded)),
      bitmap_(controls.Get<vcl::TEdit>(kBitmap)),
      algorithm_(controls.Get<vcl::TComboBox>(kAlgorithm)),
      cipher_(controls.Get<vcl::TComboBox>(kCipher)),
      padding_(controls.Get<vcl::TComboBox>(kPadding)),
      key_(controls.Get<vcl::TEdit>(kKey)),
      mac_(controls.Get<vcl::TEdit>(kMac)),
      verdict_(controls.Get<vcl::TEdit>(kVerdict)),
      mac_data_(controls.Get<vcl::TEdit>(kMacData)),
      message_with_mac_(controls.Get<vcl::TEdit>(kMessageWithMac)) {
  // The loop runs over builtins_, so kIso8583BuiltinNames needs at least as many entries, in the
  // order kSpecTable's builtin indexes assume.
  for (size_t i = 0; i < builtins_.size(); ++i)
    builtins_[i] = BuiltinIso8583Spec(kIso8583BuiltinNames[i].spec);
}

void Iso8583Page::Register(HandlerTable& handlers) {
  const std::vector<std::string> spec_inputs = {kSpec, kSpecFile, kLengthHeader, kFormat, kMask};
  // Decode and Encode list the layout, framing, format and mask controls among what they read,
  // beside their own inputs.
  auto with_specs = [&](std::vector<std::string> more) {
    more.insert(more.end(), spec_inputs.begin(), spec_inputs.end());
    return more;
  };
  handlers.Add(kDecodeButton,
               {.fields = {kDecoded, kMti, kBitmap, kHeader}, .reads = with_specs({kMessage})},
               [this] { return Decode(); });
  handlers.Add(
      kEncodeButton,
      {.fields = {kMessage, kBitmap, kDecoded}, .reads = with_specs({kMti, kFields, kHeader})},
      [this] { return Encode(); });
  handlers.Add(kMacButton, {{kMac, kMessageWithMac, kMacData}}, [this] { return Mac(); });
  handlers.Add(kVerifyButton, {{kVerdict, kMac, kMacData}}, [this] { return VerifyMac(); });
  // Choosing a built-in layout lets go of the layout file.
  handlers.Add(kSpec, [this] {
    if (kSpecs.Selected(spec_).builtin != kFileSpec) spec_file_.SetText("");
  });
}

PageDescription Iso8583PageDescription() {
  // The command name, summary and tab, then one action per button with the control that holds its
  // result, the typed inputs (the key marked kSecret), the choices, and the controls the command
  // can print.
  PageDescription page = {
      kCommand,
      "ISO 8583 messages: decoded, encoded, and their MAC computed or verified",
      "TabIso8583",
      {{"decode", {kDecodeButton}, kDecoded},
       {"encode", {kEncodeButton}, kMessage},
       {"mac", {kMacButton}, kMac},
       {"verify-mac", {kVerifyButton}, kVerdict}},
      {{"spec-file", kSpecFile, "a spec file (JSON) to use instead of a built-in spec"},
       {"message", kMessage, "the message, in the format --message-format names"},
       {"header", kHeader, "the spec's header: hex for a binary header, its characters for text"},
       {"mti", kMti, "the message type indicator, 4 digits"},
       {"fields", kFields, "the elements to encode: NNN VALUE a line, or a JSON object"},
       {"key", kKey, "the MAC key, in hex", kSecret}},
      {kSpecs.Choice("spec", "the message layout: a built-in spec, or file for --spec-file", kSpec),
       kFormats.Choice("message-format", "how the message is written", kFormat),
       kLengthHeaders.Choice("length-header", "the length framing before the message",
                             kLengthHeader),
       kMasks.Choice("mask", "whether the decoded text masks PAN and track data", kMask),
       kAlgorithms.Choice("algorithm", "the MAC algorithm", kAlgorithm),
       kCiphers.Choice("cipher", "the block cipher of CBC-MAC and CMAC", kCipher),
       kPaddings.Choice("padding", "ISO/IEC 9797-1 padding of the retail MAC and CBC-MAC",
                        kPadding)},
      {kSpecFile,
       kMessage,
       kHeader,
       kMti,
       kFields,
       {kBitmap, "bitmap"},
       {kDecoded, "decoded"},
       kKey,
       {kMac, "mac"},
       {kMacData, "mac-data"},
       {kMessageWithMac, "message-with-mac"},
       {kVerdict, "verdict"}}};
  return page;
}

// A typed path always wins: the combo is moved to the file row to match. An empty path falls back
// to the selected built-in, or fails when the file row is chosen with no path. The returned
// pointer is into builtins_ or file_spec_, so it holds only until the next call.
const Iso8583Spec* Iso8583Page::ChosenSpec(std::string& error) {
  const std::string path = spec_file_.Text();
  if (path.empty()) {
    const int builtin = kSpecs.Selected(spec_).builtin;
    if (builtin != kFileSpec) return &builtins_[static_cast<size_t>(builtin)];
    error = "The spec is a spec file, but none is named; type its path or choose a built-in spec.";
    return nullptr;
  }
  if (kSpecs.Selected(spec_).builtin != kFileSpec) spec_.SetText(kSpecTable[5].item);
  // The file is read again on every press, so an edit to it is seen without reselecting anything.
  Iso8583SpecReading reading = ReadIso8583SpecFile(path);
  if (!reading.spec) {
    error = reading.error;
    return nullptr;
  }
  // file_spec_ is replaced only on a successful read; a failed read leaves the previous file's
  // spec in place.
  file_spec_ = std::move(*reading.spec);
  return &file_spec_;
}

std::string Iso8583Page::ReadMessage(std::vector<uint8_t>& bytes) const {
  // Text messages go through ReadIso8583Text and hex through ReadHex labelled "Message"; each
  // returns "" on success and a message otherwise, and bytes is assigned in both cases.
  if (kFormats.Selected(format_).text) {
    Iso8583Bytes read = ReadIso8583Text(message_.Text());
    bytes = std::move(read.bytes);
    return read.refusal;
  }
  ReadBytes read = ReadHex(message_.Text(), "Message");
  bytes = std::move(read.bytes);
  return read.error;
}

namespace {

// The message written in the chosen format; an error when text cannot show it.
std::string WriteMessage(bool text, std::span<const uint8_t> message, std::string& written) {
  // Hex can show any bytes and never fails; text can refuse, and the caller then writes nothing.
  if (!text) {
    written = BytesToHex(message);
    return "";
  }
  Iso8583Text shown = WriteIso8583Text(message);
  written = std::move(shown.text);
  return shown.refusal;
}

}  // namespace

// The message is read whole before anything is shown; a fault shows no part of the decoding.
PressOutcome Iso8583Page::Decode() {
  std::string error;
  const Iso8583Spec* spec = ChosenSpec(error);
  if (!spec) return Refuse(error);
  std::vector<uint8_t> bytes;
  if (error = ReadMessage(bytes); !error.empty()) return Refuse(error);
  // The mask choice is passed to the decoder along with the length framing.
  const Iso8583Decoding decoding = DecodeIso8583(
      *spec, bytes, kLengthHeaders.Selected(length_header_).header, kMasks.Selected(mask_).mask);
  if (!decoding.ok()) return Refuse(decoding.refusal);
  decoded_.SetText(decoding.decoded);
  mti_.SetText(decoding.mti);
  bitmap_.SetText(decoding.bitmap);
  header_.SetText(decoding.header);
  return Done();
}

PressOutcome Iso8583Page::Encode() {
  std::string error;
  const Iso8583Spec* spec = ChosenSpec(error);
  if (!spec) return Refuse(error);
  // The elements are parsed before the encoder runs, so a bad line refuses the press before the
  // MTI or header are checked.
  const Iso8583FieldsReading fields = ParseIso8583Fields(fields_.Text());
  if (!fields.ok()) return Refuse(fields.refusal);
  const Iso8583Encoded encoded =
      EncodeIso8583(*spec, mti_.Text(), header_.Text(), fields.fields,
                    kLengthHeaders.Selected(length_header_).header, kMasks.Selected(mask_).mask);
  if (!encoded.ok()) return Refuse(encoded.refusal);
  std::string message;
  // The message is rendered before anything is set, so a text refusal also leaves the bitmap and
  // decoded text as they were.
  if (error = WriteMessage(kFormats.Selected(format_).text, encoded.message, message);
      !error.empty())
    return Refuse(error);
  message_.SetText(message);
  bitmap_.SetText(encoded.bitmap);
  decoded_.SetText(encoded.decoded);
  return Done();
}

std::string Iso8583Page::ComputeMac(const Iso8583Spec& spec, Iso8583MacInput& input,
                                    std::vector<uint8_t>& mac) {
  std::vector<uint8_t> bytes;
  // Order matters: the MAC data comes from the message under the spec and framing, and only then
  // is the key read and the MAC run over input.mac_data.
  if (std::string error = ReadMessage(bytes); !error.empty()) return error;
  input = Iso8583MacData(spec, bytes, kLengthHeaders.Selected(length_header_).header);
  if (!input.ok()) return input.refusal;
  const ReadSecret key = ReadSecretHex(key_.Text(), "Key");
  if (!key.ok()) return key.error;
  if (std::string error =
          MacOver(kAlgorithms.Selected(algorithm_).kind, kCiphers.Selected(cipher_),
                  kPaddings.Selected(padding_).padding, key.bytes, input.mac_data, mac);
      !error.empty())
    return error;
  // A MAC shorter than the field cannot fill it: a 16-byte field with 3DES CBC-MAC's 8-byte MAC is
  // refused here, while an 8-byte field takes it whole.
  if (mac.size() < input.mac_bytes)
    return "The MAC is " + CountBytes(mac.size()) + ", shorter than field " +
           std::to_string(input.field) + " (" + CountBytes(input.mac_bytes) + ").";
  return "";
}

PressOutcome Iso8583Page::Mac() {
  std::string error;
  const Iso8583Spec* spec = ChosenSpec(error);
  if (!spec) return Refuse(error);
  Iso8583MacInput input;
  std::vector<uint8_t> mac;
  if (error = ComputeMac(*spec, input, mac); !error.empty()) return Refuse(error);
  // The MAC shown is the one Iso8583PutMac returns, and the message shown is the one with the MAC
  // placed in it.
  const Iso8583WithMac with_mac =
      Iso8583PutMac(*spec, input, mac, kLengthHeaders.Selected(length_header_).header);
  if (!with_mac.ok()) return Refuse(with_mac.refusal);
  std::string message;
  if (error = WriteMessage(kFormats.Selected(format_).text, with_mac.message, message);
      !error.empty())
    return Refuse(error);
  mac_.SetText(BytesToHex(with_mac.mac));
  mac_data_.SetText(BytesToHex(input.mac_data));
  message_with_mac_.SetText(message);
  return Done();
}

// The MAC the message carries is compared in constant time with the leftmost bytes of the one the
// key gives; a mismatch keeps the MAC and its data showing beside the verdict.
PressOutcome Iso8583Page::VerifyMac() {
  std::string error;
  const Iso8583Spec* spec = ChosenSpec(error);
  if (!spec) return Refuse(error);
  Iso8583MacInput input;
  std::vector<uint8_t> mac;
  if (error = ComputeMac(*spec, input, mac); !error.empty()) return Refuse(error);
  // Refused before any output is written, so mac_ and mac_data_ keep their earlier text.
  if (!input.carries_mac)
    return Refuse("The message carries no MAC: field " + std::to_string(input.field) +
                  " is not in it.");
  if (input.mac_bytes < kMinVerifiedMacBytes)
    return Refuse("A MAC to verify needs at least " + std::to_string(kMinVerifiedMacBytes) +
                  " bytes; field " + std::to_string(input.field) + " holds " +
                  CountBytes(input.mac_bytes) + ".");
  // ComputeMac has already ensured mac is at least mac_bytes long, so this only trims: a 4-byte
  // field compared against an 8-byte 3DES MAC keeps its leftmost 4 bytes.
  mac.resize(input.mac_bytes);
  const std::string computed = BytesToHex(mac);
  mac_.SetText(computed);
  mac_data_.SetText(BytesToHex(input.mac_data));
  const bool match = ConstantTimeEqual(mac, input.carried);
  verdict_.SetText(match ? kMatch : kNoMatch);
  // A mismatch is a Note rather than a Refuse, so the verdict, computed MAC and MAC data written
  // above stay on the page.
  if (!match)
    return Note("The MAC does not match: the message carries " + BytesToHex(input.carried) +
                "; the key gives " + computed + ".");
  return Done();
}

// The page's entry: its description, a builder that constructs Iso8583Page over the form's
// controls, and the form layout kPageForm.
const PageEntry kIso8583Page = {Iso8583PageDescription, BuildPage<Iso8583Page>,
                                [] { return kPageForm; }};

}  // namespace tobri
