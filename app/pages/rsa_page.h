// The "RSA" page: M ^ E mod N for M and N of up to 128 bytes and a 64-bit exponent, in 8-bit or
// 16-bit digits as the user picks, with the seconds the click took.
#pragma once

#include <string>

#include "app/handler_table.h"
#include "app/page_description.h"
#include "app/page_entry.h"
#include "platform/control_set.h"
#include "platform/dialogs.h"

namespace tobri {

class RsaPage {
 public:
  RsaPage(const vcl::ControlSet& controls, vcl::TDialogs& dialogs);
  void Register(HandlerTable& handlers);

  void Button1Click();  // "KO"

 private:
  // Pads M and N, checks the lengths, computes and writes the result in one digit width.
  // False when a message ended the click.
  template <class Digit>
  bool PowerInWidth();

  vcl::TMemo& memo1_;                 // M
  vcl::TEdit& edit3_;                 // E
  vcl::TMemo& memo2_;                 // N
  vcl::TMemo& memo3_;                 // the result
  vcl::TRadioButton& radio_button7_;  // 8-bit digits
  vcl::TRadioButton& radio_button8_;  // 16-bit digits
  vcl::TEdit& edit2_;                 // seconds
  vcl::TDialogs& dialogs_;
};

PageDescription RsaPageDescription();

extern const PageEntry kRsaPage;

}  // namespace tobri
