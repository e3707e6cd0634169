#include "app/payments/card_page.h"

#include <string>
#include <vector>

#include "app/choice_rows.h"
#include "app/payments/card_page.form.h"
#include "app/workbench/byte_text.h"
#include "payments/card_verification.h"
#include "payments/luhn.h"
#include "payments/pin_verification.h"
#include "tools/digits.h"

namespace tobri {

namespace {

// The page's controls in the layout. The PIN and the offset are typed by the user and written by
// the IBM 3624 presses that find them.
constexpr char kPvk[] = "cardpvk", kPvki[] = "cardpvki", kPin[] = "cardpin",
               kOffset[] = "cardoffset", kPan[] = "cardpan", kTable[] = "cardtable",
               kValidationData[] = "cardvalidation", kKind[] = "cardkind", kCvk[] = "cardcvk",
               kExpiry[] = "cardexpiry", kServiceCode[] = "cardservice", kNumber[] = "cardnumber",
               kPvv[] = "cardpvv", kNaturalPin[] = "cardnatural", kCvv[] = "cardcvv",
               kCheckDigit[] = "cardcheck";
constexpr char kPvvButton[] = "ButtonCardPvv", kOffsetButton[] = "ButtonCardOffset",
               kPinButton[] = "ButtonCardPin", kCvvButton[] = "ButtonCardCvv",
               kLuhnDigitButton[] = "ButtonCardLuhnDigit",
               kLuhnCheckButton[] = "ButtonCardLuhnCheck";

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
      check_digit_(controls.Get<vcl::TEdit>(kCheckDigit)) {}

void CardPage::Register(HandlerTable& handlers) {
  // Each press writes the fields only the page writes, and the IBM 3624 presses the PIN or offset
  // they find.
  auto writes = [](const char* input = nullptr) {
    std::vector<std::string> fields = {kPvv, kNaturalPin, kCvv, kCheckDigit};
    if (input != nullptr) fields.push_back(input);
    return PressWrites{fields};
  };
  handlers.Add(kPvvButton, writes(), [this] { return Pvv(); });
  handlers.Add(kOffsetButton, writes(kOffset), [this] { return Ibm3624(false); });
  handlers.Add(kPinButton, writes(kPin), [this] { return Ibm3624(true); });
  handlers.Add(kCvvButton, writes(), [this] { return Cvv(); });
  handlers.Add(kLuhnDigitButton, writes(), [this] { return LuhnDigit(); });
  handlers.Add(kLuhnCheckButton, writes(), [this] { return LuhnCheck(); });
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
       {"luhn-check", {kLuhnCheckButton}, kCheckDigit}},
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
       {"number", kNumber, "a card number: without its check digit for luhn-digit"}},
      {kKinds.Choice("kind",
                     "the card verification value: cvv (the stripe's), cvv2 (service code "
                     "000) or icvv (999)",
                     kKind)},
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
       {kPvv, "pvv"},
       {kNaturalPin, "natural-pin"},
       {kCvv, "cvv"},
       {kCheckDigit, "check-digit"}}};
  return page;
}

PressOutcome CardPage::Pvv() {
  const ReadSecret pvk = ReadSecretHex(pvk_.Text(), "PVK");
  if (!pvk.ok()) return Refuse(pvk.error);
  PvvSteps steps;
  if (CardValueRefusal refusal =
          ComputeVisaPvv(pvk.bytes, WithoutBlanks(pvki_.Text()), WithoutBlanks(pin_.Text()),
                         WithoutBlanks(pan_.Text()), steps))
    return Refuse(Describe(refusal, "PVK"));
  pvv_.SetText(steps.pvv);
  return Done();
}

PressOutcome CardPage::Ibm3624(bool pin_from_offset) {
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
  result.SetText(pin_from_offset ? steps.pin : steps.offset);
  natural_pin_.SetText(steps.natural_pin);
  return Done();
}

PressOutcome CardPage::Cvv() {
  const CvvKind kind = kKinds.Selected(kind_).kind;
  const ReadSecret cvk = ReadSecretHex(cvk_.Text(), "CVK");
  if (!cvk.ok()) return Refuse(cvk.error);
  const std::string service_code = WithoutBlanks(service_code_.Text());
  CvvSteps steps;
  if (CardValueRefusal refusal =
          ComputeCvv(cvk.bytes, WithoutBlanks(pan_.Text()), WithoutBlanks(expiry_.Text()),
                     CvvServiceCode(kind, service_code), steps))
    return Refuse(Describe(refusal, "CVK"));
  cvv_.SetText(steps.cvv);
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
  if (!valid)
    return Refuse("The number's check digit is " + number.substr(number.size() - 1) +
                  "; the Luhn check digit of the digits before it is " + std::string(1, expected) +
                  ".");
  check_digit_.SetText(std::string(1, expected));
  return Done();
}

const PageEntry kCardPage = {CardPageDescription, BuildPage<CardPage>, [] { return kPageForm; }};

}  // namespace tobri
