#include "app/payments/emv_page.h"

#include <algorithm>

#include "app/choice_rows.h"
#include "app/payments/emv_page.form.h"
#include "app/workbench/byte_text.h"
#include "payments/arqc_search.h"
#include "payments/emv_cryptogram.h"
#include "payments/emv_cvn.h"
#include "payments/emv_keys.h"
#include "payments/emv_problem.h"
#include "tools/constant_time.h"
#include "tools/digits.h"
#include "tools/hex.h"
#include "tools/secret_bytes.h"

namespace tobri {

namespace {

constexpr char kCommand[] = "emv";
// The page's controls in the layout.
constexpr char kImk[] = "emvimk", kPan[] = "emvpan", kPsn[] = "emvpsn", kAtc[] = "emvatc",
               kUn[] = "emvun", kDiversification[] = "emvdiversification", kArc[] = "emvarc",
               kCsu[] = "emvcsu", kOption[] = "emvoption", kMethod[] = "emvmethod",
               kPadding[] = "emvpadding", kArpcMethod[] = "emvarpcmethod", kData[] = "emvdata",
               kProprietary[] = "emvproprietary", kOptionUsed[] = "emvoptionused",
               kDiversificationData[] = "emvdiversificationdata", kMasterKey[] = "emvmasterkey",
               kSessionKey[] = "emvsessionkey", kPadded[] = "emvpadded", kArqc[] = "emvarqc",
               kArpc[] = "emvarpc", kCardArqc[] = "emvcardarqc", kCvn[] = "emvcvn",
               kTlv[] = "emvtlv", kCryptogramData[] = "emvcryptogramdata",
               kVerdict[] = "emvverdict", kTried[] = "emvtried", kMatches[] = "emvmatches",
               kIad[] = "emviad";
constexpr char kMasterKeyButton[] = "ButtonEmvMasterKey",
               kSessionKeyButton[] = "ButtonEmvSessionKey", kArqcButton[] = "ButtonEmvArqc",
               kArpcButton[] = "ButtonEmvArpc", kVerifyArqcButton[] = "ButtonEmvVerifyArqc",
               kFindArqcButton[] = "ButtonEmvFindArqc", kCvnButton[] = "ButtonEmvCvn";
constexpr char kMatch[] = "match", kNoMatch[] = "no match";

// The drop-down lists' rows.
struct OptionItem {
  const char* item;
  const char* value;
  MasterKeyOption option;
};
constexpr OptionItem kOptionTable[] = {
    {"option A", "a", MasterKeyOption::kA},
    {"option B", "b", MasterKeyOption::kB},
};
constexpr ChoiceRows<OptionItem> kOptions{kOptionTable};

// The session key's R: ATC 00.. (EMV common) or ATC 0000 UN (Mastercard).
struct MethodItem {
  const char* item;
  const char* value;
  bool mastercard;
};
constexpr MethodItem kMethodTable[] = {
    {"EMV common", "common", false},
    {"Mastercard", "mastercard", true},
};
constexpr ChoiceRows<MethodItem> kMethods{kMethodTable};

struct PaddingItem {
  const char* item;
  const char* value;
  Padding padding;
};
constexpr PaddingItem kPaddingTable[] = {
    {"method 1 (zeros)", "1", Padding::kZeros},
    {"method 2 (80 00..)", "2", Padding::kIso9797Method2},
};
constexpr ChoiceRows<PaddingItem> kPaddings{kPaddingTable, 1};  // method 2 at first

struct ArpcMethodItem {
  const char* item;
  const char* value;
  bool method2;
};
constexpr ArpcMethodItem kArpcMethodTable[] = {
    {"method 1", "1", false},
    {"method 2", "2", true},
};
constexpr ChoiceRows<ArpcMethodItem> kArpcMethods{kArpcMethodTable};

// The cryptogram versions, by scheme and number.
struct CvnItem {
  const char* item;
  const char* value;
  CryptogramVersion version;
};
constexpr CvnItem kCvnTable[] = {
    {"Visa CVN 10", "visa10", CryptogramVersion::kVisa10},
    {"Visa CVN 18", "visa18", CryptogramVersion::kVisa18},
    {"Visa CVN 22", "visa22", CryptogramVersion::kVisa22},
    {"Mastercard CVN 16", "mastercard16", CryptogramVersion::kMastercard16},
    {"Mastercard CVN 17", "mastercard17", CryptogramVersion::kMastercard17},
    {"Mastercard CVN 20", "mastercard20", CryptogramVersion::kMastercard20},
    {"Mastercard CVN 21", "mastercard21", CryptogramVersion::kMastercard21},
    {"Interac CVN 133", "interac133", CryptogramVersion::kInterac133},
};
constexpr ChoiceRows<CvnItem> kCvns{kCvnTable, 1};  // Visa CVN 18 at first

// The engine's sentence for a field of the wrong length, and what the field holds.
std::string WrongLength(EmvProblem problem, size_t bytes) {
  return std::string(DescribeEmvProblem(problem)) +
         (bytes == 0 ? " It is empty." : " It has " + CountBytes(bytes) + ".");
}

// What a field holds, quoted when short enough to read in a message.
std::string Holds(const std::string& text) {
  if (text.empty()) return "It is empty.";
  if (text.size() > 24) return "It has " + std::to_string(text.size()) + " characters.";
  return "It is '" + text + "'.";
}

// The engine's refusal of the PAN or PSN, with what was typed.
std::string AccountRefusal(EmvProblem problem, const std::string& pan_text, const std::string& pan,
                           const std::string& psn) {
  if (problem == EmvProblem::kPanNotDecimal) {
    const size_t pos = FindNonDigit(pan_text);
    return NotAMessage("PAN", pan_text, pos, "a decimal digit");
  }
  if (problem == EmvProblem::kPanTooShort || problem == EmvProblem::kPanTooLong)
    return std::string(DescribeEmvProblem(problem)) + " It has " + std::to_string(pan.size()) +
           (pan.size() == 1 ? " digit." : " digits.");
  return std::string(DescribeEmvProblem(problem)) + " " + Holds(psn);
}

// The sentence of a computed ARQC that is not the card's; both are shown.
std::string ArqcMismatch(const std::string& what, std::span<const uint8_t> computed,
                         std::span<const uint8_t> card) {
  return what + " does not match: computed " + BytesToHex(computed) + ", the card's " +
         BytesToHex(card) + ".";
}

// "a common 2\nb common 2": the combinations as the command line writes them, one a line.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

}  // namespace

bool EmvPage::HasText(const ChainField& field) {
  return !field.edit.Text().empty();
}

// What one press found, step by step; a step this press did not take stays empty.
struct EmvPage::Chain {
  std::string option_used;
  std::string diversification_data;
  SecretBytes master_key;
  bool master_key_derived = false;
  SecretBytes session_key;
  bool session_key_derived = false;
  std::string cryptogram_data;
  std::string padded;
  std::vector<uint8_t> arqc;
  bool arqc_derived = false;
  std::string arpc;
  std::string verdict;
  std::string tried;
  std::string matches;
  std::string iad;
  bool reads_session_key_and_arqc = false;  // the ARPC press: both are its inputs
};

bool EmvPage::ChainField::Typed() const {
  const std::string text = edit.Text();
  return !text.empty() && text != derived;
}

void EmvPage::ChainField::WriteDerived(const std::string& text) {
  edit.SetText(text);
  derived = text;
}

void EmvPage::ChainField::ClearIfDerived() {
  if (!Typed() && !edit.Text().empty()) edit.SetText("");
  derived.clear();
}

EmvPage::EmvPage(const vcl::ControlSet& controls)
    : imk_(controls.Get<vcl::TEdit>(kImk)),
      pan_(controls.Get<vcl::TEdit>(kPan)),
      psn_(controls.Get<vcl::TEdit>(kPsn)),
      atc_(controls.Get<vcl::TEdit>(kAtc)),
      un_(controls.Get<vcl::TEdit>(kUn)),
      diversification_(controls.Get<vcl::TEdit>(kDiversification)),
      arc_(controls.Get<vcl::TEdit>(kArc)),
      csu_(controls.Get<vcl::TEdit>(kCsu)),
      option_(controls.Get<vcl::TComboBox>(kOption)),
      method_(controls.Get<vcl::TComboBox>(kMethod)),
      padding_(controls.Get<vcl::TComboBox>(kPadding)),
      arpc_method_(controls.Get<vcl::TComboBox>(kArpcMethod)),
      data_(controls.Get<vcl::TMemo>(kData)),
      proprietary_(controls.Get<vcl::TEdit>(kProprietary)),
      card_arqc_(controls.Get<vcl::TEdit>(kCardArqc)),
      cvn_(controls.Get<vcl::TComboBox>(kCvn)),
      tlv_(controls.Get<vcl::TMemo>(kTlv)),
      option_used_(controls.Get<vcl::TEdit>(kOptionUsed)),
      diversification_data_(controls.Get<vcl::TEdit>(kDiversificationData)),
      master_key_{controls.Get<vcl::TEdit>(kMasterKey), ""},
      session_key_{controls.Get<vcl::TEdit>(kSessionKey), ""},
      cryptogram_data_(controls.Get<vcl::TMemo>(kCryptogramData)),
      padded_(controls.Get<vcl::TMemo>(kPadded)),
      arqc_{controls.Get<vcl::TEdit>(kArqc), ""},
      arpc_(controls.Get<vcl::TEdit>(kArpc)),
      verdict_(controls.Get<vcl::TEdit>(kVerdict)),
      tried_(controls.Get<vcl::TEdit>(kTried)),
      matches_(controls.Get<vcl::TMemo>(kMatches)),
      iad_(controls.Get<vcl::TMemo>(kIad)) {}

void EmvPage::Register(HandlerTable& handlers) {
  // The keys and ARQC a press derives are found as it goes (a key typed is read, not written);
  // what it wrote goes with an edit of what it reads, the keys before them included.
  const std::vector<std::string> master_key_inputs = {kImk, kPan, kPsn, kOption};
  std::vector<std::string> session_key_inputs = master_key_inputs;
  session_key_inputs.insert(session_key_inputs.end(),
                            {kMasterKey, kAtc, kUn, kDiversification, kMethod});
  std::vector<std::string> arqc_inputs = session_key_inputs;
  arqc_inputs.insert(arqc_inputs.end(), {kSessionKey, kPadding, kData});
  handlers.Add(kMasterKeyButton, {.fields = {}, .found = {kMasterKey}, .reads = master_key_inputs},
               [this] { return ShowChain(&EmvPage::DeriveMasterKey); });
  handlers.Add(kSessionKeyButton,
               {.fields = {}, .found = {kMasterKey, kSessionKey}, .reads = session_key_inputs},
               [this] { return ShowChain(&EmvPage::DeriveSessionKey); });
  handlers.Add(kArqcButton,
               {.fields = {}, .found = {kMasterKey, kSessionKey, kArqc}, .reads = arqc_inputs},
               [this] { return ShowChain(&EmvPage::ComputeArqc); });
  handlers.Add(kArpcButton, [this] { return Arpc(); });
  // The keys and ARQC a verify press writes are the ARQC press's: the card's ARQC typed anew
  // leaves them. The cryptogram version's come from the account and the DE 55 data alone.
  handlers.Add(kVerifyArqcButton,
               {.fields = {}, .found = {kMasterKey, kSessionKey, kArqc}, .reads = arqc_inputs},
               [this] { return VerifyArqc(); });
  handlers.Add(
      kFindArqcButton,
      {.fields = {}, .found = {}, .reads = {kImk, kPan, kPsn, kAtc, kUn, kData, kCardArqc}},
      [this] { return FindArqc(); });
  handlers.Add(kCvnButton,
               {.fields = {},
                .found = {kMasterKey, kSessionKey, kArqc},
                .reads = {kImk, kPan, kPsn, kTlv, kCvn}},
               [this] { return Cvn(); });
  handlers.AddLastPress(kCommand, [this] { return last_press_; });
}

PageDescription EmvPageDescription() {
  PageDescription page = {
      kCommand,
      "EMV keys and cryptograms (double-length TDES): ICC master key, session key, ARQC, ARPC; "
      "the card's ARQC verified, its combination found, the ARQC by cryptogram version",
      "TabEmv",
      {{"master-key", {kMasterKeyButton}, kMasterKey},
       {"session-key", {kSessionKeyButton}, kSessionKey},
       {"arqc", {kArqcButton}, kArqc},
       {"arpc", {kArpcButton}, kArpc},
       {"verify-arqc", {kVerifyArqcButton}, kVerdict},
       {"find-arqc", {kFindArqcButton}, kMatches},
       {"cvn", {kCvnButton}, kArqc}},
      {{"imk", kImk, "the issuer master key, 16 bytes in hex", kSecret},
       {"pan", kPan, "the PAN, 8 to 19 decimal digits"},
       {"psn", kPsn, "the PAN sequence number, 2 decimal digits"},
       {"atc", kAtc, "the application transaction counter, 2 bytes in hex"},
       {"un", kUn, "the unpredictable number (Mastercard session keys), 4 bytes in hex"},
       {"diversification", kDiversification,
        "the session key's diversification value R itself, 8 bytes in hex (instead of the ATC "
        "and UN)"},
       {"arc", kArc, "the authorisation response code (ARPC method 1), 2 bytes in hex"},
       {"csu", kCsu, "the card status update (ARPC method 2), 4 bytes in hex"},
       {"data", kData, "the transaction data the ARQC covers, in hex"},
       {"proprietary-data", kProprietary,
        "the proprietary authentication data (ARPC method 2), 0 to 8 bytes in hex"},
       {"icc-master-key", kMasterKey,
        "the ICC master key, 16 bytes in hex (empty: derived from --imk, --pan, --psn)", kSecret},
       {"session-key", kSessionKey,
        "the session key, 16 bytes in hex (ARPC; for the ARQC, empty: derived)", kSecret},
       {"arqc", kArqc, "the ARQC the ARPC answers, 8 bytes in hex"},
       {"card-arqc", kCardArqc,
        "the card's ARQC (9F26), 8 bytes in hex, for verify-arqc and find-arqc"},
       {"tlv", kTlv,
        "the data elements the cryptogram version takes, in BER-TLV as in DE 55 (9F02, 9F03, "
        "9F1A, 95, 5F2A, 9A, 9C, 9F37, 82, 9F36, 9F10; 9F26 to compare)"}},
      {kOptions.Choice("option", "the ICC master key derivation (B applies to PANs over 16 digits)",
                       kOption),
       kMethods.Choice("method", "the session key derivation: R = ATC 00.. or ATC 0000 UN",
                       kMethod),
       kPaddings.Choice("padding", "ISO/IEC 9797-1 padding of the ARQC data", kPadding),
       kArpcMethods.Choice("arpc-method", "the ARPC method", kArpcMethod),
       kCvns.Choice("cvn",
                    "the cryptogram version: master key option, session key, data and padding",
                    kCvn)},
      {kImk,
       kPan,
       kPsn,
       kAtc,
       kUn,
       kDiversification,
       kArc,
       kCsu,
       kData,
       kProprietary,
       kCardArqc,
       kTlv,
       {kOptionUsed, "option-used"},
       {kDiversificationData, "diversification-data"},
       kMasterKey,
       kSessionKey,
       {kCryptogramData, "cryptogram-data"},
       {kPadded, "padded-data"},
       kArqc,
       {kArpc, "arpc"},
       {kVerdict, "verdict"},
       {kTried, "tried"},
       {kMatches, "matches"},
       {kIad, "iad"}}};
  return page;
}

// The issuer master key, PAN and PAN sequence number as typed.
struct EmvPage::Account {
  ReadSecret imk;
  std::string pan;
  std::string psn;
};

std::string EmvPage::ReadAccount(Account& account) const {
  account.imk = ReadSecretHex(imk_.Text(), "Issuer master key");
  if (!account.imk.ok()) return account.imk.error;
  account.pan = WithoutBlanks(pan_.Text());
  account.psn = WithoutBlanks(psn_.Text());
  return "";
}

// The engine's refusal of the issuer master key, PAN or PSN, with what was typed.
std::string EmvPage::AccountProblem(EmvProblem problem, const Account& account) const {
  if (problem == EmvProblem::kIssuerMasterKeyLength)
    return WrongLength(problem, account.imk.bytes.size());
  return AccountRefusal(problem, pan_.Text(), account.pan, account.psn);
}

// The ICC master key the account gives by this option, and the option it is derived by: "" or
// the message.
std::string EmvPage::DeriveFromAccount(const Account& account, MasterKeyOption option,
                                       SecretBytes& master_key, std::string& option_used) const {
  MasterKeyDerivation d = DeriveIccMasterKey(account.imk.bytes, account.pan, account.psn, option);
  if (d.problem != EmvProblem::kNone) return AccountProblem(d.problem, account);
  master_key = std::move(d.master_key);
  if (d.option_used == MasterKeyOption::kB)
    option_used = "B";
  else if (option == MasterKeyOption::kB)
    option_used = "A: option B is for PANs over 16 digits, this one has " +
                  std::to_string(account.pan.size());
  else
    option_used = "A";
  return "";
}

// The account read, and checked to give an ICC master key by this option: "" or the message.
std::string EmvPage::ReadCheckedAccount(Account& account, MasterKeyOption option,
                                        std::string& option_used) const {
  if (std::string error = ReadAccount(account); !error.empty()) return error;
  SecretBytes master_key;
  return DeriveFromAccount(account, option, master_key, option_used);
}

std::string EmvPage::DeriveMasterKey(Chain& chain) const {
  Account account;
  if (std::string error = ReadAccount(account); !error.empty()) return error;
  const MasterKeyOption asked = kOptions.Selected(option_).option;
  if (std::string error = DeriveFromAccount(account, asked, chain.master_key, chain.option_used);
      !error.empty())
    return error;
  chain.master_key_derived = true;
  return "";
}

// The typed ICC master key, or the one the issuer master key gives.
std::string EmvPage::FindMasterKey(Chain& chain) const {
  // A key the page derived is derived again, unless nothing is left to derive it from.
  const bool derive = !master_key_.Typed() && !(imk_.Text().empty() && HasText(master_key_));
  if (derive) {
    if (imk_.Text().empty())
      return "Type the ICC master key, or the issuer master key, PAN and PAN sequence number it is "
             "derived from.";
    return DeriveMasterKey(chain);
  }
  ReadSecret key = ReadSecretHex(master_key_.edit.Text(), "ICC master key");
  if (!key.ok()) return key.error;
  if (key.bytes.size() != EmvKeyBytes)
    return WrongLength(EmvProblem::kIccMasterKeyLength, key.bytes.size());
  chain.master_key = std::move(key.bytes);
  // Typed beside the issuer master key, it must be the one that key gives this card.
  if (imk_.Text().empty()) return "";
  Chain from_imk;
  if (std::string error = DeriveMasterKey(from_imk); !error.empty()) return error;
  if (ConstantTimeEqual(from_imk.master_key, chain.master_key)) return "";
  return "Both an issuer master key and an ICC master key are given, and this issuer master key, "
         "PAN and PAN sequence number give another ICC master key; clear the ICC master key to "
         "derive it from the issuer master key, or clear the issuer master key to start from the "
         "ICC master key.";
}

std::string EmvPage::DeriveSessionKey(Chain& chain) const {
  if (std::string error = FindMasterKey(chain); !error.empty()) return error;
  SessionKeyInput input;
  ReadBytes atc, un, r;
  size_t given = 0;  // the bytes of the field the engine may refuse
  if (!diversification_.Text().empty()) {
    r = ReadHex(diversification_.Text(), "Diversification value R");
    if (!r.ok()) return r.error;
    input.method = SessionKeyMethod::kGivenR;
    input.r = r.bytes;
    given = r.bytes.size();
  } else {
    atc = ReadHex(atc_.Text(), "ATC");
    if (!atc.ok()) return atc.error;
    input.atc = atc.bytes;
    input.method = SessionKeyMethod::kCommon;
    if (kMethods.Selected(method_).mastercard) {
      un = ReadHex(un_.Text(), "Unpredictable number");
      if (!un.ok()) return un.error;
      input.method = SessionKeyMethod::kMastercard;
      input.unpredictable_number = un.bytes;
    }
  }
  const SessionKeyDerivation d = tobri::DeriveSessionKey(chain.master_key, input);
  if (d.problem == EmvProblem::kAtcLength) given = atc.bytes.size();
  if (d.problem == EmvProblem::kUnpredictableNumberLength) given = un.bytes.size();
  if (d.problem != EmvProblem::kNone) return WrongLength(d.problem, given);
  chain.diversification_data = BytesToHex(d.r);
  chain.session_key = d.session_key;
  chain.session_key_derived = true;
  return "";
}

// The typed session key, or the one the session-key inputs give.
std::string EmvPage::FindSessionKey(Chain& chain) const {
  const bool nothing_to_derive_from = imk_.Text().empty() && !HasText(master_key_);
  const bool derive = !session_key_.Typed() && !(nothing_to_derive_from && HasText(session_key_));
  if (derive) {
    if (nothing_to_derive_from)
      return "Type the session key, or the ICC master key (or the issuer master key, PAN and PAN "
             "sequence number) and the ATC or R it is derived from.";
    return DeriveSessionKey(chain);
  }
  ReadSecret key = ReadSecretHex(session_key_.edit.Text(), "Session key");
  if (!key.ok()) return key.error;
  if (key.bytes.size() != EmvKeyBytes)
    return WrongLength(EmvProblem::kSessionKeyLength, key.bytes.size());
  chain.session_key = std::move(key.bytes);
  // Typed beside a master key and the ATC or R, it must be the one they give.
  const bool diversifier_given = !atc_.Text().empty() || !diversification_.Text().empty();
  if (nothing_to_derive_from || !diversifier_given) return "";
  Chain from_master_key;
  if (std::string error = DeriveSessionKey(from_master_key); !error.empty()) return error;
  if (ConstantTimeEqual(from_master_key.session_key, chain.session_key)) return "";
  return SessionKeyClash();
}

// The sentence that refuses a typed session key its master key and diversifier do not give. The
// key it is derived from is the ICC master key typed, else the issuer master key's; to start from
// the session key, every master key given goes.
std::string EmvPage::SessionKeyClash() const {
  const bool imk = !imk_.Text().empty();
  const std::string source = imk && !master_key_.Typed() ? "issuer master key" : "ICC master key";
  const std::string sources =
      imk && HasText(master_key_) ? "ICC master key and the issuer master key" : source;
  const std::string with = !diversification_.Text().empty()        ? "this R"
                           : kMethods.Selected(method_).mastercard ? "this ATC and UN"
                                                                   : "this ATC";
  return "Both a session key and the " + source + " are given, and the " + source + " with " +
         with + " gives another session key; clear the session key to derive it, or clear the " +
         sources + " to start from the session key.";
}

// A press that shows the chain its steps find, or the message that refuses them.
PressOutcome EmvPage::ShowChain(std::string (EmvPage::*steps)(Chain&) const) {
  Chain chain;
  if (std::string error = (this->*steps)(chain); !error.empty()) return Refuse(chain, error);
  Show(chain);
  return Done();
}

// The ARQC over the transaction data under the session key found: "" or the message.
std::string EmvPage::ComputeArqc(Chain& chain) const {
  if (std::string error = FindSessionKey(chain); !error.empty()) return error;
  const ReadBytes data = ReadHex(data_.Text(), "Transaction data");
  if (!data.ok()) return data.error;
  const Padding padding = kPaddings.Selected(padding_).padding;
  const CryptogramComputation c =
      ComputeApplicationCryptogram(chain.session_key, padding, data.bytes);
  if (c.problem != EmvProblem::kNone) return DescribeEmvProblem(c.problem);
  chain.padded = BytesToHex(c.padded_data);
  chain.arqc.assign(c.cryptogram.begin(), c.cryptogram.end());
  chain.arqc_derived = true;
  return "";
}

// The card's ARQC, 8 bytes: "" or the message.
std::string EmvPage::ReadCardArqc(std::vector<uint8_t>& card) const {
  ReadBytes read = ReadHex(card_arqc_.Text(), "Card's ARQC");
  if (!read.ok()) return read.error;
  if (read.bytes.empty())
    return "The card's ARQC is empty; type the ARQC the card sent (9F26) to compare with.";
  if (read.bytes.size() != EmvBlockBytes)
    return "The card's ARQC must be 8 bytes (16 hex digits). It has " +
           CountBytes(read.bytes.size()) + ".";
  card = std::move(read.bytes);
  return "";
}

// The ARQC computed as the ARQC press computes it, beside the card's: a mismatch leaves every
// step showing, with the page's message.
PressOutcome EmvPage::VerifyArqc() {
  Chain chain;
  std::vector<uint8_t> card;
  std::string error = ComputeArqc(chain);
  if (error.empty()) error = ReadCardArqc(card);
  if (!error.empty()) return Refuse(chain, error);
  const bool match = ConstantTimeEqual(chain.arqc, card);
  chain.verdict = match ? kMatch : kNoMatch;
  Show(chain);
  if (!match) return Note(ArqcMismatch("The ARQC", chain.arqc, card));
  return Done();
}

// Every option, session key method and padding tried against the card's ARQC.
PressOutcome EmvPage::FindArqc() {
  Chain chain;
  Account account;
  std::string option_used;
  if (std::string error = ReadCheckedAccount(account, MasterKeyOption::kA, option_used);
      !error.empty())
    return Refuse(chain, error);
  const ReadBytes atc = ReadHex(atc_.Text(), "ATC");
  const ReadBytes un = ReadHex(un_.Text(), "Unpredictable number");
  const ReadBytes data = ReadHex(data_.Text(), "Transaction data");
  for (const ReadBytes* read : {&atc, &un, &data})
    if (!read->ok()) return Refuse(chain, read->error);
  if (atc.bytes.size() != EmvAtcBytes)
    return Refuse(chain, WrongLength(EmvProblem::kAtcLength, atc.bytes.size()));
  if (!un.bytes.empty() && un.bytes.size() != EmvUnpredictableNumberBytes)
    return Refuse(chain, WrongLength(EmvProblem::kUnpredictableNumberLength, un.bytes.size()));
  std::vector<uint8_t> card;
  if (std::string card_error = ReadCardArqc(card); !card_error.empty())
    return Refuse(chain, card_error);
  const ArqcSearch search = tobri::FindArqc(
      {account.imk.bytes, account.pan, account.psn, atc.bytes, un.bytes, data.bytes, card});
  if (search.problem != EmvProblem::kNone) return Refuse(chain, DescribeEmvProblem(search.problem));
  chain.tried = std::to_string(search.tried);
  chain.matches = Lines(search.matches);
  Show(chain);
  if (!search.matches.empty()) return Done();
  if (un.bytes.empty())
    return Note("None of the " + chain.tried +
                " combinations (option a, b; session key common; padding 1, 2) gives the card's "
                "ARQC; with the unpredictable number typed, the Mastercard session key is tried "
                "too.");
  return Note("None of the " + chain.tried +
              " combinations (option a, b; session key common, mastercard; padding 1, 2) gives "
              "the card's ARQC.");
}

// The ARQC of a cryptogram version from the DE 55 data, the Issuer Application Data read, and
// the card's 9F26 compared when the data holds it.
PressOutcome EmvPage::Cvn() {
  Chain chain;
  const CryptogramVersion version = kCvns.Selected(cvn_).version;
  const CryptogramVersionRules rules = CryptogramVersionRulesOf(version);
  Account account;
  if (std::string error = ReadCheckedAccount(account, rules.option, chain.option_used);
      !error.empty())
    return Refuse(chain, error);
  const ReadBytes tlv = ReadHex(tlv_.Text(), "DE 55 data");
  if (!tlv.ok()) return Refuse(chain, tlv.error);
  CvnResult r;
  if (const CvnRefusal refusal =
          ComputeCvnArqc({version, account.imk.bytes, account.pan, account.psn, tlv.bytes}, r))
    return Refuse(chain, refusal.fault == CvnFault::kKey ? AccountProblem(refusal.problem, account)
                                                         : DescribeCvnRefusal(refusal));
  chain.diversification_data = BytesToHex(r.r);
  chain.master_key = std::move(r.icc_master_key);
  chain.master_key_derived = true;
  chain.session_key = std::move(r.session_key);
  chain.session_key_derived = true;
  chain.cryptogram_data = BytesToHex(r.cryptogram_data);
  chain.padded = BytesToHex(r.padded_data);
  chain.arqc.assign(r.arqc.begin(), r.arqc.end());
  chain.arqc_derived = true;
  chain.iad = r.iad;
  if (r.card_arqc_given) chain.verdict = r.match ? kMatch : kNoMatch;
  Show(chain);
  if (r.card_arqc_given && !r.match)
    return Note(
        ArqcMismatch("The ARQC of CVN " + std::to_string(rules.number), r.arqc, r.card_arqc));
  return Done();
}

PressOutcome EmvPage::Arpc() {
  Chain chain;
  chain.reads_session_key_and_arqc = true;
  const ReadSecret key = ReadSecretHex(session_key_.edit.Text(), "Session key");
  if (!key.ok()) return Refuse(chain, key.error);
  const ReadBytes arqc = ReadHex(arqc_.edit.Text(), "ARQC");
  if (!arqc.ok()) return Refuse(chain, arqc.error);
  const bool method2 = kArpcMethods.Selected(arpc_method_).method2;
  const ReadBytes arc = method2 ? ReadBytes{} : ReadHex(arc_.Text(), "ARC");
  const ReadBytes csu = method2 ? ReadHex(csu_.Text(), "CSU") : ReadBytes{};
  const ReadBytes proprietary =
      method2 ? ReadHex(proprietary_.Text(), "Proprietary data") : ReadBytes{};
  for (const ReadBytes* read : {&arc, &csu, &proprietary})
    if (!read->ok()) return Refuse(chain, read->error);
  const ArpcComputation a =
      method2 ? ComputeArpcMethod2(key.bytes, arqc.bytes, csu.bytes, proprietary.bytes)
              : ComputeArpcMethod1(key.bytes, arqc.bytes, arc.bytes);
  switch (a.problem) {
    case EmvProblem::kNone:
      break;
    case EmvProblem::kSessionKeyLength:
      return Refuse(chain, WrongLength(a.problem, key.bytes.size()));
    case EmvProblem::kArqcLength:
      return Refuse(chain, WrongLength(a.problem, arqc.bytes.size()));
    case EmvProblem::kArcLength:
      return Refuse(chain, WrongLength(a.problem, arc.bytes.size()));
    case EmvProblem::kCsuLength:
      return Refuse(chain, WrongLength(a.problem, csu.bytes.size()));
    case EmvProblem::kProprietaryDataTooLong:
      return Refuse(chain, WrongLength(a.problem, proprietary.bytes.size()));
    default:
      return Refuse(chain, DescribeEmvProblem(a.problem));
  }
  chain.padded = BytesToHex(a.input);
  chain.arpc = BytesToHex(a.arpc);
  Show(chain);
  return Done();
}

// A refused press leaves no result showing: every field only the page writes is emptied, and so
// is a key or ARQC an earlier press derived, unless this press reads it.
PressOutcome EmvPage::Refuse(const Chain& chain, const std::string& message) {
  Chain nothing;
  nothing.reads_session_key_and_arqc = chain.reads_session_key_and_arqc;
  Show(nothing);
  return tobri::Refuse(message);
}

void EmvPage::Show(const Chain& chain) {
  option_used_.SetText(chain.option_used);
  diversification_data_.SetText(chain.diversification_data);
  if (chain.master_key_derived)
    master_key_.WriteDerived(BytesToHex(chain.master_key));
  else if (chain.master_key.empty())  // a key this press read as it stood stays
    master_key_.ClearIfDerived();
  if (chain.session_key_derived)
    session_key_.WriteDerived(BytesToHex(chain.session_key));
  else if (!chain.reads_session_key_and_arqc && chain.session_key.empty())
    session_key_.ClearIfDerived();
  cryptogram_data_.SetText(chain.cryptogram_data);
  padded_.SetText(chain.padded);
  if (chain.arqc_derived)
    arqc_.WriteDerived(BytesToHex(chain.arqc));
  else if (!chain.reads_session_key_and_arqc)
    arqc_.ClearIfDerived();
  arpc_.SetText(chain.arpc);
  verdict_.SetText(chain.verdict);
  tried_.SetText(chain.tried);
  matches_.SetText(chain.matches);
  iad_.SetText(chain.iad);
  // A copied command derives again what this press derived (an earlier press's keys the ARPC
  // reads are its inputs).
  last_press_ = {};
  if (chain.master_key_derived) last_press_.derived[kMasterKey] = master_key_.derived;
  if (chain.session_key_derived) last_press_.derived[kSessionKey] = session_key_.derived;
  if (chain.arqc_derived) last_press_.derived[kArqc] = arqc_.derived;
}

const PageEntry kEmvPage = {EmvPageDescription, BuildPage<EmvPage>, [] { return kPageForm; }};

}  // namespace tobri
