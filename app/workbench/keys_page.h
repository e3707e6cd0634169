// The Workbench "Keys" page: a key's check value (zero block, CMAC or ones), the odd parity of a
// DES key checked and fixed, and a key combined from two or three components with every check
// value shown, as at a key ceremony: the cipher and key size the values were computed with, the
// combined key's parity (made odd on request), and a warning when components are equal or the
// key is all zeros.
#pragma once

#include "app/handler_table.h"
#include "app/page_description.h"
#include "app/page_entry.h"
#include "platform/control_set.h"

namespace tobri {

class KeysPage {
 public:
  KeysPage(const vcl::ControlSet& controls);
  void Register(HandlerTable& handlers);

 private:
  PressOutcome CheckValue();
  PressOutcome CheckParity();
  PressOutcome FixParity();
  PressOutcome Combine();

  vcl::TEdit& key_;
  vcl::TComboBox& family_;
  vcl::TComboBox& method_;
  vcl::TEdit& length_;
  vcl::TEdit& check_value_;
  vcl::TEdit& parity_;
  vcl::TEdit& fixed_;
  vcl::TEdit* components_[3];
  vcl::TEdit* component_values_[3];
  vcl::TEdit& combined_;
  vcl::TEdit& combined_value_;
  vcl::TEdit& value_cipher_;
  vcl::TComboBox& make_parity_;
  vcl::TEdit& combined_parity_;
  vcl::TEdit& warning_;
};

PageDescription KeysPageDescription();

extern const PageEntry kKeysPage;

}  // namespace tobri
