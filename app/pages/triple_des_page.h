// The "3DES" page: one or two independent 8-byte blocks under a 16-byte two-key triple-DES key,
// the number of blocks chosen with the radio buttons "16 Bytes" and "8 Bytes".
#pragma once

#include "app/handler_table.h"
#include "app/page_description.h"
#include "app/page_entry.h"
#include "ciphers/cipher_direction.h"
#include "platform/control_set.h"
#include "platform/dialogs.h"

namespace tobri {

class TripleDesPage {
 public:
  TripleDesPage(const vcl::ControlSet& controls, vcl::TDialogs& dialogs);
  void Register(HandlerTable& handlers);

  void Button18Click();      // Encrypt
  void Button19Click();      // Decrypt
  void RadioButton1Click();  // "16 Bytes"
  void RadioButton3Click();  // "8 Bytes"

 private:
  void Run(CipherDirection direction);

  vcl::TEdit& data3des_;
  vcl::TEdit& key3des_;
  vcl::TEdit& result3des_;
  vcl::TLabel& label44_;
  vcl::TRadioButton& radio_button1_;
  vcl::TRadioButton& radio_button3_;
  vcl::TDialogs& dialogs_;
};

PageDescription TripleDesPageDescription();

extern const PageEntry kTripleDesPage;

}  // namespace tobri
