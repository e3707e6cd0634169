#include "app/pages/bitwise_page.h"

#include <string>

#include "app/hextext/hextext.h"
#include "tools/byte_tools.h"

namespace tobri {

namespace {

// The page's controls in the layout.
constexpr char kA[] = "Memo7", kB[] = "Memo8", kC[] = "Memo9", kXor[] = "RadioButton2",
               kAnd[] = "RadioButton4", kOr[] = "RadioButton5", kNot[] = "RadioButton6",
               kCalculate[] = "Button11";

}  // namespace

BitwisePage::BitwisePage(const vcl::ControlSet& controls, vcl::TDialogs& dialogs)
    : memo7_(controls.Get<vcl::TMemo>(kA)),
      memo8_(controls.Get<vcl::TMemo>(kB)),
      memo9_(controls.Get<vcl::TMemo>(kC)),
      radio_xor_(controls.Get<vcl::TRadioButton>(kXor)),
      radio_and_(controls.Get<vcl::TRadioButton>(kAnd)),
      radio_or_(controls.Get<vcl::TRadioButton>(kOr)),
      radio_not_(controls.Get<vcl::TRadioButton>(kNot)),
      dialogs_(dialogs) {}

void BitwisePage::Register(HandlerTable& handlers) {
  handlers.Add(kCalculate, [this] { Button11Click(); });
}

PageDescription BitwisePageDescription() {
  return {"bitwise",
          "Tobri Mama: C = A XOR B, A AND B, A OR B or NOT A, byte by byte",
          "TabSheet9",
          {{"xor", {kXor, kCalculate}, kC},
           {"and", {kAnd, kCalculate}, kC},
           {"or", {kOr, kCalculate}, kC},
           {"not", {kNot, kCalculate}, kC}},
          {{"a", kA, "A, up to 100 bytes in hex"}, {"b", kB, "B, as long as A (not read by not)"}},
          {},
          {kA, kB, {kC, "result"}}};
}

// Cleans a field, pads it to an even number of digits with a leading "0" and checks its
// length; the field keeps each rewritten text even when a message ends the click. Returns
// false when a message was shown.
bool BitwisePage::PrepareOperand(vcl::TMemo& memo, const char* empty_message,
                                 const char* long_message) {
  if (memo.Text().empty()) {
    dialogs_.MessageDlg(empty_message, vcl::TMsgDlgType::mtInformation);
    return false;
  }
  memo.SetText(KeepHexDigits(memo.Text()));
  std::string digits = memo.Text();
  if (digits.empty()) {
    dialogs_.MessageDlg(empty_message, vcl::TMsgDlgType::mtInformation);
    return false;
  }
  if (digits.size() % 2 != 0) digits = "0" + digits;
  memo.SetText(digits);
  if (memo.Text().size() > 2 * kMaxBytes) {
    dialogs_.MessageDlg(long_message, vcl::TMsgDlgType::mtError);
    return false;
  }
  return true;
}

// Byte i is the digit pair that starts at character 2i, first digit the high half.
void BitwisePage::ReadBytes(const vcl::TMemo& memo, uint8_t bytes[kMaxBytes]) {
  const std::string digits = memo.Text();
  for (size_t i = 0; i < digits.size() / 2; ++i)
    bytes[i] = static_cast<uint8_t>(HexGroupValue(digits, 2 * i, 2));
}

void BitwisePage::Button11Click() {
  uint8_t a[kMaxBytes] = {}, b[kMaxBytes] = {}, c[kMaxBytes] = {};

  if (!PrepareOperand(memo7_, "Valor A", " Maximo Valor A (100 bytes)")) return;
  const size_t n = memo7_.Text().size() / 2;
  ReadBytes(memo7_, a);

  if (radio_not_.Checked()) {
    BytesNot(a, c, n);  // B is neither read nor rewritten
  } else {
    if (!PrepareOperand(memo8_, "Valor B", "Maximo Valor B (100 bytes)")) return;
    if (memo7_.Text().size() != memo8_.Text().size()) {
      dialogs_.MessageDlg("A No = B (Error)", vcl::TMsgDlgType::mtInformation);
      return;
    }
    ReadBytes(memo8_, b);
    if (radio_xor_.Checked())
      BytesXor(a, b, c, n);
    else if (radio_and_.Checked())
      BytesAnd(a, b, c, n);
    else if (radio_or_.Checked())
      BytesOr(a, b, c, n);
  }
  memo9_.SetText(BytesToHex(c, n));
}

const PageEntry kBitwisePage = {BitwisePageDescription, BuildPage<BitwisePage>};

}  // namespace tobri
