#include "app/payments/dukpt_page.h"

#include <cstdio>

#include "app/choice_rows.h"
#include "app/payments/dukpt_page.form.h"
#include "app/workbench/byte_text.h"
#include "ciphers/block_cipher.h"
#include "ciphers/key_check.h"
#include "payments/dukpt_aes.h"
#include "payments/dukpt_check.h"
#include "payments/dukpt_ksn.h"
#include "payments/dukpt_tdes.h"
#include "payments/pin_block.h"
#include "tools/constant_time.h"
#include "tools/secret_bytes.h"

namespace tobri {

namespace {

using Bytes = std::vector<uint8_t>;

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

struct ButtonItem {
  const char* word;
  const char* button;
  const char* result;
};
constexpr ButtonItem kButtons[] = {
    {"derive", "ButtonDukptDerive", kTransactionKey.key},
    {"encrypt-pin", "ButtonDukptEncryptPin", kEncryptedPinBlock},
    {"decrypt-pin", "ButtonDukptDecryptPin", kPinBlock},
    {"encrypt-data", "ButtonDukptEncryptData", kResult},
    {"decrypt-data", "ButtonDukptDecryptData", kResult},
    {"mac", "ButtonDukptMac", kMac},
    {"check-ksn", "ButtonDukptCheckKsn", kCounter},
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
  bool request;
};
constexpr DirectionItem kDirectionTable[] = {
    {"request", "request", true},
    {"response", "response", false},
};
constexpr ChoiceRows<DirectionItem> kDirections{kDirectionTable};

bool IsTdesType(DukptAesKeyType type) {
  return type == DukptAesKeyType::kTdes2 || type == DukptAesKeyType::kTdes3;
}

std::string Hex(const uint8_t* bytes, size_t count) {
  return WriteBytesAs(ByteFormat::kHex, Bytes(bytes, bytes + count)).text;
}
std::string Hex(const Bytes& bytes) {
  return WriteBytesAs(ByteFormat::kHex, bytes).text;
}

std::string HexNumber(uint64_t value, int digits) {
  char text[24];
  std::snprintf(text, sizeof text, "%0*llX", digits, static_cast<unsigned long long>(value));
  return text;
}

// The KSN's parts as the page shows them, for a KSN of either scheme's length; "" for any other.
std::string KsnParts(const Bytes& ksn) {
  if (ksn.size() == DukptAesKsnBytes) {
    DukptAesKsnParts parts;
    SplitDukptAesKsn(ksn.data(), ksn.size(), parts);
    return "KSN: BDK ID " + HexNumber(parts.bdk_id, 8) + ", derivation ID " +
           HexNumber(parts.derivation_id, 8) + ", counter " + HexNumber(parts.counter, 8) +
           (parts.counter == DukptAesUpdateKeyCounter ? " (the update-key counter)"
                                                      : " (" + std::to_string(parts.counter) + ")");
  }
  if (ksn.size() == DukptTdesKsnBytes) {
    DukptTdesKsnParts parts;
    SplitDukptTdesKsn(ksn.data(), ksn.size(), parts);
    return "KSN: key set ID " + HexNumber(parts.key_set_id, 10) + ", device ID " +
           HexNumber(parts.trsm_id, 5) + ", counter " + HexNumber(parts.counter, 6) + " (" +
           std::to_string(parts.counter) + ")";
  }
  return "";
}

// The check value the key's family shows: 3 bytes of TDES over a zero block, or 5 bytes of the
// AES CMAC of a zero block (ANSI X9.24-1:2017).
std::string CheckValue(const uint8_t* key, size_t key_bytes, bool aes) {
  uint8_t value[16] = {};
  if (!ComputeKeyCheckValue(aes ? AesCipher : TripleDesCipher, key, key_bytes,
                            aes ? CheckValueMethod::kCmac : CheckValueMethod::kZeroBlock, value))
    return "";
  return Hex(value, aes ? 5 : 3);
}

// Whether a text holds anything but blanks: a BDK typed, even one that does not read.
bool IsGiven(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") != std::string::npos;
}

// One block enciphered or deciphered in place under a key the cipher takes.
void CryptBlock(const BlockCipher& cipher, const uint8_t* key, size_t key_bytes,
                CipherDirection direction, uint8_t* block) {
  CipherSchedule schedule;
  if (cipher.prepare_key(key, key_bytes, schedule))
    CryptBlocks(cipher, schedule, direction, block, block, 1);
  WipeBytes(&schedule, sizeof schedule);
}

// ISO 9564-1 format 4 under an AES PIN key, as X9.24-3's examples encipher it:
// AES(K, AES(K, PIN field) XOR PAN field), and back.
void CryptFormat4(const uint8_t* key, size_t key_bytes, CipherDirection direction,
                  const Bytes& pan_field, uint8_t block[AesPinBlockBytes]) {
  CryptBlock(AesCipher, key, key_bytes, direction, block);
  for (size_t i = 0; i < AesPinBlockBytes; ++i) block[i] ^= pan_field[i];
  CryptBlock(AesCipher, key, key_bytes, direction, block);
}

std::string PinBlockLength(const char* what, size_t given, size_t needed, const char* why) {
  return std::string(what) + " is " + CountBytes(given) + "; " + why + " takes " +
         CountBytes(needed) + ".";
}

}  // namespace

DukptPage::DukptPage(const vcl::ControlSet& controls, vcl::TDialogs& dialogs)
    : controls_(controls), dialogs_(dialogs) {}

void DukptPage::Register(HandlerTable& handlers) {
  for (size_t i = 0; i < std::size(kButtons); ++i)
    handlers.Add(kButtons[i].button, [this, i] { Run(static_cast<Press>(i)); });
  // Any edit empties the page's written fields (edits_clear_results), the KSN's parts with them;
  // they are shown again at once, from the KSN as it now reads.
  for (const char* input : {kBdk, kInitialKey, kKsn, kPinBlock, kPan, kEncryptedPinBlock, kData,
                            kIv, kUsage, kType, kDirection})
    handlers.AddEdit(input, [this] { ShowKsnParts(); });
  for (const char* input : {kBdk, kKsn})
    handlers.AddEdit(input, [this] { ForgetDerivedInitialKey(); });
}

// The initial key a BDK gave belongs to that BDK and the KSN's device: either edited, it goes
// with the other results and the next press derives it again. An initial key typed stays.
void DukptPage::ForgetDerivedInitialKey() {
  vcl::TControl& field = controls_.Get<vcl::TControl>(kInitialKey);
  if (!derived_initial_key_.empty() && field.Text() == derived_initial_key_) field.SetText("");
  derived_initial_key_.clear();
}

void DukptPage::ShowKsnParts() {
  const ReadBytes ksn = ReadHex(controls_.Get<vcl::TControl>(kKsn).Text(), "KSN");
  controls_.Get<vcl::TControl>(kKsnParts).SetText(ksn.ok() ? KsnParts(ksn.bytes) : "");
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
  page.edits_clear_results = true;
  return page;
}

std::vector<vcl::TControl*> DukptPage::WrittenBy(Press press) {
  std::vector<const char*> names = {kInitialKeyKcv, kKsnParts, kCounter, kMac, kResult};
  auto chain = [&names](const ChainField& f) {
    names.push_back(f.key);
    names.push_back(f.kcv);
  };
  chain(kTransactionKey);
  for (const ChainField& f : kTdesWorkingKeys) chain(f);
  chain(kAesWorkingKey);
  // The initial key is a result when the BDK gives it, and the PIN block fields are the results
  // of their own presses; otherwise they are what the user typed.
  if (IsGiven(controls_.Get<vcl::TControl>(kBdk).Text())) names.push_back(kInitialKey);
  if (press == Press::kEncryptPin) names.push_back(kEncryptedPinBlock);
  if (press == Press::kDecryptPin) names.push_back(kPinBlock);
  std::vector<vcl::TControl*> controls;
  for (const char* name : names) controls.push_back(&controls_.Get<vcl::TControl>(name));
  return controls;
}

void DukptPage::Run(Press press) {
  Written written;
  const std::string error = Compute(press, written);
  for (vcl::TControl* control : WrittenBy(press)) control->SetText("");
  if (!error.empty()) {
    dialogs_.MessageDlg(error, vcl::TMsgDlgType::mtInformation);
    return;
  }
  for (auto& [control, text] : written) control->SetText(text);
  derived_initial_key_.clear();
  vcl::TControl& initial_key = controls_.Get<vcl::TControl>(kInitialKey);
  for (auto& [control, text] : written)
    if (control == &initial_key) derived_initial_key_ = text;
}

std::string DukptPage::Compute(Press press, Written& written) {
  auto text = [this](const char* name) { return controls_.Get<vcl::TControl>(name).Text(); };
  auto write = [this, &written](const char* name, std::string value) {
    written.push_back({&controls_.Get<vcl::TControl>(name), std::move(value)});
  };

  // Every input this press reads, read first.
  const bool keys_needed = press != Press::kCheckKsn;
  const bool bdk_given = IsGiven(text(kBdk));
  ReadBytes bdk, initial_key;
  if (keys_needed) {
    bdk = ReadHex(text(kBdk), "BDK");
    if (!bdk.ok()) return bdk.error;
    initial_key = ReadHex(text(kInitialKey), "Initial key");
    if (!initial_key.ok()) return initial_key.error;
  }
  const ReadBytes ksn = ReadHex(text(kKsn), "KSN");
  if (!ksn.ok()) return ksn.error;
  ReadBytes pin_block, encrypted, data, iv;
  if (press == Press::kEncryptPin) pin_block = ReadHex(text(kPinBlock), "PIN block");
  if (!pin_block.ok()) return pin_block.error;
  if (press == Press::kDecryptPin)
    encrypted = ReadHex(text(kEncryptedPinBlock), "Encrypted PIN block");
  if (!encrypted.ok()) return encrypted.error;
  const bool data_press = press == Press::kEncryptData || press == Press::kDecryptData;
  if (data_press || press == Press::kMac) data = ReadHex(text(kData), "Data");
  if (!data.ok()) return data.error;
  if (data_press) iv = ReadHex(text(kIv), "IV");
  if (!iv.ok()) return iv.error;

  // The KSN's length picks the scheme.
  const size_t ksn_bytes = ksn.bytes.size();
  const bool aes = ksn_bytes == DukptAesKsnBytes;
  if (ksn_bytes != DukptTdesKsnBytes && !aes)
    return DescribeDukptCheck({DukptFault::kKsnLength, DukptScheme::kAny, ksn_bytes, 0});

  uint32_t counter = 0;
  if (aes) {
    DukptAesKsnParts parts;
    SplitDukptAesKsn(ksn.bytes.data(), ksn_bytes, parts);
    counter = parts.counter;
  } else {
    DukptTdesKsnParts parts;
    SplitDukptTdesKsn(ksn.bytes.data(), ksn_bytes, parts);
    counter = parts.counter;
  }
  // Counter FFFFFFFF is no transaction's: it gives the update key, under the kek usage alone.
  const bool update_key_counter = aes && counter == DukptAesUpdateKeyCounter;
  write(kKsnParts, KsnParts(ksn.bytes));
  if (press == Press::kCheckKsn) {
    if (update_key_counter)
      return "The KSN's counter is FFFFFFFF, the update-key counter, which no transaction uses; "
             "derive with key usage kek (key encryption key) gives the update key from it.";
    if (const DukptCheck check = CheckDukptKsn(ksn.bytes.data(), ksn_bytes); !check.ok())
      return DescribeDukptCheck(check);
    write(kCounter, HexNumber(counter, aes ? 8 : 6));
    return "";
  }

  if (!bdk_given && initial_key.bytes.empty())
    return "Type the BDK, or the initial key (IPEK) the device was loaded with.";
  const DukptScheme scheme = aes ? DukptScheme::kAes : DukptScheme::kTdes;

  // AES: the working key of the usage and type chosen; the press must be one the usage is for.
  const UsageItem& usage = kUsages.Selected(controls_.Get<vcl::TControl>(kUsage));
  const DukptAesKeyType type = kTypes.Selected(controls_.Get<vcl::TControl>(kType)).type;
  if (aes && press != Press::kDerive) {
    const bool pin = press == Press::kEncryptPin || press == Press::kDecryptPin;
    const UsageKind needed = pin          ? UsageKind::kPinKey
                             : data_press ? UsageKind::kDataKey
                                          : UsageKind::kMacKey;
    if (usage.kind != needed)
      return std::string("AES DUKPT ") +
             (pin          ? "enciphers PIN blocks under a PIN encryption key"
              : data_press ? "enciphers data under a data key (data encryption, data decryption "
                             "or data both ways)"
                           : "computes MACs under a MAC key (MAC generation, MAC verification or "
                             "MAC both ways)") +
             "; the key usage chosen is " + usage.item + ".";
  }
  if (update_key_counter && usage.kind != UsageKind::kKeyEncryptionKey)
    return std::string(
               "The KSN's counter is FFFFFFFF, the update-key counter: only key usage kek (key "
               "encryption key) takes it, and gives the update key; the key usage chosen is ") +
           usage.item + ".";

  // The chain of keys.
  DukptTdesKeys tdes{};
  DukptAesKeys aes_keys{};
  DukptCheck check;
  const uint8_t* derived_initial_key = nullptr;
  size_t initial_key_bytes = 0;
  if (aes) {
    check = bdk_given ? DukptAesDeriveKeys(bdk.bytes.data(), bdk.bytes.size(), ksn.bytes.data(),
                                           ksn_bytes, usage.usage, type, aes_keys)
                      : DukptAesDeriveKeysFromInitialKey(initial_key.bytes.data(),
                                                         initial_key.bytes.size(), ksn.bytes.data(),
                                                         ksn_bytes, usage.usage, type, aes_keys);
    derived_initial_key = aes_keys.initial_key;
    initial_key_bytes = aes_keys.initial_key_bytes;
  } else {
    check = bdk_given ? DukptTdesDeriveKeys(bdk.bytes.data(), bdk.bytes.size(), ksn.bytes.data(),
                                            ksn_bytes, tdes)
                      : DukptTdesDeriveKeysFromInitialKey(initial_key.bytes.data(),
                                                          initial_key.bytes.size(),
                                                          ksn.bytes.data(), ksn_bytes, tdes);
    derived_initial_key = tdes.initial_key;
    initial_key_bytes = DukptTdesKeyBytes;
  }
  std::string error;
  if (!check.ok()) error = DescribeDukptCheck(check);
  // Both given: the initial key must be the one the BDK gives this KSN's device (as a previous
  // press wrote it), or the two disagree about which key the page should use.
  if (error.empty() && bdk_given && !initial_key.bytes.empty() &&
      (initial_key.bytes.size() != initial_key_bytes ||
       !ConstantTimeEqual(std::span<const uint8_t>(initial_key.bytes.data(), initial_key_bytes),
                          std::span<const uint8_t>(derived_initial_key, initial_key_bytes))))
    error =
        "Both a BDK and an initial key are given, and this BDK gives the KSN's device another "
        "initial key; clear the initial key to derive it from the BDK, or clear the BDK to start "
        "from the initial key.";
  if (!error.empty()) {
    WipeBytes(&tdes, sizeof tdes);
    WipeBytes(&aes_keys, sizeof aes_keys);
    return error;
  }

  const size_t tdes_key = DukptTdesKeyBytes;
  auto show = [&](const ChainField& field, const uint8_t* key, size_t key_bytes, bool aes_key) {
    write(field.key, Hex(key, key_bytes));
    write(field.kcv, CheckValue(key, key_bytes, aes_key));
  };
  if (bdk_given) write(kInitialKey, Hex(derived_initial_key, initial_key_bytes));
  write(kInitialKeyKcv, CheckValue(derived_initial_key, initial_key_bytes, aes));
  if (aes) {
    show(kTransactionKey, aes_keys.transaction_key, aes_keys.initial_key_bytes, true);
    show(kAesWorkingKey, aes_keys.working_key, aes_keys.working_key_bytes, !IsTdesType(type));
  } else {
    show(kTransactionKey, tdes.transaction_key, tdes_key, false);
    const uint8_t* working[] = {tdes.pin, tdes.mac_request, tdes.mac_response, tdes.data_request,
                                tdes.data_response};
    for (size_t i = 0; i < std::size(kTdesWorkingKeys); ++i)
      show(kTdesWorkingKeys[i], working[i], tdes_key, false);
  }

  const bool request = kDirections.Selected(controls_.Get<vcl::TControl>(kDirection)).request;
  const uint8_t* working_key = aes ? aes_keys.working_key : nullptr;
  const size_t working_bytes = aes ? aes_keys.working_key_bytes : tdes_key;
  switch (press) {
    case Press::kDerive:
    case Press::kCheckKsn:
      break;
    case Press::kEncryptPin:
    case Press::kDecryptPin: {
      const bool encrypt = press == Press::kEncryptPin;
      Bytes block = encrypt ? pin_block.bytes : encrypted.bytes;
      const char* what = encrypt ? "The PIN block" : "The encrypted PIN block";
      const bool format4 = aes && !IsTdesType(type);
      const size_t needed = format4 ? AesPinBlockBytes : DukptTdesPinBlockBytes;
      if (block.size() != needed) {
        error = PinBlockLength(what, block.size(), needed,
                               format4 ? "an AES PIN key (format 4)" : "a TDES PIN key");
        break;
      }
      const CipherDirection direction = encrypt ? kEncrypt : kDecrypt;
      if (format4) {
        Bytes pan_field;
        if (!IsGiven(text(kPan))) {
          error = "An AES PIN block (format 4) is enciphered with its PAN field; type the PAN.";
          break;
        }
        if (const PinBlockRefusal refusal = MakePanField(4, text(kPan), pan_field); refusal) {
          error = DescribePinBlockRefusal(refusal);
          break;
        }
        CryptFormat4(working_key, working_bytes, direction, pan_field, block.data());
      } else {
        CryptBlock(TripleDesCipher, aes ? working_key : tdes.pin, working_bytes, direction,
                   block.data());
      }
      write(encrypt ? kEncryptedPinBlock : kPinBlock, Hex(block));
      WipeBytes(block.data(), block.size());
      break;
    }
    case Press::kEncryptData:
    case Press::kDecryptData: {
      const CipherDirection direction = press == Press::kEncryptData ? kEncrypt : kDecrypt;
      const size_t block_bytes =
          aes && !IsTdesType(type) ? DukptAesDataBlockBytes : DukptTdesIvBytes;
      Bytes chaining = iv.bytes.empty() ? Bytes(block_bytes, 0) : iv.bytes;
      Bytes out = data.bytes;
      check = aes ? DukptAesCryptData(type, working_key, direction, chaining.data(),
                                      chaining.size(), out.data(), out.size())
                  : DukptTdesCryptData(request ? tdes.data_request : tdes.data_response, direction,
                                       chaining.data(), chaining.size(), out.data(), out.size());
      if (!check.ok()) {
        check.scheme = scheme;
        error = DescribeDukptCheck(check);
        break;
      }
      write(kResult, Hex(out));
      break;
    }
    case Press::kMac: {
      uint8_t mac[16] = {};
      size_t mac_bytes = DukptTdesMacBytes;
      if (aes)
        mac_bytes = DukptAesMac(type, working_key, data.bytes.data(), data.bytes.size(), mac);
      else
        DukptTdesMac(request ? tdes.mac_request : tdes.mac_response, data.bytes.data(),
                     data.bytes.size(), mac);
      write(kMac, Hex(mac, mac_bytes));
      break;
    }
  }
  WipeBytes(&tdes, sizeof tdes);
  WipeBytes(&aes_keys, sizeof aes_keys);
  return error;
}

const PageEntry kDukptPage = {DukptPageDescription, BuildPage<DukptPage>, [] { return kPageForm; }};

}  // namespace tobri
