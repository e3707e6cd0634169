#include "app/form.h"

#include "platform/exceptions.h"

namespace tobri {

TForm1::TForm1(vcl::ControlSet& controls, vcl::TDialogs& dialogs)
    : controls_(controls),
      dialogs_(dialogs),
      idea_(kIdeaBlanks, controls, dialogs),
      aes_(kAesBlanks, controls, dialogs),
      cast128_(kCast128Blanks, controls, dialogs),
      des_(kDesBlanks, controls, dialogs),
      triple_des_(controls, dialogs),
      triple_des_cbc_(controls, dialogs),
      sha1_(controls, dialogs),
      byte_tools_(controls),
      bitwise_(controls, dialogs),
      rsa_(controls, dialogs),
      calculator_(controls, dialogs),
      modes_(controls, dialogs),
      convert_(controls, dialogs),
      keys_(controls, dialogs),
      mac_(controls, dialogs),
      hash_(controls, dialogs) {
  idea_.Register(handlers_);
  aes_.Register(handlers_);
  cast128_.Register(handlers_);
  des_.Register(handlers_);
  triple_des_.Register(handlers_);
  triple_des_cbc_.Register(handlers_);
  sha1_.Register(handlers_);
  byte_tools_.Register(handlers_);
  bitwise_.Register(handlers_);
  rsa_.Register(handlers_);
  calculator_.Register(handlers_);
  modes_.Register(handlers_);
  convert_.Register(handlers_);
  keys_.Register(handlers_);
  mac_.Register(handlers_);
  hash_.Register(handlers_);
}

const std::vector<PageDescription>& PageDescriptions() {
  static const std::vector<PageDescription> pages = {
      IdeaPageDescription(),    AesPageDescription(),       Cast128PageDescription(),
      DesPageDescription(),     TripleDesPageDescription(), TripleDesCbcPageDescription(),
      Sha1PageDescription(),    RsaPageDescription(),       FlipPageDescription(),
      BytesPageDescription(),   BitwisePageDescription(),   CalculatorPageDescription(),
      ModesPageDescription(), ConvertPageDescription(), KeysPageDescription(), MacPageDescription(),
      HashPageDescription(),
  };
  return pages;
}

void TForm1::FormCreate() {
  controls_.Get<vcl::TForm>("Form1").SetBorderIcons(vcl::biSystemMenu | vcl::biMinimize);
  dialogs_.MessageBox(kStartupNotice, kStartupNotice);
}

void TForm1::Click(const std::string& control) {
  try {
    if (auto* radio = dynamic_cast<vcl::TRadioButton*>(controls_.Find(control)))
      radio->SetChecked(true);
    if (const HandlerTable::Handler* handler = handlers_.Find(control)) (*handler)();
  } catch (...) {
    dialogs_.ShowException(vcl::CurrentExceptionMessage());
  }
}

}  // namespace tobri
