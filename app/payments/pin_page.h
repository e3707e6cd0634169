// The Payments "PIN block" page: ISO 9564-1 PIN blocks of formats 0 to 4 made from a PIN and PAN,
// read back, enciphered under a triple DES or AES key, deciphered and translated to another key
// and format, showing the PIN field, PAN field and clear blocks an HSM log shows beside the block.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/handler_table.h"
#include "app/page_description.h"
#include "app/page_entry.h"
#include "platform/control_set.h"

namespace tobri {

struct PinBlockSteps;

class PinPage {
 public:
  PinPage(const vcl::ControlSet& controls);
  void Register(HandlerTable& handlers);

 private:
  PressOutcome Encode();
  PressOutcome Decode();
  PressOutcome Encrypt();
  PressOutcome Decrypt();
  PressOutcome Translate();

  // The format the drop-down list shows, 0 to 4.
  int ChosenFormat() const;
  // The fill typed, or fill digits drawn from the system's random source when none is, for a PIN
  // of pin_digits digits; an error when that source fails.
  std::string FillOrRandom(int format, size_t pin_digits, std::string& fill) const;
  // Shows the PIN field and PAN field of a block read, and notes a PAN that fails the Luhn check.
  void ShowFields(const PinBlockSteps& steps, const std::string& pan);
  // A press that drew its fill notes it, for a copied command line that gives the same block.
  void NoteDraw(const std::string& fill);
  // Runs a press afresh: what the last one drew is forgotten first.
  PressOutcome Press(PressOutcome (PinPage::*press)()) {
    last_press_ = {};
    return (this->*press)();
  }

  vcl::TComboBox& format_;
  vcl::TEdit& pin_;
  vcl::TEdit& pan_;
  vcl::TEdit& fill_;
  vcl::TEdit& key_;
  vcl::TLabel& key_kind_;
  vcl::TEdit& pin_field_;
  vcl::TEdit& pan_field_;
  vcl::TEdit& pin_block_;
  vcl::TEdit& encrypted_;
  vcl::TComboBox& to_format_;
  vcl::TEdit& to_key_;
  vcl::TLabel& to_key_kind_;
  vcl::TEdit& to_pan_;
  vcl::TEdit& to_pin_block_;
  vcl::TEdit& translated_;
  vcl::TMemo& note_;
  PressRecord last_press_;  // the fill the last press drew, until an input is edited
};

PageDescription PinPageDescription();

extern const PageEntry kPinPage;

}  // namespace tobri
