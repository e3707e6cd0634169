// The Payments "Card" page: the Visa PVV and IBM 3624 offset and PIN under a PIN verification key,
// CVV, CVV2 and iCVV under a card verification key, and the Luhn check digit of a card number.
#pragma once

#include <initializer_list>
#include <string>

#include "app/handler_table.h"
#include "app/page_description.h"
#include "app/page_entry.h"
#include "platform/control_set.h"
#include "platform/dialogs.h"

namespace tobri {

class CardPage {
 public:
  CardPage(const vcl::ControlSet& controls, vcl::TDialogs& dialogs);
  void Register(HandlerTable& handlers);

 private:
  void Pvv();
  // The IBM 3624 method either way on one PVK, table and validation data: the offset of a typed
  // PIN, or the PIN of a typed offset, each with the natural PIN beside it.
  void Ibm3624(bool pin_from_offset);
  void Cvv();
  void LuhnDigit();
  void LuhnCheck();

  // Empties the fields only the page writes, and those of `inputs` (fields that are also typed
  // into) that the press at hand writes: a refused press leaves none of its results showing.
  void ClearResults(std::initializer_list<vcl::TControl*> inputs);
  void Refuse(const std::string& message);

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
  vcl::TDialogs& dialogs_;
};

PageDescription CardPageDescription();

extern const PageEntry kCardPage;

}  // namespace tobri
