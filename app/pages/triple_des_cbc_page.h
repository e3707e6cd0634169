// The "3DES CBC" page: two 8-byte blocks chained in CBC mode from the IV field, under a 16-byte
// two-key triple-DES key.
#pragma once

#include "app/handler_table.h"
#include "app/page_description.h"
#include "app/page_entry.h"
#include "ciphers/cipher_direction.h"
#include "platform/control_set.h"
#include "platform/dialogs.h"

namespace tobri {

class TripleDesCbcPage {
 public:
  TripleDesCbcPage(const vcl::ControlSet& controls, vcl::TDialogs& dialogs);
  void Register(HandlerTable& handlers);

  void Button12Click();  // Encrypt
  void Button13Click();  // Decrypt

 private:
  void Run(CipherDirection direction);

  vcl::TEdit& data3descbc_;
  vcl::TEdit& iv3descbc_;
  vcl::TEdit& key3descbc_;
  vcl::TEdit& result3descbc_;
  vcl::TDialogs& dialogs_;
};

PageDescription TripleDesCbcPageDescription();

extern const PageEntry kTripleDesCbcPage;

}  // namespace tobri
