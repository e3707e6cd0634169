#include "app/workbench/modes_page.h"

#include <span>
#include <vector>

#include "app/workbench/byte_text.h"
#include "app/workbench/lengths.h"
#include "ciphers/block_cipher.h"
#include "ciphers/modes.h"
#include "ciphers/padding.h"

namespace tobri {

namespace {

// The page's controls in the layout.
constexpr char kCipher[] = "modecipher", kMode[] = "modemode", kPadding[] = "modepadding",
               kKey[] = "modekey", kIv[] = "modeiv", kDataFormat[] = "modedataformat",
               kData[] = "modedata", kResultFormat[] = "moderesultformat", kResult[] = "moderesult",
               kVariant[] = "modevariant", kCounts[] = "modecounts",
               kEncryptButton[] = "ButtonModeEncrypt", kDecryptButton[] = "ButtonModeDecrypt";

// Each choice as the drop-down list shows it and as the command line names it.
struct CipherItem {
  const char* item;
  const char* value;
  const BlockCipher* cipher;
};
const CipherItem kCiphers[] = {
    {"DES", "des", &DesCipher},
    {"3DES", "3des", &TripleDesCipher},
    {"AES", "aes", &AesCipher},
    {"IDEA", "idea", &IdeaCipher},
    {"CAST-128", "cast128", &Cast128Cipher},
};

struct ModeItem {
  const char* item;
  const char* value;
  CipherMode mode;
};
const ModeItem kModes[] = {
    {"ECB", "ecb", CipherMode::kEcb}, {"CBC", "cbc", CipherMode::kCbc},
    {"CFB", "cfb", CipherMode::kCfb}, {"CFB-8", "cfb8", CipherMode::kCfb8},
    {"OFB", "ofb", CipherMode::kOfb}, {"CTR", "ctr", CipherMode::kCtr},
};

struct PaddingItem {
  const char* item;
  const char* value;
  Padding padding;
};
const PaddingItem kPaddings[] = {
    {"none", "none", Padding::kNone},
    {"PKCS#7", "pkcs7", Padding::kPkcs7},
    {"zeros", "zeros", Padding::kZeros},
    {"ISO 7816-4", "iso7816", Padding::kIso9797Method2},
};

// Built when asked for: descriptions are also read while other files' statics are initialised.
std::vector<PageChoice::Value> FormatValues() {
  return {{"hex", "hex"}, {"text", "text"}, {"base64", "Base64"}};
}

// The row whose drop-down item (or command-line value) is `text`; the first row when none is,
// which is what an empty list shows.
template <class Row>
const Row& RowNamed(std::span<const Row> rows, const std::string& text, bool by_value) {
  for (const Row& row : rows)
    if (text == (by_value ? row.value : row.item)) return row;
  return rows.front();
}

template <class Row>
std::vector<PageChoice::Value> ChoiceValues(std::span<const Row> rows) {
  std::vector<PageChoice::Value> values;
  for (const Row& row : rows) values.push_back({row.value, row.item});
  return values;
}

// Padding belongs to the modes that take whole blocks; the others take data of any length.
std::string PaddingClash(const ModeItem& mode, const PaddingItem& padding) {
  if (ModeTakesWholeBlocks(mode.mode) || padding.padding == Padding::kNone) return "";
  return std::string(mode.item) + " takes data of any length and no padding; padding " +
         padding.item + " is for ECB and CBC.";
}

std::string CheckChosenValues(const std::map<std::string, std::string>& chosen) {
  auto value_of = [&chosen](const char* option, const char* initial) {
    const auto found = chosen.find(option);
    return found == chosen.end() ? std::string(initial) : found->second;
  };
  return PaddingClash(RowNamed<ModeItem>(kModes, value_of("mode", "ecb"), true),
                      RowNamed<PaddingItem>(kPaddings, value_of("padding", "none"), true));
}

std::string HexOf(uint8_t byte) {
  return WriteBytesAs(ByteFormat::kHex, {byte}).text;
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
  handlers.Add(kEncryptButton, [this] { Crypt(kEncrypt); });
  handlers.Add(kDecryptButton, [this] { Crypt(kDecrypt); });
  handlers.Add(kMode, [this] { CheckChoices(); });
  handlers.Add(kPadding, [this] { CheckChoices(); });
  handlers.Add(kResultFormat, [this] { Redraw(); });
}

PageDescription ModesPageDescription() {
  PageDescription page = {
      "modes",
      "Encrypt or decrypt a whole message with DES, 3DES, AES, IDEA or CAST-128 in a mode "
      "of operation",
      "TabModes",
      {{"encrypt", {kEncryptButton}, kResult}, {"decrypt", {kDecryptButton}, kResult}},
      {{"key", kKey,
        "the key in hex; its length picks the variant (3DES two- or three-key, "
        "AES-128/192/256, CAST-128 5 to 16 bytes)"},
       {"iv", kIv, "the IV in hex, one block; empty means zeros; ECB takes none"},
       {"data", kData, "the data, in the format --data-format names"}},
      {{"cipher", ChoiceValues<CipherItem>(kCiphers), "the block cipher", kCipher},
       {"mode", ChoiceValues<ModeItem>(kModes), "the mode of operation", kMode},
       {"padding", ChoiceValues<PaddingItem>(kPaddings),
        "the padding, for ECB and CBC only (iso7816: one 80 byte, then zeros)", kPadding},
       {"data-format", FormatValues(), "what the data is written in", kDataFormat},
       {"result-format", FormatValues(), "what to write the result in", kResultFormat}},
      {kKey, kIv, kData, {kVariant, "variant"}, {kCounts, "byte-counts"}, {kResult, "result"}},
      {},
      CheckChosenValues};
  page.edits_clear_results = true;
  return page;
}

// A padding picked for a mode that takes none is said at once, before a press refuses it.
void ModesPage::CheckChoices() {
  const std::string clash = PaddingClash(RowNamed<ModeItem>(kModes, mode_.Text(), false),
                                         RowNamed<PaddingItem>(kPaddings, padding_.Text(), false));
  if (!clash.empty()) dialogs_.MessageDlg(clash, vcl::TMsgDlgType::mtInformation);
}

void ModesPage::Crypt(CipherDirection direction) {
  const CipherItem& cipher_item = RowNamed<CipherItem>(kCiphers, cipher_.Text(), false);
  const ModeItem& mode = RowNamed<ModeItem>(kModes, mode_.Text(), false);
  const PaddingItem& padding = RowNamed<PaddingItem>(kPaddings, padding_.Text(), false);
  const BlockCipher& cipher = *cipher_item.cipher;
  const size_t block = cipher.block_bytes;
  auto refuse = [this](const std::string& message) { Refuse(message); };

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
  ReadBytes data = ReadBytesAs(ByteFormatNamed(data_format_.Text()), data_.Text(), "Data");
  if (!data.ok()) return refuse(data.error);
  std::vector<uint8_t>& bytes = data.bytes;
  if (bytes.size() > kMaxModesDataBytes)
    return refuse("The data has " + CountBytes(bytes.size()) + "; at most " +
                  CountBytes(kMaxModesDataBytes) + " (1 MiB) are taken.");

  const size_t data_bytes = bytes.size();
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
  const WrittenText written = WriteBytesAs(ByteFormatNamed(result_format_.Text()), bytes);
  if (!written.ok())
    return refuse(bad_padding.empty() ? written.error : bad_padding + " " + written.error);
  result_.SetText(written.text);
  variant_.SetText(KeyVariant(cipher, key.bytes.size()));
  last_counts_ = "key " + std::to_string(key.bytes.size()) + ", " +
                 (!ModeTakesIv(mode.mode) ? std::string("IV none")
                  : iv.bytes.empty()      ? "IV " + std::to_string(block) + " (zeros)"
                                          : "IV " + std::to_string(iv.bytes.size())) +
                 ", data " + std::to_string(data_bytes) + ", result " +
                 std::to_string(bytes.size());
  counts_.SetText(last_counts_);
  last_result_ = std::move(bytes);
  // The decrypted blocks stay, padding and all; the message says what is wrong with it.
  if (!bad_padding.empty()) dialogs_.MessageDlg(bad_padding, vcl::TMsgDlgType::mtInformation);
}

// A refused press leaves no result of an earlier one, nor what produced it.
void ModesPage::Refuse(const std::string& message) {
  result_.SetText("");
  variant_.SetText("");
  counts_.SetText("");
  last_result_.clear();
  last_counts_.clear();
  dialogs_.MessageDlg(message, vcl::TMsgDlgType::mtInformation);
}

// The counts field tells whether the result on show is still the last one computed: an edit of
// the key, IV or data empties it with the result.
void ModesPage::Redraw() {
  if (last_counts_.empty() || counts_.Text() != last_counts_) return;
  const WrittenText written = WriteBytesAs(ByteFormatNamed(result_format_.Text()), last_result_);
  if (!written.ok()) {
    // The bytes are kept: choosing hex or Base64 again shows them.
    result_.SetText("");
    dialogs_.MessageDlg(written.error, vcl::TMsgDlgType::mtInformation);
    return;
  }
  result_.SetText(written.text);
}

const PageEntry kModesPage = {ModesPageDescription, BuildPage<ModesPage>};

}  // namespace tobri
