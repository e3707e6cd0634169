/*
 * Computes or verifies a CBC-MAC, retail MAC, CMAC or HMAC over the data memo, with a hex key and
 * the data in the chosen format. ComputeWholeMac does the shared work: it reads the key and the
 * data, picks the algorithm's routine and fills a full-length MAC, or returns an error text.
 * Compute and Verify then cut that MAC to the bytes shown. Verify also checks the typed MAC's
 * length before a constant-time comparison. EnableLists keeps the cipher, hash and padding lists
 * enabled only where the chosen algorithm uses them; it runs when the page is built and whenever
 * the algorithm changes.
 */
#include "app/workbench/mac_page.h"

#include "app/workbench/byte_text.h"
#include "app/workbench/cipher_rows.h"
#include "app/workbench/lengths.h"
#include "app/workbench/mac_page.form.h"
#include "ciphers/mac.h"
#include "hash/hmac.h"
#include "tools/constant_time.h"

namespace tobri {

namespace {

// The page's controls in the layout.
constexpr char kAlgorithm[] = "macalgorithm", kCipher[] = "maccipher", kHash[] = "machash",
               kPadding[] = "macpadding", kFormat[] = "macformat", kKey[] = "mackey",
               kLength[] = "maclength", kData[] = "macdata", kResult[] = "macresult",
               kExpected[] = "macexpected", kVerdict[] = "macverdict";
constexpr char kComputeButton[] = "ButtonMacCompute", kVerifyButton[] = "ButtonMacVerify";
constexpr char kMatch[] = "match", kNoMatch[] = "no match";

enum class MacKind { kCbcMac, kRetail, kCmac, kHmac };
struct AlgorithmItem {
  const char* item;
  const char* value;
  MacKind kind;
};
constexpr AlgorithmItem kAlgorithmTable[] = {
    {"CBC-MAC", "cbc-mac", MacKind::kCbcMac},
    {"retail MAC", "retail", MacKind::kRetail},
    {"CMAC", "cmac", MacKind::kCmac},
    {"HMAC", "hmac", MacKind::kHmac},
};
constexpr ChoiceRows<AlgorithmItem> kAlgorithms{kAlgorithmTable};

// Offers only the first kMacCipherRows rows of the block-cipher table, and starts at row 2.
constexpr ChoiceRows<CipherRow> kCiphers{std::span(kBlockCipherRows).first<kMacCipherRows>(),
                                         2};  // AES at first

struct HashItem {
  const char* item;
  const char* value;
  DigestAlgorithm algorithm;
};
constexpr HashItem kHashTable[] = {
    {"SHA-1", "sha1", DigestAlgorithm::kSha1},
    {"SHA-224", "sha224", DigestAlgorithm::kSha224},
    {"SHA-256", "sha256", DigestAlgorithm::kSha256},
    {"SHA-384", "sha384", DigestAlgorithm::kSha384},
    {"SHA-512", "sha512", DigestAlgorithm::kSha512},
};
constexpr ChoiceRows<HashItem> kHashes{kHashTable, 2};  // SHA-256 at first

// ISO/IEC 9797-1 padding methods 1 (zeros) and 2 (80, then zeros).
struct PaddingItem {
  const char* item;
  const char* value;
  Padding padding;
};
constexpr PaddingItem kPaddingTable[] = {
    {"method 1", "1", Padding::kZeros},
    {"method 2", "2", Padding::kIso9797Method2},
};
constexpr ChoiceRows<PaddingItem> kPaddings{kPaddingTable};

std::string WrongKeyLength(size_t bytes, const std::string& takes) {
  return "The key has " + CountBytes(bytes) + "; " + takes + ".";
}

// A block-cipher key checked against the cipher's lengths and prepared.
std::string PrepareKey(const CipherRow& chosen, const std::vector<uint8_t>& key,
                       CipherSchedule& schedule) {
  // The cipher's prepare_key rejects a length it does not take; the message then lists the chosen
  // cipher's own key lengths.
  if (!chosen.cipher->prepare_key(key.data(), key.size(), schedule))
    return WrongKeyLength(
        key.size(), std::string(chosen.item) + " takes " + JoinLengths(chosen.cipher->key_lengths));
  return "";
}

// A MAC of n bytes is guessed one time in 256^n: the fewest bytes a verdict of "match" may rest
// on, and why, for the one who typed fewer.
constexpr size_t kMinVerifiedMacBytes = 4;

std::string TooShortToVerify(size_t bytes) {
  // Indexed by the byte count. Verify calls this only for 1 to 3 bytes, so the empty entry at 0 is
  // never shown. For 2 bytes the message says one time in 65536.
  const std::string odds[] = {"", "256", "65536", "16777216"};
  return "A MAC to verify needs at least " + std::to_string(kMinVerifiedMacBytes) + " bytes; " +
         std::to_string(bytes) + (bytes == 1 ? " was" : " were") + " given: a forged MAC of " +
         CountBytes(bytes) + " would pass one time in " + odds[bytes] + ".";
}

}  // namespace

MacPage::MacPage(const vcl::ControlSet& controls)
    : algorithm_(controls.Get<vcl::TComboBox>(kAlgorithm)),
      cipher_(controls.Get<vcl::TComboBox>(kCipher)),
      hash_(controls.Get<vcl::TComboBox>(kHash)),
      padding_(controls.Get<vcl::TComboBox>(kPadding)),
      format_(controls.Get<vcl::TComboBox>(kFormat)),
      key_(controls.Get<vcl::TEdit>(kKey)),
      length_(controls.Get<vcl::TEdit>(kLength)),
      data_(controls.Get<vcl::TMemo>(kData)),
      result_(controls.Get<vcl::TEdit>(kResult)),
      expected_(controls.Get<vcl::TEdit>(kExpected)),
      verdict_(controls.Get<vcl::TEdit>(kVerdict)) {
  // Sets the lists to match the algorithm selected when the page is built.
  EnableLists();
}

void MacPage::Register(HandlerTable& handlers) {
  handlers.Add(kComputeButton, {{kResult, kVerdict}}, [this] { return Compute(); });
  handlers.Add(kVerifyButton, {{kResult, kVerdict}}, [this] { return Verify(); });
  // A change of algorithm writes no output; it only re-enables the lists.
  handlers.Add(kAlgorithm, [this] { EnableLists(); });
}

// The retail MAC is single DES by definition and HMAC pads nothing; only HMAC has a hash, and
// CMAC pads in its own way.
void MacPage::EnableLists() {
  const MacKind kind = kAlgorithms.Selected(algorithm_).kind;
  // CBC-MAC uses both a cipher and a padding; the retail MAC uses only a padding; CMAC uses only a
  // cipher; HMAC uses only a hash.
  cipher_.SetEnabled(kind == MacKind::kCbcMac || kind == MacKind::kCmac);
  hash_.SetEnabled(kind == MacKind::kHmac);
  padding_.SetEnabled(kind == MacKind::kCbcMac || kind == MacKind::kRetail);
}

PageDescription MacPageDescription() {
  PageDescription page = {
      "mac",
      "MACs: CBC-MAC, the retail MAC, CMAC and HMAC, computed or verified",
      "TabMac",
      {{"", {kComputeButton}, kResult}, {"verify", {kVerifyButton}, kVerdict}},
      {{"key", kKey, "the key, in hex", kSecret},
       {"length", kLength, "the MAC's bytes shown (the whole MAC when not given)"},
       {"data", kData, "the data, in the format --data-format names"},
       {"mac", kExpected, "the MAC to verify, in hex"}},
      {kAlgorithms.Choice("algorithm", "the MAC algorithm", kAlgorithm),
       kCiphers.Choice("cipher", "the block cipher of CBC-MAC and CMAC", kCipher),
       kHashes.Choice("hash", "the hash of HMAC", kHash),
       kPaddings.Choice("padding", "ISO/IEC 9797-1 padding of CBC-MAC and the retail MAC",
                        kPadding),
       kByteFormats.Choice("data-format", "what the data is written in", kFormat)},
      {kKey, kLength, kData, {kResult, "result"}, kExpected, {kVerdict, "verdict"}}};
  return page;
}

// Returns an empty string on success, with mac resized to the algorithm's full output. The key is
// read first and then the data, so a key error is reported before a data error.
std::string MacPage::ComputeWholeMac(std::vector<uint8_t>& mac) const {
  const ReadBytes key = ReadHex(key_.Text(), "Key");
  if (!key.ok()) return key.error;
  const ReadBytes data = ReadBytesAs(kByteFormats.Selected(format_).format, data_.Text(), "Data");
  if (!data.ok()) return data.error;
  const MacKind kind = kAlgorithms.Selected(algorithm_).kind;
  if (kind == MacKind::kHmac) {
    const DigestAlgorithm hash = kHashes.Selected(hash_).algorithm;
    // HMAC's length comes from the hash's digest size; the cipher and padding lists are not read.
    mac.resize(DescribeDigest(hash).digest_bytes);
    if (!ComputeHmac(hash, key.bytes.data(), key.bytes.size(), data.bytes.data(), data.bytes.size(),
                     mac.data()))
      return "The hash could not be computed.";
    return "";
  }
  const Padding padding = kPaddings.Selected(padding_).padding;
  if (kind == MacKind::kRetail) {
    // Single DES by definition, whatever the cipher list says.
    if (key.bytes.size() != RetailMacKeyBytes)
      return WrongKeyLength(key.bytes.size(), "the retail MAC takes 16 (K then K')");
    mac.resize(RetailMacBytes);
    RetailMac(key.bytes.data(), padding, data.bytes.data(), data.bytes.size(), mac.data());
    return "";
  }
  const CipherRow& chosen = kCiphers.Selected(cipher_);
  // CMAC with single DES is refused before the key is prepared.
  if (kind == MacKind::kCmac && chosen.cipher == &DesCipher)
    return "CMAC is offered with AES and 3DES; choose one of them instead of DES.";
  CipherSchedule schedule;
  if (std::string error = PrepareKey(chosen, key.bytes, schedule); !error.empty()) return error;
  // CBC-MAC and CMAC give one cipher block, for example 16 bytes with AES.
  mac.resize(chosen.cipher->block_bytes);
  if (kind == MacKind::kCmac)
    Cmac(*chosen.cipher, schedule, data.bytes.data(), data.bytes.size(), mac.data());
  else
    CbcMac(*chosen.cipher, schedule, padding, data.bytes.data(), data.bytes.size(), mac.data());
  return "";
}

PressOutcome MacPage::Compute() {
  std::vector<uint8_t> mac;
  std::string error = ComputeWholeMac(mac);
  ReadLength shown;
  if (error.empty()) {
    // An empty length edit means the whole MAC, and no more than the whole MAC can be asked for. A
    // 32-byte HMAC-SHA-256 with "16" shows its first 16 bytes.
    shown = ReadShownLength(length_.Text(), "Output bytes", mac.size(), mac.size());
    error = shown.error;
  }
  if (!error.empty()) return Refuse(error);
  // Shrinking keeps the leftmost bytes, the part that a shortened MAC carries.
  mac.resize(shown.count);
  result_.SetText(WriteBytesAs(ByteFormat::kHex, mac).text);
  return Done();
}

// A MAC cut short keeps its leftmost bytes; without a length given, the typed MAC's length says
// how many to compare.
PressOutcome MacPage::Verify() {
  std::vector<uint8_t> mac;
  std::string error = ComputeWholeMac(mac);
  // The typed MAC is read even after a compute error; its own error is taken only when none came
  // before it.
  const ReadBytes expected = ReadHex(expected_.Text(), "MAC to verify");
  ReadLength shown;
  if (error.empty()) error = expected.error;
  if (error.empty() && expected.bytes.empty())
    error = "The MAC to verify is empty; type the MAC to compare with.";
  if (error.empty() && expected.bytes.size() < kMinVerifiedMacBytes)
    error = TooShortToVerify(expected.bytes.size());
  // A typed MAC longer than the computed one could never match, so it is refused before the
  // comparison.
  if (error.empty() && expected.bytes.size() > mac.size())
    error = "The MAC to verify has " + CountBytes(expected.bytes.size()) + "; this MAC has " +
            CountBytes(mac.size()) + ".";
  if (error.empty()) {
    // Without a length, the typed MAC's size is used, so an 8-byte MAC typed against a 16-byte
    // CMAC compares the first 8 bytes.
    shown = ReadShownLength(length_.Text(), "Output bytes", expected.bytes.size(), mac.size());
    error = shown.error;
  }
  // A length that disagrees with the typed MAC is refused: "4" with 8 bytes typed would compare a
  // different number of bytes than the user typed.
  if (error.empty() && shown.count != expected.bytes.size())
    error = "The MAC to verify has " + CountBytes(expected.bytes.size()) +
            "; the output bytes say " + std::to_string(shown.count) + ".";
  if (!error.empty()) return Refuse(error);
  mac.resize(shown.count);
  const std::string computed = WriteBytesAs(ByteFormat::kHex, mac).text;
  // The computed MAC is shown whether or not it matches.
  result_.SetText(computed);
  // The two sides are equal in length here, and ConstantTimeEqual compares them.
  const bool match = ConstantTimeEqual(mac, expected.bytes);
  verdict_.SetText(match ? kMatch : kNoMatch);
  // A mismatch is a note, not a refusal, so the result and the verdict fields stay filled.
  if (!match)
    return Note("The MAC does not match: computed " + computed + ", typed " +
                WriteBytesAs(ByteFormat::kHex, expected.bytes).text + ".");
  return Done();
}

// Bundles the page's description, builder and form so the page can be listed with the others.
const PageEntry kMacPage = {MacPageDescription, BuildPage<MacPage>, [] { return kPageForm; }};

}  // namespace tobri
