#include "app/payments/key_block_page.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/choice_rows.h"
#include "app/payments/key_block_page.form.h"
#include "app/workbench/byte_text.h"
#include "payments/key_block.h"
#include "payments/key_block_header.h"
#include "payments/key_block_rules.h"
#include "payments/key_block_tables.h"
#include "tools/random.h"
#include "tools/secret_bytes.h"

namespace tobri {

namespace {

constexpr char kCommand[] = "keyblock";
// The page's controls in the layout.
constexpr char kKbpk[] = "kbkbpk", kBlock[] = "kbblock", kHeader[] = "kbheader",
               kObfuscate[] = "kbobfuscate", kKey[] = "kbkey", kCheckValue[] = "kbkcv",
               kKbpkCheckValue[] = "kbkbpkkcv", kLength[] = "kblength",
               kOptionalBlocks[] = "kboptional", kOptionalNames[] = "kboptionalnames",
               kNote[] = "kbnote", kPadding[] = "kbpadding";
constexpr char kCheckValueMethod[] = "LabelKbKcvMethod",
               kKbpkCheckValueMethod[] = "LabelKbKbpkKcvMethod";
constexpr char kUnwrapButton[] = "ButtonKbUnwrap", kWrapButton[] = "ButtonKbWrap",
               kReadHeaderButton[] = "ButtonKbReadHeader";
// Version, key usage, algorithm, mode of use, key version and exportability, top to bottom.
constexpr const char* kHeaderFields[] = {"kbversion", "kbusage",      "kbalgorithm",
                                         "kbmode",    "kbkeyversion", "kbexport"};
constexpr const char* kHeaderMeanings[] = {"LabelKbVersionIs",    "LabelKbUsageIs",
                                           "LabelKbAlgorithmIs",  "LabelKbModeIs",
                                           "LabelKbKeyVersionIs", "LabelKbExportIs"};
constexpr const char* kHeaderNames[] = {"version",     "key-usage",   "algorithm",
                                        "mode-of-use", "key-version", "exportability"};
// Most HSMs pad a key to its own length; X9.143 asks for the algorithm's longest, so that the
// block does not tell how long the key is.
struct ObfuscateItem {
  const char* item;
  const char* value;
  bool pad_to_longest;
};
constexpr ObfuscateItem kObfuscateTable[] = {
    {"no", "no", false},
    {"yes (pad to the longest key)", "yes", true},
};
constexpr ChoiceRows<ObfuscateItem> kObfuscations{kObfuscateTable};

// Blanks and line breaks around a pasted block or header; those inside stay and are refused.
std::string_view TrimBlanks(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string NameOrUnnamed(std::string_view name) {
  return name.empty() ? "not a value the standards name" : std::string(name);
}

// Numeric key usages, algorithms and modes of use are the proprietary ones, left to the parties.
std::string CodeMeaning(std::string_view name, std::string_view code) {
  const bool numeric = !code.empty() && code.find_first_not_of("0123456789") == code.npos;
  return name.empty() && numeric ? "proprietary (numeric)" : NameOrUnnamed(name);
}

// "00" means no version; a lower-case c makes the key a component, numbered by the second
// character; otherwise the two characters are the key's version.
std::string KeyVersionMeaning(const std::string& version) {
  if (version == "00") return "no key version";
  if (version.size() == 2 && version[0] == 'c') return std::string("component ") + version[1];
  return "key version " + version;
}

// The engine's refusal as the page says it; a KBPK of the wrong length says which it has and
// which the version takes.
std::string RefusalOf(const KeyBlockProblem& problem, char version, size_t kbpk_bytes) {
  if (problem.fault == KeyBlockFault::kWrongKbpkLength)
    return "The KBPK has " + CountBytes(kbpk_bytes) + "; version " + version +
           (version == 'D' ? " (AES) takes 16, 24 or 32." : " (TDES) takes 16 or 24.");
  return "Key block refused: " + DescribeKeyBlockProblem(problem) + ".";
}

// The KBPK as typed, or why it cannot be one.
ReadSecret ReadKbpk(const std::string& text) {
  ReadSecret kbpk = ReadSecretHex(text, "KBPK");
  if (kbpk.ok() && kbpk.bytes.empty())
    kbpk.error = "The KBPK is empty; type the key block protection key in hex.";
  return kbpk;
}

}  // namespace

KeyBlockPage::KeyBlockPage(const vcl::ControlSet& controls)
    : kbpk_(controls.Get<vcl::TEdit>(kKbpk)),
      block_(controls.Get<vcl::TMemo>(kBlock)),
      header_(controls.Get<vcl::TEdit>(kHeader)),
      obfuscate_(controls.Get<vcl::TComboBox>(kObfuscate)),
      key_(controls.Get<vcl::TEdit>(kKey)),
      padding_(controls.Get<vcl::TEdit>(kPadding)),
      kcv_(controls.Get<vcl::TEdit>(kCheckValue)),
      kcv_method_(controls.Get<vcl::TLabel>(kCheckValueMethod)),
      kbpk_kcv_(controls.Get<vcl::TEdit>(kKbpkCheckValue)),
      kbpk_kcv_method_(controls.Get<vcl::TLabel>(kKbpkCheckValueMethod)),
      length_(controls.Get<vcl::TEdit>(kLength)),
      rows_{{
          {controls.Get<vcl::TEdit>(kHeaderFields[0]),
           controls.Get<vcl::TLabel>(kHeaderMeanings[0])},
          {controls.Get<vcl::TEdit>(kHeaderFields[1]),
           controls.Get<vcl::TLabel>(kHeaderMeanings[1])},
          {controls.Get<vcl::TEdit>(kHeaderFields[2]),
           controls.Get<vcl::TLabel>(kHeaderMeanings[2])},
          {controls.Get<vcl::TEdit>(kHeaderFields[3]),
           controls.Get<vcl::TLabel>(kHeaderMeanings[3])},
          {controls.Get<vcl::TEdit>(kHeaderFields[4]),
           controls.Get<vcl::TLabel>(kHeaderMeanings[4])},
          {controls.Get<vcl::TEdit>(kHeaderFields[5]),
           controls.Get<vcl::TLabel>(kHeaderMeanings[5])},
      }},
      optional_blocks_(controls.Get<vcl::TMemo>(kOptionalBlocks)),
      optional_names_(controls.Get<vcl::TMemo>(kOptionalNames)),
      note_(controls.Get<vcl::TMemo>(kNote)) {}

void KeyBlockPage::Register(HandlerTable& handlers) {
  // Every press empties what the others showed of a header; unwrap and wrap write the check values
  // too, and the key or the block. Read header leaves the key typed for a wrap alone.
  auto writes = [](std::vector<std::string> fields) {
    fields.insert(fields.end(), {kLength, kOptionalBlocks, kOptionalNames, kNote, kCheckValueMethod,
                                 kKbpkCheckValueMethod});
    fields.insert(fields.end(), std::begin(kHeaderFields), std::end(kHeaderFields));
    fields.insert(fields.end(), std::begin(kHeaderMeanings), std::end(kHeaderMeanings));
    return PressWrites{fields};
  };
  handlers.Add(kUnwrapButton, writes({kKey, kCheckValue, kKbpkCheckValue}),
               [this] { return Unwrap(); });
  handlers.Add(kWrapButton, writes({kBlock, kCheckValue, kKbpkCheckValue}),
               [this] { return Wrap(); });
  handlers.Add(kReadHeaderButton, writes({kCheckValue, kKbpkCheckValue}),
               [this] { return ReadHeader(); });
  // Each header field's meaning stands beside it: an edit that empties the fields empties them.
  for (const std::string& input : InputControls(KeyBlockPageDescription()))
    handlers.AddEdit(input, [this] {
      for (HeaderRow& row : rows_) row.meaning.SetCaption("");
      kcv_method_.SetCaption("");
      kbpk_kcv_method_.SetCaption("");
      last_press_ = {};
    });
  handlers.AddLastPress(kCommand, [this] { return last_press_; });
}

PageDescription KeyBlockPageDescription() {
  std::vector<PageShown> shown = {kKbpk,
                                  kBlock,
                                  kHeader,
                                  kKey,
                                  kPadding,
                                  {kCheckValue, "kcv"},
                                  {kKbpkCheckValue, "kbpk-kcv"},
                                  {kLength, "length"}};
  for (size_t i = 0; i < std::size(kHeaderFields); ++i)
    shown.push_back({kHeaderFields[i], kHeaderNames[i]});
  shown.push_back({kOptionalBlocks, "optional-blocks"});
  shown.push_back({kOptionalNames, "optional-block-names"});
  shown.push_back({kNote, "note"});
  PageDescription page = {
      kCommand,
      "Key blocks (TR-31, X9.143, ISO 20038), versions A to D: unwrap, wrap and read a header",
      "TabKeyBlock",
      {{"unwrap", {kUnwrapButton}, kKey},
       {"wrap", {kWrapButton}, kBlock},
       {"read-header", {kReadHeaderButton}, kHeaderFields[0]}},
      {{"kbpk", kKbpk, "the key block protection key, in hex", kSecret},
       {"block", kBlock,
        "the key block to unwrap or whose header to read; blanks and line breaks around it are "
        "dropped"},
       {"header", kHeader,
        "the header to wrap behind, optional blocks included (its length digits are filled in)"},
       {"key", kKey, "the key to wrap, in hex", kSecret},
       {"padding", kPadding,
        "the padding behind the key to wrap, in hex, as many bytes as the key takes in the block; "
        "empty: drawn at random"}},
      {kObfuscations.Choice(
          "obfuscate",
          "wrap pads the key to its algorithm's longest length, hiding its own (X9.143)",
          kObfuscate)},
      shown};
  return page;
}

void KeyBlockPage::ShowHeader(const KeyBlockHeader& header) {
  const std::string version(1, header.version), algorithm(1, header.algorithm),
      mode(1, header.mode_of_use), exportability(1, header.exportability);
  const std::string values[kHeaderRows] = {version, header.key_usage,   algorithm,
                                           mode,    header.key_version, exportability};
  const std::string meanings[kHeaderRows] = {
      NameOrUnnamed(KeyBlockVersionName(header.version)),
      CodeMeaning(KeyUsageName(header.key_usage), header.key_usage),
      CodeMeaning(KeyAlgorithmName(header.algorithm), algorithm),
      CodeMeaning(ModeOfUseName(header.mode_of_use), mode),
      KeyVersionMeaning(header.key_version),
      NameOrUnnamed(ExportabilityName(header.exportability))};
  for (size_t i = 0; i < kHeaderRows; ++i) {
    rows_[i].field.SetText(values[i]);
    rows_[i].meaning.SetCaption(meanings[i]);
  }
  length_.SetText(std::to_string(header.length));
  std::string lines, names;
  for (const OptionalBlock& optional : header.optional_blocks) {
    const std::string_view name = OptionalBlockName(optional.id);
    lines += (lines.empty() ? "" : "\n") + optional.id + " " + optional.data;
    names += (names.empty() ? "" : "\n") + optional.id + "  " +
             (name.empty() ? "not a block the standards name" : std::string(name));
  }
  optional_blocks_.SetText(lines);
  optional_names_.SetText(names);
}

// The key's check value by the header's algorithm and the KBPK's by the version's cipher, each
// with the method beside it.
void KeyBlockPage::ShowCheckValues(char version, char algorithm, std::span<const uint8_t> key,
                                   std::span<const uint8_t> kbpk) {
  const std::vector<uint8_t> key_check = KeyBlockCheckValue(algorithm, key);
  kcv_.SetText(WriteBytesAs(ByteFormat::kHex, key_check).text);
  kcv_method_.SetCaption(key_check.empty() ? "" : std::string(KeyBlockCheckValueMethod(algorithm)));
  const char kbpk_algorithm = KbpkAlgorithm(version);
  kbpk_kcv_.SetText(WriteBytesAs(ByteFormat::kHex, KeyBlockCheckValue(kbpk_algorithm, kbpk)).text);
  kbpk_kcv_method_.SetCaption(std::string(KeyBlockCheckValueMethod(kbpk_algorithm)));
}

// Nothing of the block is shown until its MAC has been checked: the engine returns no key and no
// header for a block that does not authenticate.
PressOutcome KeyBlockPage::Unwrap() {
  last_press_ = {};
  const ReadSecret kbpk = ReadKbpk(kbpk_.Text());
  if (!kbpk.ok()) return Refuse(kbpk.error);
  const std::string typed = block_.Text();
  const std::string_view block = TrimBlanks(typed);
  if (block.empty())
    return Refuse("The key block is empty; paste the block to unwrap, header first.");
  const UnwrappedKeyBlock unwrapped = UnwrapKeyBlock(block, kbpk.bytes);
  if (unwrapped.problem.fault != KeyBlockFault::kNone)
    return Refuse(RefusalOf(unwrapped.problem, block[0], kbpk.bytes.size()));
  const KeyBlockHeader& header = unwrapped.header;
  key_.SetText(WriteBytesAs(ByteFormat::kHex, unwrapped.key).text);
  ShowCheckValues(header.version, header.algorithm, unwrapped.key, kbpk.bytes);
  ShowHeader(header);
  // An authentic block is read whatever its header says; what no HSM would have wrapped is noted.
  std::vector<std::string> objections = HeaderCodeObjections(header);
  for (std::string& objection : KeyObjections(header, unwrapped.key.size(), kbpk.bytes.size()))
    objections.push_back(std::move(objection));
  note_.SetText(AsSentences(objections));
  return Done();
}

// The header alone, without the KBPK: nothing of the block is authenticated, so what the header
// says is shown as it stands, with what does not fit it in the note.
PressOutcome KeyBlockPage::ReadHeader() {
  last_press_ = {};
  const std::string typed = block_.Text();
  const std::string_view block = TrimBlanks(typed);
  if (block.empty())
    return Refuse("The key block is empty; paste the block whose header to read, header first.");
  const ParsedKeyBlockHeader parsed = ParseKeyBlockHeader(block);
  if (parsed.problem.fault != KeyBlockFault::kNone)
    return Refuse("Key block refused: " + DescribeKeyBlockProblem(parsed.problem) + ".");
  const KeyBlockHeader& header = parsed.header;
  ShowHeader(header);
  std::vector<std::string> objections = HeaderCodeObjections(header);
  if (header.length != block.size())
    objections.push_back("the length field says " + std::to_string(header.length) +
                         " characters, but the block has " + std::to_string(block.size()));
  note_.SetText(AsSentences(objections));
  return Done();
}

PressOutcome KeyBlockPage::Wrap() {
  last_press_ = {};
  const ReadSecret kbpk = ReadKbpk(kbpk_.Text());
  if (!kbpk.ok()) return Refuse(kbpk.error);
  const std::string typed = header_.Text();
  const std::string_view header = TrimBlanks(typed);
  if (header.empty()) return Refuse("The header is empty; type one such as D0000P0AE00E0000.");
  const ReadSecret key = ReadSecretHex(key_.Text(), "Key");
  if (!key.ok()) return Refuse(key.error);
  if (key.bytes.empty()) return Refuse("The key is empty; type the key to wrap in hex.");
  // The version and algorithm stand at fixed places; a header too short for them is refused by
  // the engine before it wants any padding.
  const bool obfuscate = kObfuscations.Selected(obfuscate_).pad_to_longest;
  const size_t algorithm_at = 7;
  const bool versioned = header.size() > algorithm_at && KeyBlockMacBytes(header[0]) != 0;
  const size_t padding_bytes =
      versioned ? KeyBlockPaddingBytes(header[0], header[algorithm_at], key.bytes.size(), obfuscate)
                : 0;
  // The padding typed (to give a block again, or a published one), else drawn at random.
  ReadSecret padding = ReadSecretHex(padding_.Text(), "Padding");
  const bool draw = padding.ok() && padding.bytes.empty();
  std::string refusal = padding.error;
  if (!draw && refusal.empty() && versioned && padding.bytes.size() != padding_bytes)
    refusal = "The padding has " + CountBytes(padding.bytes.size()) + "; this key takes " +
              std::to_string(padding_bytes) + " in a version " + header[0] + " block" +
              (obfuscate ? " with its length obfuscated" : "") +
              ". Leave the padding empty to draw it at random.";
  if (draw) {
    padding.bytes.resize(padding_bytes);
    if (!FillRandom(padding.bytes))
      refusal = "The system's random source failed; nothing was wrapped.";
  }
  const WrappedKeyBlock wrapped =
      refusal.empty() ? WrapKeyBlock(header, key.bytes, kbpk.bytes, padding.bytes, obfuscate)
                      : WrappedKeyBlock{};
  const std::string drawn = draw ? WriteBytesAs(ByteFormat::kHex, padding.bytes).text : "";
  if (!refusal.empty()) return Refuse(refusal);
  if (wrapped.problem.fault != KeyBlockFault::kNone)
    return Refuse(RefusalOf(wrapped.problem, header[0], kbpk.bytes.size()));
  // What the engine wraps, an HSM may still refuse: codes no standard defines, a key of a length
  // its algorithm does not take, or one stronger than the KBPK.
  const KeyBlockHeader h = ParseKeyBlockHeader(wrapped.block).header;
  std::vector<std::string> objections = HeaderCodeObjections(h);
  for (std::string& objection : KeyObjections(h, key.bytes.size(), kbpk.bytes.size()))
    objections.push_back(std::move(objection));
  if (!objections.empty()) return Refuse("Key block refused: " + objections.front() + ".");
  block_.SetText(wrapped.block);
  ShowCheckValues(h.version, h.algorithm, key.bytes, kbpk.bytes);
  // A copied command line gives the padding drawn, and so the same block.
  if (!drawn.empty()) last_press_.drawn[kPadding] = drawn;
  return Done();
}

const PageEntry kKeyBlockPage = {KeyBlockPageDescription, BuildPage<KeyBlockPage>,
                                 [] { return kPageForm; }};

}  // namespace tobri
