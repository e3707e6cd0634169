#include "app/pages/rsa_page.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "app/hextext/hextext.h"
#include "bignum/digits.h"
#include "platform/sysutils.h"

namespace tobri {

namespace {

// The page's controls in the layout.
constexpr char kM[] = "Memo1", kE[] = "Edit3", kN[] = "Memo2", kResult[] = "Memo3",
               kTemp[] = "Edit2", kEightBits[] = "RadioButton7", kSixteenBits[] = "RadioButton8",
               kKo[] = "Button1";

}  // namespace

namespace {

// M and N hold at most 128 bytes, E at most 8 bytes.
constexpr size_t kMaxOperandDigits = 256;
constexpr size_t kMaxExponentDigits = 16;

// The texts are Latin-1: \xF3 is the accented o.
constexpr const char* kEmptyField = "Error... ";
constexpr const char* kNoDigits = "DATA ERROR, ";
constexpr const char* kMessageTooLong = "Data Maximo (128 bytes)";
constexpr const char* kMessageNotBelowModulus =
    "The message can not be equal to or greater than the module, Traducci\xF3n Google hihi Yelmar";

// The two messages whose wording differs between the widths.
template <class Digit>
struct WidthMessages;

template <>
struct WidthMessages<uint8_t> {
  static constexpr const char* kModulusTooLong = "Modulo Maximo (128 bytes)";
  static constexpr const char* kExponentTooLong = "Maximo EXP son (8 bytes)";
};

template <>
struct WidthMessages<uint16_t> {
  static constexpr const char* kModulusTooLong =
      "Maximo M\xF3"
      "dulo (128 bytes)";
  static constexpr const char* kExponentTooLong = "Maximo Exp(8 bytes)";
};

// Leading zeros up to the next multiple of `group` characters.
std::string PadToMultiple(const std::string& text, size_t group) {
  return std::string((group - text.size() % group) % group, '0') + text;
}

// A padded big-endian text into digits: its last group is digit 0. x must be zero.
template <class Digit>
void TextToDigits(const std::string& text, Digit* x) {
  constexpr size_t kGroup = DigitWidth<Digit>::kHexPerDigit;
  const size_t count = text.size() / kGroup;
  for (size_t i = 0; i < count; ++i)
    x[i] = static_cast<Digit>(HexGroupValue(text, text.size() - (i + 1) * kGroup, kGroup));
}

// The significant digits of r, highest first, each as exactly kHexPerDigit upper-case digits;
// empty for zero.
template <class Digit>
std::string DigitsToText(const Digit* r) {
  std::string text;
  for (int i = DigitsLength(r, DigitWidth<Digit>::kWorkingCapacity); i-- > 0;)
    text += vcl::IntToHex(r[i], DigitWidth<Digit>::kHexPerDigit);
  return text;
}

bool AnyEmpty(std::span<vcl::TControl* const> fields) {
  for (const vcl::TControl* field : fields)
    if (field->Text().empty()) return true;
  return false;
}

}  // namespace

RsaPage::RsaPage(const vcl::ControlSet& controls, vcl::TDialogs& dialogs)
    : memo1_(controls.Get<vcl::TMemo>(kM)),
      edit3_(controls.Get<vcl::TEdit>(kE)),
      memo2_(controls.Get<vcl::TMemo>(kN)),
      memo3_(controls.Get<vcl::TMemo>(kResult)),
      radio_button7_(controls.Get<vcl::TRadioButton>(kEightBits)),
      radio_button8_(controls.Get<vcl::TRadioButton>(kSixteenBits)),
      edit2_(controls.Get<vcl::TEdit>(kTemp)),
      dialogs_(dialogs) {}

void RsaPage::Register(HandlerTable& handlers) {
  handlers.Add(kKo, [this] { Button1Click(); });
}

PageDescription RsaPageDescription() {
  return {"rsa",
          "RSA: M ^ E mod N for M and N of up to 128 bytes and E of up to 8 bytes",
          "TabSheet1",
          {{"", {kKo}, kResult}},
          {{"m", kM, "M, up to 128 bytes in hex"},
           {"e", kE, "the exponent E, up to 8 bytes in hex", kSecret},
           {"n", kN, "the modulus N, up to 128 bytes in hex, greater than M"}},
          {{"width",
            {{"8", kEightBits}, {"16", kSixteenBits}},
            "digit width of the arithmetic, 8 (the default) or 16 bits",
            ""}},
          {kM, kE, kN, {kResult, "result"}, {kTemp, "time"}}};
}

void RsaPage::Button1Click() {
  // The time shown covers the whole click, the reading of the fields included.
  const uint64_t start = vcl::MillisecondClock();

  // M, N and E, in the order they are cleaned.
  vcl::TControl* const inputs[] = {&memo1_, &memo2_, &edit3_};
  if (AnyEmpty(inputs)) {
    dialogs_.MessageDlg(kEmptyField, vcl::TMsgDlgType::mtInformation);
    return;
  }
  // Cleaned, case kept, written back before any check.
  for (vcl::TControl* field : inputs) field->SetText(KeepHexDigits(field->Text()));
  if (AnyEmpty(inputs)) {
    dialogs_.MessageDlg(kNoDigits, vcl::TMsgDlgType::mtInformation);
    return;
  }

  bool computed = false;
  if (radio_button7_.Checked())
    computed = PowerInWidth<uint8_t>();
  else if (radio_button8_.Checked())
    computed = PowerInWidth<uint16_t>();
  if (!computed) return;

  const uint64_t end = vcl::MillisecondClock();
  // The seconds are kept in single precision, so 15 ms shows as 0.0149999996647239.
  const float seconds = static_cast<float>(static_cast<double>(end - start) * 0.001);
  edit2_.SetText(vcl::FloatToStr(seconds));
}

template <class Digit>
bool RsaPage::PowerInWidth() {
  using Messages = WidthMessages<Digit>;
  constexpr size_t kGroup = DigitWidth<Digit>::kHexPerDigit;

  // The padded texts go back into the fields, also when nothing was added and also when a
  // length check then rejects them.
  memo1_.SetText(PadToMultiple(memo1_.Text(), kGroup));
  memo2_.SetText(PadToMultiple(memo2_.Text(), kGroup));
  const std::string m_text = memo1_.Text();
  const std::string n_text = memo2_.Text();
  const std::string e_text = edit3_.Text();

  const char* rejection = nullptr;
  if (m_text.size() > kMaxOperandDigits)
    rejection = kMessageTooLong;
  else if (n_text.size() > kMaxOperandDigits)
    rejection = Messages::kModulusTooLong;
  else if (e_text.size() > kMaxExponentDigits)
    rejection = Messages::kExponentTooLong;
  if (rejection != nullptr) {
    dialogs_.MessageDlg(rejection, vcl::TMsgDlgType::mtError);
    return false;
  }

  DigitNumber<Digit> m{};
  DigitNumber<Digit> n{};
  TextToDigits(m_text, m.data());
  TextToDigits(n_text, n.data());
  // Also rejects N = 0.
  if (DigitsCompare(m.data(), n.data()) != 2) {
    dialogs_.MessageDlg(kMessageNotBelowModulus, vcl::TMsgDlgType::mtError);
    return false;
  }

  // Up to 16 digits, read as the 64-bit pattern. E = 0 gives 1 mod N.
  const uint64_t e = static_cast<uint64_t>(vcl::StrToInt64("$" + e_text));
  DigitWideNumber<Digit> r{};
  DigitsPowMod(m.data(), n.data(), e, r.data());
  memo3_.SetText(DigitsToText(r.data()));
  return true;
}

const PageEntry kRsaPage = {RsaPageDescription, BuildPage<RsaPage>};

}  // namespace tobri
