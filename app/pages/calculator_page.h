// The "Tobri Papa" page: a calculator for unsigned integers of up to 1024 hexadecimal digits.
// Fields A (Memo12) and B (Memo13) are inputs; C (Memo14) is the result of the seven C operations
// and the modulus of the five D operations, whose result goes to D (Memo15).
#pragma once

#include <array>
#include <string>

#include "app/handler_table.h"
#include "app/page_description.h"
#include "app/page_entry.h"
#include "bignum/multiword.h"
#include "platform/control_set.h"
#include "platform/dialogs.h"

namespace tobri {

// A cleaned text of 1 ... 1024 digits as a number: the last 8 digits become word 0, the first
// digit typed is the most significant. The text is left-padded with "0" to whole words here only.
void HexToMultiWord(const std::string& digits, MultiWord& number);

// Upper case without leading zeros ("F", "100000000"); zero is "00".
std::string MultiWordToHex(const MultiWord& number);

class CalculatorPage {
 public:
  CalculatorPage(const vcl::ControlSet& controls, vcl::TDialogs& dialogs);
  void Register(HandlerTable& handlers);

  void BitBtn1Click();  // Calculate

  // The operations are chosen by RadioButton13 ... RadioButton23, tested in that order; when none
  // of them is checked the operation is the gcd (RadioButton24 is never read).
  static constexpr int kRadioCount = 11;
  using OperationRadios = std::array<vcl::TRadioButton*, kRadioCount>;

 private:
  struct Operands;
  // Steps up to the length limits: read, clean, write back, check. False when a message ended
  // the click.
  bool ReadOperands(bool modular, Operands& operands);

  vcl::TMemo& a_;  // Memo12
  vcl::TMemo& b_;  // Memo13
  vcl::TMemo& c_;  // Memo14
  vcl::TMemo& d_;  // Memo15
  OperationRadios operations_;
  vcl::TDialogs& dialogs_;
};

PageDescription CalculatorPageDescription();

extern const PageEntry kCalculatorPage;

}  // namespace tobri
