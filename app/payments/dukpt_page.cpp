#include "app/payments/dukpt_page.h"

#include <cstdio>
#include <span>

#include "app/choice_rows.h"
#include "app/payments/dukpt_page.form.h"
#include "app/workbench/byte_text.h"
#include "payments/dukpt_chain.h"
#include "payments/dukpt_crypt.h"
#include "payments/dukpt_ksn.h"
#include "payments/pin_block.h"
#include "tools/secret_bytes.h"

namespace tobri {

namespace {

// The page's controls in the layout.
constexpr char kBdk[] = "dukptbdk", kInitialKey[] = "dukptinitialkey",
               kInitialKeyKcv[] = "dukptinitialkeykcv", kKsn[] = "dukptksn",
               kKsnParts[] = "dukptksnparts", kUsage[] = "dukptusage", kType[] = "dukpttype",
               kDirection[] = "dukptdirection", kPinBlock[] = "dukptpinblock", kPan[] = "dukptpan",
               kEncryptedPinBlock[] = "dukptencpinblock", kData[] = "dukptdata", kIv[] = "dukptiv",
               kCounter[] = "dukptcounter", kMac[] = "dukptmac", kResult[] = "dukptresult";

// The chain of keys, top to bottom: each key's field and its check value's field.
struct ChainField {
  const char* key;
  const char* kcv;
  const char* name;  // in --json; the check value's is this with "-kcv"
};
constexpr ChainField kTransactionKey = {"dukpttranskey", "dukpttranskeykcv", "transaction-key"};
constexpr ChainField kTdesWorkingKeys[] = {
    {"dukptpinkey", "dukptpinkeykcv", "pin-key"},
    {"dukptmacreqkey", "dukptmacreqkeykcv", "mac-request-key"},
    {"dukptmacreskey", "dukptmacreskeykcv", "mac-response-key"},
    {"dukptdatareqkey", "dukptdatareqkeykcv", "data-request-key"},
    {"dukptdatareskey", "dukptdatareskeykcv", "data-response-key"},
};
constexpr ChainField kAesWorkingKey = {"dukptworkingkey", "dukptworkingkeykcv", "working-key"};

constexpr char kDeriveButton[] = "ButtonDukptDerive", kEncryptPinButton[] = "ButtonDukptEncryptPin",
               kDecryptPinButton[] = "ButtonDukptDecryptPin",
               kEncryptDataButton[] = "ButtonDukptEncryptData",
               kDecryptDataButton[] = "ButtonDukptDecryptData", kMacButton[] = "ButtonDukptMac",
               kCheckKsnButton[] = "ButtonDukptCheckKsn";

struct ButtonItem {
  const char* word;
  const char* button;
  const char* result;
};
constexpr ButtonItem kButtons[] = {
    {"derive", kDeriveButton, kTransactionKey.key},
    {"encrypt-pin", kEncryptPinButton, kEncryptedPinBlock},
    {"decrypt-pin", kDecryptPinButton, kPinBlock},
    {"encrypt-data", kEncryptDataButton, kResult},
    {"decrypt-data", kDecryptDataButton, kResult},
    {"mac", kMacButton, kMac},
    {"check-ksn", kCheckKsnButton, kCounter},
};

// What each key usage is for: the presses it fits.
enum class UsageKind { kPinKey, kMacKey, kDataKey, kKeyEncryptionKey };

// Each choice as the drop-down list shows it and as the command line names it.
struct UsageItem {
  const char* item;
  const char* value;
  DukptAesKeyUsage usage;
  UsageKind kind;
};
constexpr UsageItem kUsageTable[] = {
    {"PIN encryption", "pin", DukptAesKeyUsage::kPinEncryption, UsageKind::kPinKey},
    {"MAC generation", "mac-generate", DukptAesKeyUsage::kMacGeneration, UsageKind::kMacKey},
    {"MAC verification", "mac-verify", DukptAesKeyUsage::kMacVerification, UsageKind::kMacKey},
    {"MAC both ways", "mac-both", DukptAesKeyUsage::kMacBothWays, UsageKind::kMacKey},
    {"data encryption", "data-encrypt", DukptAesKeyUsage::kDataEncryption, UsageKind::kDataKey},
    {"data decryption", "data-decrypt", DukptAesKeyUsage::kDataDecryption, UsageKind::kDataKey},
    {"data both ways", "data-both", DukptAesKeyUsage::kDataBothWays, UsageKind::kDataKey},
    {"key encryption key", "kek", DukptAesKeyUsage::kKeyEncryptionKey,
     UsageKind::kKeyEncryptionKey},
};
constexpr ChoiceRows<UsageItem> kUsages{kUsageTable};

struct TypeItem {
  const char* item;
  const char* value;
  DukptAesKeyType type;
};
constexpr TypeItem kTypeTable[] = {
    {"TDES two-key", "tdes2", DukptAesKeyType::kTdes2},
    {"TDES three-key", "tdes3", DukptAesKeyType::kTdes3},
    {"AES-128", "aes128", DukptAesKeyType::kAes128},
    {"AES-192", "aes192", DukptAesKeyType::kAes192},
    {"AES-256", "aes256", DukptAesKeyType::kAes256},
};
constexpr ChoiceRows<TypeItem> kTypes{kTypeTable, 2};  // AES-128 at first

// TDES data and MACs: the device's request keys or the host's response keys.
struct DirectionItem {
  const char* item;
  const char* value;
  DukptMessage message;
};
constexpr DirectionItem kDirectionTable[] = {
    {"request", "request", DukptMessage::kRequest},
    {"response", "response", DukptMessage::kResponse},
};
constexpr ChoiceRows<DirectionItem> kDirections{kDirectionTable};

std::string Hex(std::span<const uint8_t> bytes) {
  return WriteBytesAs(ByteFormat::kHex, std::vector<uint8_t>(bytes.begin(), bytes.end())).text;
}

std::string HexNumber(uint64_t value, int digits) {
  char text[24];
  std::snprintf(text, sizeof text, "%0*llX", digits, static_cast<unsigned long long>(value));
  return text;
}

// The counter as the scheme writes it: 21 bits in 6 hex digits (TDES), 32 bits in 8 (AES).
std::string CounterHex(const DukptKsn& ksn) {
  return HexNumber(ksn.counter, ksn.scheme == DukptScheme::kAes ? 8 : 6);
}

// The KSN's parts as the page shows them, for a KSN read as either scheme's.
std::string KsnParts(const DukptKsn& ksn) {
  const std::string counter =
      ", counter " + CounterHex(ksn) + " (" +
      (ksn.HasUpdateKeyCounter() ? "the update-key counter" : std::to_string(ksn.counter)) + ")";
  if (ksn.scheme == DukptScheme::kAes)
    return "KSN: BDK ID " + HexNumber(ksn.aes.bdk_id, 8) + ", derivation ID " +
           HexNumber(ksn.aes.derivation_id, 8) + counter;
  return "KSN: key set ID " + HexNumber(ksn.tdes.key_set_id, 10) + ", device ID " +
         HexNumber(ksn.tdes.trsm_id, 5) + counter;
}

// Whether a text holds anything but blanks: a BDK typed, even one that does not read.
bool IsGiven(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") != std::string::npos;
}

// A key or PIN block field read into a buffer that wipes itself; the reader's copy is wiped.
std::string ReadSecretField(const std::string& text, const char* what, SecretBytes& bytes) {
  ReadBytes read = ReadHex(text, what);
  bytes = SecretBytes(read.bytes);
  WipeBytes(read.bytes.data(), read.bytes.size());
  return read.error;
}

// AES DUKPT: the working key's usage must be one the press is for; derive takes any.
std::string UsageRefusal(DukptPage::Press press, const UsageItem& usage) {
  using Press = DukptPage::Press;
  const bool pin = press == Press::kEncryptPin || press == Press::kDecryptPin;
  const bool data = press == Press::kEncryptData || press == Press::kDecryptData;
  const UsageKind needed = pin    ? UsageKind::kPinKey
                           : data ? UsageKind::kDataKey
                                  : UsageKind::kMacKey;
  if (press == Press::kDerive || usage.kind == needed) return "";
  return std::string("AES DUKPT ") +
         (pin    ? "enciphers PIN blocks under a PIN encryption key"
          : data ? "enciphers data under a data key (data encryption, data decryption or data "
                   "both ways)"
                 : "computes MACs under a MAC key (MAC generation, MAC verification or MAC both "
                   "ways)") +
         "; the key usage chosen is " + usage.item + ".";
}

// Counter FFFFFFFF is no transaction's: it gives the update key, under the kek usage alone.
std::string UpdateKeyCounterRefusal(const DukptKsn& ksn, const UsageItem& usage) {
  if (!ksn.HasUpdateKeyCounter() || usage.kind == UsageKind::kKeyEncryptionKey) return "";
  return std::string(
             "The KSN's counter is FFFFFFFF, the update-key counter: only key usage kek (key "
             "encryption key) takes it, and gives the update key; the key usage chosen is ") +
         usage.item + ".";
}

std::string PinBlockLength(const char* what, size_t given, size_t needed) {
  const char* key = needed == AesPinBlockBytes ? "an AES PIN key (format 4)" : "a TDES PIN key";
  return std::string(what) + " is " + CountBytes(given) + "; " + key + " takes " +
         CountBytes(needed) + ".";
}

}  // namespace

// Everything a press reads, read before anything is checked: hex that does not read is the first
// refusal, whatever else is wrong.
struct DukptPage::Typed {
  bool bdk_given = false;
  SecretBytes bdk;
  SecretBytes initial_key;
  std::vector<uint8_t> ksn;
  SecretBytes pin_block;  // clear (encrypt) or enciphered (decrypt)
  std::vector<uint8_t> data;
  std::vector<uint8_t> iv;
};

// What one press found; a step the press did not take stays empty.
struct DukptPage::Found {
  DukptKsn ksn;
  bool chain_found = false;
  DukptKeyChain chain;
  std::string pin_block;  // the PIN press's result, enciphered or clear
  std::string result;
  std::string mac;
  std::string counter;
};

DukptPage::DukptPage(const vcl::ControlSet& controls, vcl::TDialogs& dialogs)
    : controls_(controls), dialogs_(dialogs) {}

void DukptPage::Register(HandlerTable& handlers) {
  handlers.Add(kDeriveButton, [this] { Derive(); });
  handlers.Add(kEncryptPinButton, [this] { CryptPin(Press::kEncryptPin); });
  handlers.Add(kDecryptPinButton, [this] { CryptPin(Press::kDecryptPin); });
  handlers.Add(kEncryptDataButton, [this] { CryptData(Press::kEncryptData); });
  handlers.Add(kDecryptDataButton, [this] { CryptData(Press::kDecryptData); });
  handlers.Add(kMacButton, [this] { Mac(); });
  handlers.Add(kCheckKsnButton, [this] { CheckKsn(); });
  // Any edit empties the page's written fields (EditsClearResults), the KSN's parts with them;
  // they are shown again at once, from the KSN as it now reads.
  for (const char* input : {kBdk, kInitialKey, kKsn, kPinBlock, kPan, kEncryptedPinBlock, kData,
                            kIv, kUsage, kType, kDirection})
    handlers.AddEdit(input, [this] { ShowKsnParts(); });
  for (const char* input : {kBdk, kKsn})
    handlers.AddEdit(input, [this] { ForgetDerivedInitialKey(); });
  // A copied command derives the initial key again from the BDK it names.
  handlers.AddLastPress(DukptPageDescription().command, [this] {
    PressRecord last_press;
    if (!derived_initial_key_.empty()) last_press.derived[kInitialKey] = derived_initial_key_;
    return last_press;
  });
}

std::string DukptPage::Text(const char* name) const {
  return controls_.Get<vcl::TControl>(name).Text();
}

void DukptPage::Write(const char* name, const std::string& text) {
  controls_.Get<vcl::TControl>(name).SetText(text);
}

// The initial key a BDK gave belongs to that BDK and the KSN's device: either edited, it goes
// with the other results and the next press derives it again. An initial key typed stays.
void DukptPage::ForgetDerivedInitialKey() {
  if (!derived_initial_key_.empty() && Text(kInitialKey) == derived_initial_key_)
    Write(kInitialKey, "");
  derived_initial_key_.clear();
}

void DukptPage::ShowKsnParts() {
  const ReadBytes read = ReadHex(Text(kKsn), "KSN");
  DukptKsn ksn;
  Write(kKsnParts, read.ok() && ReadDukptKsn(read.bytes, ksn).ok() ? KsnParts(ksn) : "");
}

PageDescription DukptPageDescription() {
  PageDescription page{"dukpt",
                       "DUKPT: the keys of a transaction from the BDK or the initial key and the "
                       "KSN (10 bytes TDES, 12 bytes AES), PIN blocks, data and MACs under them",
                       "TabDukpt",
                       {},
                       {{"bdk", kBdk, "the base derivation key, in hex (or give --initial-key)"},
                        {"initial-key", kInitialKey,
                         "the device's initial key (IPEK), in hex; written from --bdk when that "
                         "is given"},
                        {"ksn", kKsn, "the key serial number: 10 bytes TDES, 12 bytes AES"},
                        {"pin-block", kPinBlock,
                         "the clear PIN block: 8 bytes TDES; AES: the 16-byte format 4 PIN field"},
                        {"pan", kPan, "AES PIN blocks only: the PAN of the format 4 PAN field"},
                        {"encrypted-pin-block", kEncryptedPinBlock, "the encrypted PIN block"},
                        {"data", kData,
                         "the data, whole blocks (8 bytes TDES, 16 AES); a MAC "
                         "takes any length"},
                        {"iv", kIv, "the IV of the data's CBC (empty: zeros)"}},
                       {},
                       {}};
  for (const ButtonItem& b : kButtons) page.actions.push_back({b.word, {b.button}, b.result});
  for (PageField& field : page.fields)
    for (const char* secret : {kBdk, kInitialKey, kPinBlock})
      if (field.control == secret) field.secret = kSecret;
  page.choices = {
      kUsages.Choice(
          "key-usage",
          "AES only: the working key's usage (kek with KSN counter FFFFFFFF: the update key)",
          kUsage),
      kTypes.Choice("key-type", "AES only: the working key's type (no stronger than the BDK)",
                    kType),
      kDirections.Choice("direction",
                         "the data or MAC key: the device's request or the host's response",
                         kDirection)};
  page.shown = {kBdk,
                kInitialKey,
                {kInitialKeyKcv, "initial-key-kcv"},
                kKsn,
                kPinBlock,
                kPan,
                kEncryptedPinBlock,
                kData,
                kIv,
                {kKsnParts, "ksn-parts"}};
  auto show = [&page](const ChainField& f) {
    page.shown.push_back({f.key, f.name});
    page.shown.push_back({f.kcv, std::string(f.name) + "-kcv"});
  };
  show(kTransactionKey);
  for (const ChainField& f : kTdesWorkingKeys) show(f);
  show(kAesWorkingKey);
  page.shown.insert(page.shown.end(), {{kCounter, "counter"}, {kMac, "mac"}, {kResult, "result"}});
  return page;
}

std::string DukptPage::ReadTyped(Press press, Typed& typed) const {
  if (press != Press::kCheckKsn) {
    typed.bdk_given = IsGiven(Text(kBdk));
    if (std::string error = ReadSecretField(Text(kBdk), "BDK", typed.bdk); !error.empty())
      return error;
    if (std::string error = ReadSecretField(Text(kInitialKey), "Initial key", typed.initial_key);
        !error.empty())
      return error;
  }
  const ReadBytes ksn = ReadHex(Text(kKsn), "KSN");
  if (!ksn.ok()) return ksn.error;
  typed.ksn = ksn.bytes;
  if (press == Press::kEncryptPin)
    return ReadSecretField(Text(kPinBlock), "PIN block", typed.pin_block);
  if (press == Press::kDecryptPin)
    return ReadSecretField(Text(kEncryptedPinBlock), "Encrypted PIN block", typed.pin_block);
  if (press == Press::kDerive || press == Press::kCheckKsn) return "";
  const ReadBytes data = ReadHex(Text(kData), "Data");
  if (!data.ok()) return data.error;
  typed.data = data.bytes;
  if (press == Press::kMac) return "";
  const ReadBytes iv = ReadHex(Text(kIv), "IV");
  typed.iv = iv.bytes;
  return iv.error;
}

// The inputs, the KSN's scheme, then the chain of its transaction from the BDK or the initial key.
std::string DukptPage::FindChain(Press press, Typed& typed, Found& found) const {
  if (std::string error = ReadTyped(press, typed); !error.empty()) return error;
  if (const DukptCheck check = ReadDukptKsn(typed.ksn, found.ksn); !check.ok())
    return DescribeDukptCheck(check);
  if (!typed.bdk_given && typed.initial_key.empty())
    return "Type the BDK, or the initial key (IPEK) the device was loaded with.";
  const UsageItem& usage = kUsages.Selected(controls_.Get<vcl::TControl>(kUsage));
  if (found.ksn.scheme == DukptScheme::kAes) {
    if (std::string error = UsageRefusal(press, usage); !error.empty()) return error;
    if (std::string error = UpdateKeyCounterRefusal(found.ksn, usage); !error.empty()) return error;
  }
  const DukptKeySource source = {typed.bdk_given, typed.bdk_given ? typed.bdk : typed.initial_key,
                                 usage.usage,
                                 kTypes.Selected(controls_.Get<vcl::TControl>(kType)).type};
  if (const DukptCheck check = DeriveDukptKeys(found.ksn, source, found.chain); !check.ok())
    return DescribeDukptCheck(check);
  // Both given: the initial key must be the one the BDK gives this KSN's device (as a previous
  // press wrote it), or the two disagree about which key the page should use.
  if (typed.bdk_given && !typed.initial_key.empty() &&
      !(typed.initial_key == found.chain.initial_key.bytes))
    return "Both a BDK and an initial key are given, and this BDK gives the KSN's device another "
           "initial key; clear the initial key to derive it from the BDK, or clear the BDK to "
           "start from the initial key.";
  found.chain_found = true;
  return "";
}

// A format 4 PIN block is enciphered with the PAN field of the PAN typed.
std::string DukptPage::PanField(std::vector<uint8_t>& field) const {
  const std::string pan = Text(kPan);
  if (!IsGiven(pan))
    return "An AES PIN block (format 4) is enciphered with its PAN field; type the PAN.";
  return DescribePinBlockRefusal(MakePanField(4, pan, field));
}

void DukptPage::Derive() {
  Typed typed;
  Found found;
  if (std::string error = FindChain(Press::kDerive, typed, found); !error.empty())
    return Refuse(Press::kDerive, error);
  Show(Press::kDerive, found);
}

void DukptPage::CryptPin(Press press) {
  const bool encrypt = press == Press::kEncryptPin;
  Typed typed;
  Found found;
  if (std::string error = FindChain(press, typed, found); !error.empty())
    return Refuse(press, error);
  const size_t needed = DukptPinBlockBytes(found.chain);
  if (typed.pin_block.size() != needed)
    return Refuse(press, PinBlockLength(encrypt ? "The PIN block" : "The encrypted PIN block",
                                        typed.pin_block.size(), needed));
  std::vector<uint8_t> pan_field;
  if (needed == AesPinBlockBytes)
    if (std::string error = PanField(pan_field); !error.empty()) return Refuse(press, error);
  DukptCryptPinBlock(found.chain, encrypt ? kEncrypt : kDecrypt, pan_field, typed.pin_block);
  found.pin_block = Hex(typed.pin_block);
  Show(press, found);
}

void DukptPage::CryptData(Press press) {
  Typed typed;
  Found found;
  if (std::string error = FindChain(press, typed, found); !error.empty())
    return Refuse(press, error);
  const DukptMessage message =
      kDirections.Selected(controls_.Get<vcl::TControl>(kDirection)).message;
  const DukptCheck check =
      DukptCryptData(found.chain, message, press == Press::kEncryptData ? kEncrypt : kDecrypt,
                     typed.iv, typed.data);
  if (!check.ok()) return Refuse(press, DescribeDukptCheck(check));
  found.result = Hex(typed.data);
  Show(press, found);
}

void DukptPage::Mac() {
  Typed typed;
  Found found;
  if (std::string error = FindChain(Press::kMac, typed, found); !error.empty())
    return Refuse(Press::kMac, error);
  const DukptMessage message =
      kDirections.Selected(controls_.Get<vcl::TControl>(kDirection)).message;
  found.mac = Hex(DukptMac(found.chain, message, typed.data));
  Show(Press::kMac, found);
}

// The counter as a device would use it; no key is read.
void DukptPage::CheckKsn() {
  Typed typed;
  Found found;
  if (std::string error = ReadTyped(Press::kCheckKsn, typed); !error.empty())
    return Refuse(Press::kCheckKsn, error);
  if (const DukptCheck check = ReadDukptKsn(typed.ksn, found.ksn); !check.ok())
    return Refuse(Press::kCheckKsn, DescribeDukptCheck(check));
  if (found.ksn.HasUpdateKeyCounter())
    return Refuse(Press::kCheckKsn,
                  "The KSN's counter is FFFFFFFF, the update-key counter, which no transaction "
                  "uses; derive with key usage kek (key encryption key) gives the update key from "
                  "it.");
  if (const DukptCheck check = CheckDukptKsn(found.ksn); !check.ok())
    return Refuse(Press::kCheckKsn, DescribeDukptCheck(check));
  found.counter = CounterHex(found.ksn);
  Show(Press::kCheckKsn, found);
}

void DukptPage::Refuse(Press press, const std::string& message) {
  Show(press, Found{});
  dialogs_.MessageDlg(message, vcl::TMsgDlgType::mtInformation);
}

void DukptPage::Show(Press press, const Found& found) {
  const DukptKeyChain* chain = found.chain_found ? &found.chain : nullptr;
  auto show = [this](const ChainField& field, const DukptKey* key) {
    Write(field.key, key != nullptr ? Hex(key->bytes) : "");
    Write(field.kcv, key != nullptr ? Hex(DukptKeyCheckValue(*key)) : "");
  };
  // The initial key is a result when the BDK gives it; otherwise it is what the user typed.
  derived_initial_key_.clear();
  if (IsGiven(Text(kBdk))) {
    if (chain != nullptr) derived_initial_key_ = Hex(chain->initial_key.bytes);
    Write(kInitialKey, derived_initial_key_);
  }
  Write(kInitialKeyKcv, chain != nullptr ? Hex(DukptKeyCheckValue(chain->initial_key)) : "");
  show(kTransactionKey, chain != nullptr ? &chain->transaction_key : nullptr);
  const bool tdes = chain != nullptr && chain->scheme == DukptScheme::kTdes;
  for (size_t i = 0; i < std::size(kTdesWorkingKeys); ++i)
    show(kTdesWorkingKeys[i], tdes ? &chain->working_keys[i] : nullptr);
  show(kAesWorkingKey, chain != nullptr && !tdes ? &chain->working_keys.front() : nullptr);
  Write(kKsnParts, found.ksn.scheme != DukptScheme::kAny ? KsnParts(found.ksn) : "");
  Write(kCounter, found.counter);
  Write(kMac, found.mac);
  Write(kResult, found.result);
  if (press == Press::kEncryptPin) Write(kEncryptedPinBlock, found.pin_block);
  if (press == Press::kDecryptPin) Write(kPinBlock, found.pin_block);
}

const PageEntry kDukptPage = {DukptPageDescription, BuildPage<DukptPage>, [] { return kPageForm; }};

}  // namespace tobri
