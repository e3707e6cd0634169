// The Payments "Card" page: the Visa PVV and IBM 3624 offset and PIN under a PIN verification key,
// CVV, CVV2 and iCVV under a card verification key, and the Luhn check digit of a card number.
#pragma once

#include <string>

#include "app/handler_table.h"
#include "app/page_description.h"
#include "app/page_entry.h"
#include "platform/control_set.h"

namespace tobri {

class CardPage {
 public:
  CardPage(const vcl::ControlSet& controls);
  void Register(HandlerTable& handlers);

 private:
  PressOutcome Pvv();
  // The IBM 3624 method either way on one PVK, table and validation data: the offset of a typed
  // PIN, or the PIN of a typed offset, each with the natural PIN beside it.
  PressOutcome Ibm3624(bool pin_from_offset);
  PressOutcome Cvv();
  PressOutcome LuhnDigit();
  PressOutcome LuhnCheck();

  vcl::TEdit& pvk_;
  vcl::TEdit& pvki_;
  vcl::TEdit& pin_;
  vcl::TEdit& offset_;
  vcl::TEdit& pan_;
  vcl::TEdit& table_;
  vcl::TEdit& validation_data_;
  vcl::TComboBox& kind_;
  vcl::TEdit& cvk_;
  vcl::TEdit& expiry_;
  vcl::TEdit& service_code_;
  vcl::TEdit& number_;
  vcl::TEdit& pvv_;
  vcl::TEdit& natural_pin_;
  vcl::TEdit& cvv_;
  vcl::TEdit& check_digit_;
};

PageDescription CardPageDescription();

extern const PageEntry kCardPage;

}  // namespace tobri
