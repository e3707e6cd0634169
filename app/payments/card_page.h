// The Payments "Card" page: the Visa PVV and IBM 3624 offset and PIN under a PIN verification key,
// CVV, CVV2 and iCVV under a card verification key, Mastercard's dynamic CVC3 under the ICC key,
// and the Luhn check digit of a card number; each value computed, or compared with the card's.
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
  // Each value computed, and, with `verify`, compared with the card's value typed beside it.
  PressOutcome Pvv(bool verify);
  // The IBM 3624 method either way on one PVK, table and validation data: the offset of a typed
  // PIN (compared with the card's offset when verifying), or the PIN of a typed offset, each with
  // the natural PIN beside it.
  PressOutcome Ibm3624(bool pin_from_offset, bool verify = false);
  PressOutcome Cvv(bool verify);
  PressOutcome Cvc3();
  PressOutcome LuhnDigit();
  PressOutcome LuhnCheck();
  // Writes the verdict of a computed value against the card's: a mismatch is the page's message,
  // the computed value staying beside the typed one.
  PressOutcome Verdict(const std::string& computed, const std::string& typed,
                       const std::string& what);
  // The ICC key a CVC3 press reads: typed, or derived again from the IMK when this page wrote it.
  bool IccKeyTyped() const;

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
  vcl::TEdit& card_pvv_;
  vcl::TEdit& card_offset_;
  vcl::TEdit& card_cvv_;
  vcl::TEdit& icc_key_;
  vcl::TEdit& imk_;
  vcl::TEdit& psn_;
  vcl::TComboBox& track_;
  vcl::TEdit& track_data_;
  vcl::TEdit& atc_;
  vcl::TEdit& un_;
  vcl::TEdit& tsp_;
  vcl::TEdit& verdict_;
  vcl::TEdit& cvc3_;
  vcl::TEdit& cvc3_binary_;
  vcl::TEdit& ivcvc3_;
  vcl::TMemo& note_;
  std::string derived_icc_key_;  // the ICC key the last CVC3 press derived, as written
  PressRecord last_press_;
};

PageDescription CardPageDescription();

extern const PageEntry kCardPage;

}  // namespace tobri
