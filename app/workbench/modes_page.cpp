#include "app/workbench/modes_page.h"

#include <span>
#include <vector>

#include "app/workbench/byte_text.h"
#include "app/workbench/cipher_rows.h"
#include "app/workbench/lengths.h"
#include "app/workbench/modes_page.form.h"
#include "ciphers/block_cipher.h"
#include "ciphers/modes.h"
#include "ciphers/padding.h"
#include "tools/hex.h"

namespace tobri {

namespace {

// The page's controls in the layout.
constexpr char kCipher[] = "modecipher", kMode[] = "modemode", kPadding[] = "modepadding",
               kKey[] = "modekey", kIv[] = "modeiv", kDataFormat[] = "modedataformat",
               kData[] = "modedata", kResultFormat[] = "moderesultformat", kResult[] = "moderesult",
               kVariant[] = "modevariant", kCounts[] = "modecounts",
               kEncryptButton[] = "ButtonModeEncrypt", kDecryptButton[] = "ButtonModeDecrypt";

// Each choice as the drop-down list shows it and as the command line names it.
constexpr ChoiceRows<CipherRow> kCiphers{kBlockCipherRows, 2};  // AES at first

struct ModeItem {
  const char* item;
  const char* value;
  CipherMode mode;
};
constexpr ModeItem kModeTable[] = {
    {"ECB", "ecb", CipherMode::kEcb}, {"CBC", "cbc", CipherMode::kCbc},
    {"CFB", "cfb", CipherMode::kCfb}, {"CFB-8", "cfb8", CipherMode::kCfb8},
    {"OFB", "ofb", CipherMode::kOfb}, {"CTR", "ctr", CipherMode::kCtr},
};
constexpr ChoiceRows<ModeItem> kModes{kModeTable};

struct PaddingItem {
  const char* item;
  const char* value;
  Padding padding;
};
constexpr PaddingItem kPaddingTable[] = {
    {"none", "none", Padding::kNone},
    {"PKCS#7", "pkcs7", Padding::kPkcs7},
    {"zeros", "zeros", Padding::kZeros},
    {"ISO 7816-4", "iso7816", Padding::kIso9797Method2},
};
constexpr ChoiceRows<PaddingItem> kPaddings{kPaddingTable};

// Padding belongs to the modes that take whole blocks; the others take data of any length.
std::string PaddingClash(const ModeItem& mode, const PaddingItem& padding) {
  if (ModeTakesWholeBlocks(mode.mode) || padding.padding == Padding::kNone) return "";
  return std::string(mode.item) + " takes data of any length and no padding; padding " +
         padding.item + " is for ECB and CBC.";
}

// An option left out keeps the initial row, which WithValue gives for "".
std::string CheckChosenValues(const std::map<std::string, std::string>& chosen) {
  auto value_of = [&chosen](const char* option) {
    const auto found = chosen.find(option);
    return found == chosen.end() ? std::string() : found->second;
  };
  return PaddingClash(kModes.WithValue(value_of("mode")), kPaddings.WithValue(value_of("padding")));
}

// "key 16, IV 8 (zeros), data 13": the bytes of each input that reads; one that does not (hex
// being typed) is left out until it does.
std::string InputCounts(const ReadBytes& key, const ModeItem& mode, const ReadBytes& iv,
                        size_t block, const ReadBytes& data) {
  std::vector<std::string> parts;
  if (key.ok()) parts.push_back("key " + std::to_string(key.bytes.size()));
  if (!ModeTakesIv(mode.mode))
    parts.push_back("IV none");
  else if (iv.ok())
    parts.push_back(iv.bytes.empty() ? "IV " + std::to_string(block) + " (zeros)"
                                     : "IV " + std::to_string(iv.bytes.size()));
  if (data.ok()) parts.push_back("data " + std::to_string(data.bytes.size()));
  std::string counts;
  for (const std::string& part : parts) counts += (counts.empty() ? "" : ", ") + part;
  return counts;
}

std::string HexOf(uint8_t byte) {
  return BytesToHex(&byte, 1);
}

// What is wrong with the padding at the end of the decrypted bytes, in a sentence; positions are
// counted from 1.
std::string BadPaddingMessage(const PaddingItem& padding, const UnpadResult& found,
                              const std::vector<uint8_t>& plain) {
  const size_t size = plain.size();
  const std::string start = std::string("The padding is not valid ") + padding.item + ": ";
  const std::string at =
      "byte " + std::to_string(found.position + 1) + " of " + std::to_string(size);
  switch (found.status) {
    case UnpadStatus::kOk:
      break;
    case UnpadStatus::kNotWholeBlocks:
      return start + "the data is not a whole number of blocks.";
    case UnpadStatus::kBadLastByte:
      return start + "the last byte is " + HexOf(found.value) + ".";
    case UnpadStatus::kBadPadByte:
      return start + "the last byte is " + HexOf(plain.back()) + ", so the last " +
             std::to_string(plain.back()) + " bytes should all be " + HexOf(plain.back()) +
             ", but " + at + " is " + HexOf(found.value) + ".";
    case UnpadStatus::kNoMarker:
      return start + "the last block has only zero bytes, no 80 before them.";
    case UnpadStatus::kBadMarker:
      return start + "the last byte that is not zero is " + HexOf(found.value) + " (" + at +
             "), not 80.";
  }
  return "";
}

}  // namespace

ModesPage::ModesPage(const vcl::ControlSet& controls, vcl::TDialogs& dialogs)
    : cipher_(controls.Get<vcl::TComboBox>(kCipher)),
      mode_(controls.Get<vcl::TComboBox>(kMode)),
      padding_(controls.Get<vcl::TComboBox>(kPadding)),
      key_(controls.Get<vcl::TEdit>(kKey)),
      iv_(controls.Get<vcl::TEdit>(kIv)),
      data_format_(controls.Get<vcl::TComboBox>(kDataFormat)),
      data_(controls.Get<vcl::TMemo>(kData)),
      result_format_(controls.Get<vcl::TComboBox>(kResultFormat)),
      result_(controls.Get<vcl::TMemo>(kResult)),
      variant_(controls.Get<vcl::TEdit>(kVariant)),
      counts_(controls.Get<vcl::TEdit>(kCounts)),
      dialogs_(dialogs) {}

void ModesPage::Register(HandlerTable& handlers) {
  handlers.Add(kEncryptButton, {{kResult, kVariant, kCounts}}, [this] { return Crypt(kEncrypt); });
  handlers.Add(kDecryptButton, {{kResult, kVariant, kCounts}}, [this] { return Crypt(kDecrypt); });
  handlers.Add(kMode, [this] { CheckChoices(); });
  handlers.Add(kPadding, [this] { CheckChoices(); });
  handlers.Add(kResultFormat, [this] { Redraw(); });
  for (const char* input : {kCipher, kMode, kPadding, kKey, kIv, kDataFormat, kData})
    handlers.AddEdit(input, [this] { ShowInputs(); });
}

PageDescription ModesPageDescription() {
  PageChoice result_format =
      kByteFormats.Choice("result-format", "what to write the result in", kResultFormat);
  result_format.redraws = true;  // the result on show is written again, not emptied
  PageDescription page = {
      "modes",
      "Encrypt or decrypt a whole message with DES, 3DES, AES, IDEA or CAST-128 in a mode "
      "of operation",
      "TabModes",
      {{"encrypt", {kEncryptButton}, kResult}, {"decrypt", {kDecryptButton}, kResult}},
      {{"key", kKey,
        "the key in hex; its length picks the variant (3DES two- or three-key, "
        "AES-128/192/256, CAST-128 5 to 16 bytes)",
        kSecret},
       {"iv", kIv, "the IV in hex, one block; empty means zeros; ECB takes none"},
       {"data", kData, "the data, in the format --data-format names"}},
      {kCiphers.Choice("cipher", "the block cipher", kCipher),
       kModes.Choice("mode", "the mode of operation", kMode),
       kPaddings.Choice("padding",
                        "the padding, for ECB and CBC only (iso7816: one 80 byte, then zeros)",
                        kPadding),
       kByteFormats.Choice("data-format", "what the data is written in", kDataFormat),
       result_format},
      {kKey, kIv, kData, {kVariant, "variant"}, {kCounts, "byte-counts"}, {kResult, "result"}},
      {},
      CheckChosenValues};
  return page;
}

// A padding picked for a mode that takes none is said at once, before a press refuses it.
void ModesPage::CheckChoices() {
  const std::string clash = PaddingClash(kModes.Selected(mode_), kPaddings.Selected(padding_));
  if (!clash.empty()) dialogs_.MessageDlg(clash, vcl::TMsgDlgType::mtInformation);
}

PressOutcome ModesPage::Crypt(CipherDirection direction) {
  const CipherRow& cipher_item = kCiphers.Selected(cipher_);
  const ModeItem& mode = kModes.Selected(mode_);
  const PaddingItem& padding = kPaddings.Selected(padding_);
  const BlockCipher& cipher = *cipher_item.cipher;
  const size_t block = cipher.block_bytes;
  auto refuse = [this](const std::string& message) { return Refuse(message); };

  if (const std::string clash = PaddingClash(mode, padding); !clash.empty()) return refuse(clash);
  const ReadBytes key = ReadHex(key_.Text(), "Key");
  if (!key.ok()) return refuse(key.error);
  if (!AcceptsKeyLength(cipher, key.bytes.size()))
    return refuse("The key has " + CountBytes(key.bytes.size()) + "; " + cipher_item.item +
                  " takes " + JoinLengths(cipher.key_lengths) + ".");
  const ReadBytes iv = ReadHex(iv_.Text(), "IV");
  if (!iv.ok()) return refuse(iv.error);
  if (!ModeTakesIv(mode.mode) && !iv.bytes.empty())
    return refuse("ECB takes no IV; the IV has " + CountBytes(iv.bytes.size()) +
                  ". Clear the IV or choose another mode.");
  if (!iv.bytes.empty() && iv.bytes.size() != block)
    return refuse("The IV has " + CountBytes(iv.bytes.size()) + "; " + cipher_item.item +
                  " takes one block of " + CountBytes(block) + ", or none for zeros.");
  ReadBytes data = ReadBytesAs(kByteFormats.Selected(data_format_).format, data_.Text(), "Data");
  if (!data.ok()) return refuse(data.error);
  std::vector<uint8_t>& bytes = data.bytes;
  if (bytes.size() > kMaxModesDataBytes)
    return refuse("The data has " + CountBytes(bytes.size()) + "; at most " +
                  CountBytes(kMaxModesDataBytes) + " (1 MiB) are taken.");

  const std::string input_counts = InputCounts(key, mode, iv, block, data);
  const bool whole_blocks = ModeTakesWholeBlocks(mode.mode);
  const std::string blocks_text = "whole " + std::to_string(block) + "-byte blocks";
  if (direction == kEncrypt && whole_blocks) {
    if (padding.padding == Padding::kNone && bytes.size() % block != 0)
      return refuse(std::string(mode.item) + " without padding needs " + blocks_text +
                    "; the data has " + CountBytes(bytes.size()) + ".");
    const size_t length = bytes.size();
    bytes.resize(length + PaddingLength(padding.padding, length, block));
    WritePadding(padding.padding, bytes.data(), length, block);
  }
  if (direction == kDecrypt && whole_blocks) {
    if (bytes.size() % block != 0)
      return refuse("Decrypting " + std::string(mode.item) + " needs " + blocks_text +
                    "; the data has " + CountBytes(bytes.size()) + ".");
    const bool checked =
        padding.padding == Padding::kPkcs7 || padding.padding == Padding::kIso9797Method2;
    if (checked && bytes.empty())
      return refuse("Decrypting with padding " + std::string(padding.item) +
                    " needs at least one block; the data is empty.");
  }

  CipherSchedule schedule;
  cipher.prepare_key(key.bytes.data(), key.bytes.size(), schedule);
  std::vector<uint8_t> zeros(block, 0);
  CryptWithMode(cipher, schedule, mode.mode, direction,
                iv.bytes.empty() ? zeros.data() : iv.bytes.data(), bytes.data(), bytes.size());

  // Padding that does not check out is left on, so that the result shows what is wrong.
  std::string bad_padding;
  if (direction == kDecrypt && whole_blocks) {
    const UnpadResult found = RemovePadding(padding.padding, bytes.data(), bytes.size(), block);
    if (found.status == UnpadStatus::kOk)
      bytes.resize(found.length);
    else
      bad_padding = BadPaddingMessage(padding, found, bytes);
  }
  const WrittenText written = WriteBytesAs(kByteFormats.Selected(result_format_).format, bytes);
  if (!written.ok())
    return refuse(bad_padding.empty() ? written.error : bad_padding + " " + written.error);
  result_.SetText(written.text);
  variant_.SetText(KeyVariant(cipher, key.bytes.size()));
  last_counts_ = input_counts + ", result " + std::to_string(bytes.size());
  counts_.SetText(last_counts_);
  last_result_ = std::move(bytes);
  // The decrypted blocks stay, padding and all; the message says what is wrong with it.
  return Note(bad_padding);
}

// As the user types or chooses: the variant the key selects, when the cipher takes its length,
// and the bytes of each input. The edit has emptied the result; nothing is left to redraw.
void ModesPage::ShowInputs() {
  last_result_.clear();
  last_counts_.clear();
  const BlockCipher& cipher = *kCiphers.Selected(cipher_).cipher;
  const ReadBytes key = ReadHex(key_.Text(), "Key");
  const bool takes_key = key.ok() && AcceptsKeyLength(cipher, key.bytes.size());
  variant_.SetText(takes_key ? KeyVariant(cipher, key.bytes.size()) : "");
  const ReadBytes data =
      ReadBytesAs(kByteFormats.Selected(data_format_).format, data_.Text(), "Data");
  counts_.SetText(InputCounts(key, kModes.Selected(mode_), ReadHex(iv_.Text(), "IV"),
                              cipher.block_bytes, data));
}

// A refused press leaves no result of an earlier one, nor what produced it: the form empties
// the fields, the page forgets the result it could redraw.
PressOutcome ModesPage::Refuse(const std::string& message) {
  last_result_.clear();
  last_counts_.clear();
  return tobri::Refuse(message);
}

// The counts field tells whether the result on show is still the last one computed: an edit of
// the key, IV or data empties it with the result.
void ModesPage::Redraw() {
  if (last_counts_.empty() || counts_.Text() != last_counts_) return;
  const WrittenText written =
      WriteBytesAs(kByteFormats.Selected(result_format_).format, last_result_);
  if (!written.ok()) {
    // The bytes are kept: choosing hex or Base64 again shows them.
    result_.SetText("");
    dialogs_.MessageDlg(written.error, vcl::TMsgDlgType::mtInformation);
    return;
  }
  result_.SetText(written.text);
}

const PageEntry kModesPage = {ModesPageDescription, BuildPage<ModesPage>, [] { return kPageForm; }};

}  // namespace tobri
