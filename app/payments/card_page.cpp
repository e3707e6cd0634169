#include "app/payments/card_page.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/choice_rows.h"
#include "app/payments/card_page.form.h"
#include "app/payments/luhn_note.h"
#include "app/workbench/byte_text.h"
#include "payments/card_verification.h"
#include "payments/cvc3.h"
#include "payments/luhn.h"
#include "payments/pin_verification.h"
#include "tools/constant_time.h"
#include "tools/digits.h"
#include "tools/hex.h"

namespace tobri {

namespace {

// The page's controls in the layout. The PIN and the offset are typed by the user and written by
// the IBM 3624 presses that find them.
constexpr char kPvk[] = "cardpvk", kPvki[] = "cardpvki", kPin[] = "cardpin",
               kOffset[] = "cardoffset", kPan[] = "cardpan", kTable[] = "cardtable",
               kValidationData[] = "cardvalidation", kKind[] = "cardkind", kCvk[] = "cardcvk",
               kExpiry[] = "cardexpiry", kServiceCode[] = "cardservice", kNumber[] = "cardnumber",
               kPvv[] = "cardpvv", kNaturalPin[] = "cardnatural", kCvv[] = "cardcvv",
               kCheckDigit[] = "cardcheck", kCardPvv[] = "cardcardpvv",
               kCardOffset[] = "cardcardoffset", kCardCvv[] = "cardcardcvv",
               kIccKey[] = "cardicckey", kImk[] = "cardimk", kPsn[] = "cardpsn",
               kTrack[] = "cardtrack", kTrackData[] = "cardtrackdata", kAtc[] = "cardatc",
               kUn[] = "cardun", kTsp[] = "cardtsp", kVerdict[] = "cardverdict",
               kCvc3[] = "cardcvc3", kCvc3Binary[] = "cardcvc3binary", kIvcvc3[] = "cardivcvc3",
               kNote[] = "cardnote";
constexpr char kPvvButton[] = "ButtonCardPvv", kOffsetButton[] = "ButtonCardOffset",
               kPinButton[] = "ButtonCardPin", kCvvButton[] = "ButtonCardCvv",
               kLuhnDigitButton[] = "ButtonCardLuhnDigit",
               kLuhnCheckButton[] = "ButtonCardLuhnCheck",
               kVerifyPvvButton[] = "ButtonCardVerifyPvv",
               kVerifyOffsetButton[] = "ButtonCardVerifyOffset",
               kVerifyCvvButton[] = "ButtonCardVerifyCvv", kCvc3Button[] = "ButtonCardCvc3";
constexpr char kMatch[] = "match", kNoMatch[] = "no match", kValid[] = "valid";

struct KindItem {
  const char* item;
  const char* value;
  CvvKind kind;
};
constexpr KindItem kKindTable[] = {
    {"CVV", "cvv", CvvKind::kCvv},
    {"CVV2", "cvv2", CvvKind::kCvv2},
    {"iCVV", "icvv", CvvKind::kIcvv},
};
constexpr ChoiceRows<KindItem> kKinds{kKindTable};

// The track the CVC3 data is, track 2 first.
struct TrackItem {
  const char* item;
  const char* value;
  int track;
};
constexpr TrackItem kTrackTable[] = {{"Track 2", "2", 2}, {"Track 1", "1", 1}};
constexpr ChoiceRows<TrackItem> kTracks{kTrackTable};

// Why the card's value typed cannot be compared with the one computed; empty when it can.
std::string CheckCardValue(const std::string& typed, const std::string& computed,
                           const std::string& what) {
  if (typed.empty()) return "The " + what + " to check is empty; type the card's " + what + ".";
  if (const size_t i = FindNonDigit(typed); i < typed.size())
    return "Character " + std::to_string(i + 1) + " of the " + what + " to check is '" +
           typed.substr(i, 1) + "'; it takes decimal digits only.";
  if (typed.size() != computed.size())
    return "The " + what + " to check has " + std::to_string(typed.size()) + " digits; the " +
           what + " computed has " + std::to_string(computed.size()) + ".";
  return "";
}

std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The engine's sentence, with the key named as the page names it ("The PVK has 16 or 24 bytes").
std::string Describe(const CardValueRefusal& refusal, const std::string& key_name) {
  std::string text = DescribeCardValueRefusal(refusal);
  const std::string generic = "The key";
  if (refusal.input == CardInput::kKey && text.rfind(generic, 0) == 0)
    text.replace(0, generic.size(), "The " + key_name);
  return text;
}

}  // namespace

CardPage::CardPage(const vcl::ControlSet& controls)
    : pvk_(controls.Get<vcl::TEdit>(kPvk)),
      pvki_(controls.Get<vcl::TEdit>(kPvki)),
      pin_(controls.Get<vcl::TEdit>(kPin)),
      offset_(controls.Get<vcl::TEdit>(kOffset)),
      pan_(controls.Get<vcl::TEdit>(kPan)),
      table_(controls.Get<vcl::TEdit>(kTable)),
      validation_data_(controls.Get<vcl::TEdit>(kValidationData)),
      kind_(controls.Get<vcl::TComboBox>(kKind)),
      cvk_(controls.Get<vcl::TEdit>(kCvk)),
      expiry_(controls.Get<vcl::TEdit>(kExpiry)),
      service_code_(controls.Get<vcl::TEdit>(kServiceCode)),
      number_(controls.Get<vcl::TEdit>(kNumber)),
      pvv_(controls.Get<vcl::TEdit>(kPvv)),
      natural_pin_(controls.Get<vcl::TEdit>(kNaturalPin)),
      cvv_(controls.Get<vcl::TEdit>(kCvv)),
      check_digit_(controls.Get<vcl::TEdit>(kCheckDigit)),
      card_pvv_(controls.Get<vcl::TEdit>(kCardPvv)),
      card_offset_(controls.Get<vcl::TEdit>(kCardOffset)),
      card_cvv_(controls.Get<vcl::TEdit>(kCardCvv)),
      icc_key_(controls.Get<vcl::TEdit>(kIccKey)),
      imk_(controls.Get<vcl::TEdit>(kImk)),
      psn_(controls.Get<vcl::TEdit>(kPsn)),
      track_(controls.Get<vcl::TComboBox>(kTrack)),
      track_data_(controls.Get<vcl::TEdit>(kTrackData)),
      atc_(controls.Get<vcl::TEdit>(kAtc)),
      un_(controls.Get<vcl::TEdit>(kUn)),
      tsp_(controls.Get<vcl::TEdit>(kTsp)),
      verdict_(controls.Get<vcl::TEdit>(kVerdict)),
      cvc3_(controls.Get<vcl::TEdit>(kCvc3)),
      cvc3_binary_(controls.Get<vcl::TEdit>(kCvc3Binary)),
      ivcvc3_(controls.Get<vcl::TEdit>(kIvcvc3)),
      note_(controls.Get<vcl::TMemo>(kNote)) {}

void CardPage::Register(HandlerTable& handlers) {
  // Each press writes the fields only the page writes, and the IBM 3624 presses the PIN or offset
  // they find.
  auto writes = [](const char* input = nullptr) {
    std::vector<std::string> fields = {kPvv,     kNaturalPin, kCvv,        kCheckDigit, kTsp,
                                       kVerdict, kCvc3,       kCvc3Binary, kIvcvc3,     kNote};
    if (input != nullptr) fields.push_back(input);
    return PressWrites{fields};
  };
  handlers.Add(kPvvButton, writes(), [this] { return Pvv(false); });
  handlers.Add(kVerifyPvvButton, writes(), [this] { return Pvv(true); });
  handlers.Add(kOffsetButton, writes(kOffset), [this] { return Ibm3624(false); });
  handlers.Add(kVerifyOffsetButton, writes(kOffset), [this] { return Ibm3624(false, true); });
  handlers.Add(kPinButton, writes(kPin), [this] { return Ibm3624(true); });
  handlers.Add(kCvvButton, writes(), [this] { return Cvv(false); });
  handlers.Add(kVerifyCvvButton, writes(), [this] { return Cvv(true); });
  handlers.Add(kLuhnDigitButton, writes(), [this] { return LuhnDigit(); });
  handlers.Add(kLuhnCheckButton, writes(), [this] { return LuhnCheck(); });
  // The ICC key a CVC3 press derives is found as it goes (a key typed is read, not written); it
  // goes with an edit of what it was derived from.
  PressWrites cvc3 = writes();
  cvc3.found = {kIccKey};
  cvc3.reads = {kImk, kPan, kPsn};
  handlers.Add(kCvc3Button, cvc3, [this] { return Cvc3(); });
  handlers.AddLastPress("card", [this] { return last_press_; });
}

PageDescription CardPageDescription() {
  PageDescription page = {
      "card",
      "PIN verification values (Visa PVV, IBM 3624 offset), CVV, CVV2, iCVV and Luhn check "
      "digits",
      "TabCard",
      {{"pvv", {kPvvButton}, kPvv},
       {"ibm-offset", {kOffsetButton}, kOffset},
       {"ibm-pin", {kPinButton}, kPin},
       {"cvv", {kCvvButton}, kCvv},
       {"luhn-digit", {kLuhnDigitButton}, kCheckDigit},
       {"luhn-check", {kLuhnCheckButton}, kCheckDigit},
       {"verify-pvv", {kVerifyPvvButton}, kVerdict},
       {"verify-offset", {kVerifyOffsetButton}, kVerdict},
       {"verify-cvv", {kVerifyCvvButton}, kVerdict},
       {"cvc3", {kCvc3Button}, kCvc3}},
      {{"pvk", kPvk, "the PIN verification key in hex, triple DES (16 or 24 bytes)", kSecret},
       {"pvki", kPvki, "the PVV key index, one digit 0 to 6"},
       {"pin", kPin, "the customer PIN, 4 to 12 decimal digits", kSecret},
       {"offset", kOffset, "the IBM 3624 PIN offset, 4 to 12 decimal digits"},
       {"pan", kPan, "the PAN, with its check digit"},
       {"table", kTable, "the decimalisation table, 16 decimal digits"},
       {"validation-data", kValidationData, "the IBM 3624 validation data, 16 hex digits"},
       {"cvk", kCvk, "the card verification key in hex, CVK A then CVK B (16 bytes)", kSecret},
       {"expiry", kExpiry, "the expiry date as the issuer writes it, YYMM or MMYY"},
       {"service-code", kServiceCode, "the service code, 3 digits (cvv only)"},
       {"number", kNumber, "a card number: without its check digit for luhn-digit"},
       {"card-pvv", kCardPvv, "verify-pvv: the card's PVV, 4 digits"},
       {"card-offset", kCardOffset, "verify-offset: the card's IBM 3624 offset"},
       {"card-cvv", kCardCvv, "verify-cvv: the card's CVV, CVV2 or iCVV, 3 digits"},
       {"icc-key", kIccKey,
        "cvc3: the ICC key (KDCVC3), 16 bytes in hex (empty: derived from --imk, --pan, --psn)",
        kSecret},
       {"imk", kImk, "cvc3: the issuer master key for CVC3 (IMK-CVC3), 16 bytes in hex", kSecret},
       {"psn", kPsn, "cvc3: the PAN sequence number, 2 decimal digits"},
       {"track-data", kTrackData,
        "cvc3: the track as personalised, without sentinels (track 2: digits and D)"},
       {"atc", kAtc, "cvc3: the application transaction counter, 2 bytes in hex"},
       {"un", kUn, "cvc3: the unpredictable number, 4 bytes in hex"}},
      {kKinds.Choice("kind",
                     "the card verification value: cvv (the stripe's), cvv2 (service code "
                     "000) or icvv (999)",
                     kKind),
       kTracks.Choice("track", "cvc3: the track --track-data holds, 2 or 1", kTrack)},
      {kPvk,
       kPvki,
       kPin,
       kOffset,
       kPan,
       kTable,
       kValidationData,
       kCvk,
       kExpiry,
       kServiceCode,
       kNumber,
       kCardPvv,
       kCardOffset,
       kCardCvv,
       kImk,
       kIccKey,
       kPsn,
       kAtc,
       kUn,
       kTrackData,
       {kPvv, "pvv"},
       {kTsp, "tsp"},
       {kNaturalPin, "natural-pin"},
       {kCvv, "cvv"},
       {kIvcvc3, "ivcvc3"},
       {kCvc3Binary, "cvc3-binary"},
       {kCvc3, "cvc3"},
       {kCheckDigit, "check-digit"},
       {kVerdict, "verdict"},
       {kNote, "note"}}};
  return page;
}

PressOutcome CardPage::Verdict(const std::string& computed, const std::string& typed,
                               const std::string& what) {
  const bool match = ConstantTimeEqual(Bytes(computed), Bytes(typed));
  verdict_.SetText(match ? kMatch : kNoMatch);
  if (match) return Done();
  return Note("The " + what + " does not match: computed " + computed + ", typed " + typed + ".");
}

PressOutcome CardPage::Pvv(bool verify) {
  const ReadSecret pvk = ReadSecretHex(pvk_.Text(), "PVK");
  if (!pvk.ok()) return Refuse(pvk.error);
  const std::string pan = WithoutBlanks(pan_.Text());
  PvvSteps steps;
  if (CardValueRefusal refusal = ComputeVisaPvv(pvk.bytes, WithoutBlanks(pvki_.Text()),
                                                WithoutBlanks(pin_.Text()), pan, steps))
    return Refuse(Describe(refusal, "PVK"));
  const std::string typed = WithoutBlanks(card_pvv_.Text());
  if (verify)
    if (std::string error = CheckCardValue(typed, steps.pvv, "PVV"); !error.empty())
      return Refuse(error);
  pvv_.SetText(steps.pvv);
  tsp_.SetText(steps.tsp);
  note_.SetText(LuhnNote(pan));
  return verify ? Verdict(steps.pvv, typed, "PVV") : Done();
}

PressOutcome CardPage::Ibm3624(bool pin_from_offset, bool verify) {
  vcl::TEdit& result = pin_from_offset ? pin_ : offset_;
  const ReadSecret pvk = ReadSecretHex(pvk_.Text(), "PVK");
  if (!pvk.ok()) return Refuse(pvk.error);
  const ReadBytes data = ReadHex(validation_data_.Text(), "Validation data");
  if (!data.ok()) return Refuse(data.error);
  Ibm3624Steps steps;
  const CardValueRefusal refusal =
      pin_from_offset ? ComputeIbm3624Pin(pvk.bytes, WithoutBlanks(table_.Text()), data.bytes,
                                          WithoutBlanks(offset_.Text()), steps)
                      : ComputeIbm3624Offset(pvk.bytes, WithoutBlanks(table_.Text()), data.bytes,
                                             WithoutBlanks(pin_.Text()), steps);
  if (refusal) return Refuse(Describe(refusal, "PVK"));
  const std::string typed = WithoutBlanks(card_offset_.Text());
  if (verify)
    if (std::string error = CheckCardValue(typed, steps.offset, "offset"); !error.empty())
      return Refuse(error);
  result.SetText(pin_from_offset ? steps.pin : steps.offset);
  natural_pin_.SetText(steps.natural_pin);
  return verify ? Verdict(steps.offset, typed, "offset") : Done();
}

PressOutcome CardPage::Cvv(bool verify) {
  const CvvKind kind = kKinds.Selected(kind_).kind;
  const ReadSecret cvk = ReadSecretHex(cvk_.Text(), "CVK");
  if (!cvk.ok()) return Refuse(cvk.error);
  const std::string service_code = WithoutBlanks(service_code_.Text());
  const std::string pan = WithoutBlanks(pan_.Text());
  CvvSteps steps;
  if (CardValueRefusal refusal = ComputeCvv(cvk.bytes, pan, WithoutBlanks(expiry_.Text()),
                                            CvvServiceCode(kind, service_code), steps))
    return Refuse(Describe(refusal, "CVK"));
  const std::string typed = WithoutBlanks(card_cvv_.Text());
  const std::string what = kKinds.Selected(kind_).item;
  if (verify)
    if (std::string error = CheckCardValue(typed, steps.cvv, what); !error.empty())
      return Refuse(error);
  cvv_.SetText(steps.cvv);
  note_.SetText(LuhnNote(pan));
  return verify ? Verdict(steps.cvv, typed, what) : Done();
}

bool CardPage::IccKeyTyped() const {
  const std::string text = icc_key_.Text();
  if (text.empty()) return false;
  // A key this page derived is derived again, unless nothing is left to derive it from.
  return text != derived_icc_key_ || imk_.Text().empty();
}

PressOutcome CardPage::Cvc3() {
  const bool typed = IccKeyTyped();
  derived_icc_key_.clear();
  last_press_ = {};
  Cvc3Input input;
  ReadSecret key;
  const std::string pan = WithoutBlanks(pan_.Text()), psn = WithoutBlanks(psn_.Text());
  if (typed) {
    key = ReadSecretHex(icc_key_.Text(), "ICC key");
    if (!key.ok()) return Refuse(key.error);
    input.icc_key = key.bytes;
  } else {
    if (imk_.Text().empty())
      return Refuse(
          "Type the ICC key, or the IMK, PAN and PAN sequence number it is derived from.");
    key = ReadSecretHex(imk_.Text(), "IMK");
    if (!key.ok()) return Refuse(key.error);
    input.imk = key.bytes;
    input.pan = pan;
    input.psn = psn;
  }
  input.track = kTracks.Selected(track_).track;
  // Track 1's characters all count, spaces too.
  const std::string track_data =
      input.track == 1 ? track_data_.Text() : WithoutBlanks(track_data_.Text());
  input.track_data = track_data;
  const ReadBytes atc = ReadHex(atc_.Text(), "ATC");
  if (!atc.ok()) return Refuse(atc.error);
  const ReadBytes un = ReadHex(un_.Text(), "Unpredictable number");
  if (!un.ok()) return Refuse(un.error);
  input.atc = atc.bytes;
  input.un = un.bytes;
  Cvc3Result result;
  if (Cvc3Refusal refusal = ComputeCvc3(input, result)) return Refuse(DescribeCvc3Refusal(refusal));
  if (!typed) {
    derived_icc_key_ = BytesToHex(result.icc_key);
    icc_key_.SetText(derived_icc_key_);
    last_press_.derived[kIccKey] = derived_icc_key_;
    note_.SetText(LuhnNote(pan));
  }
  ivcvc3_.SetText(BytesToHex(result.ivcvc3));
  cvc3_binary_.SetText(BytesToHex(result.cvc3_binary));
  cvc3_.SetText(result.cvc3);
  return Done();
}

PressOutcome CardPage::LuhnDigit() {
  char digit = '0';
  if (CardValueRefusal refusal = ComputeLuhnDigit(WithoutBlanks(number_.Text()), digit))
    return Refuse(Describe(refusal, "key"));
  check_digit_.SetText(std::string(1, digit));
  return Done();
}

PressOutcome CardPage::LuhnCheck() {
  const std::string number = WithoutBlanks(number_.Text());
  bool valid = false;
  char expected = '0';
  if (CardValueRefusal refusal = CheckLuhnDigit(number, valid, expected))
    return Refuse(Describe(refusal, "key"));
  check_digit_.SetText(std::string(1, expected));
  if (!valid)
    return Note("The number's check digit is " + number.substr(number.size() - 1) +
                "; the Luhn check digit of the digits before it is " + std::string(1, expected) +
                ".");
  verdict_.SetText(kValid);
  return Done();
}

const PageEntry kCardPage = {CardPageDescription, BuildPage<CardPage>, [] { return kPageForm; }};

}  // namespace tobri
