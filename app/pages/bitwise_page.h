// The "Tobri Mama" page: XOR, AND, OR of two byte strings A and B, or NOT of A, byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/handler_table.h"
#include "app/page_description.h"
#include "app/page_entry.h"
#include "platform/control_set.h"
#include "platform/dialogs.h"

namespace tobri {

class BitwisePage {
 public:
  BitwisePage(const vcl::ControlSet& controls, vcl::TDialogs& dialogs);
  void Register(HandlerTable& handlers);

  void Button11Click();  // Calculate: C = A op B, or C = NOT A

 private:
  // At most 100 bytes, 200 digits, per field.
  static constexpr size_t kMaxBytes = 100;

  bool PrepareOperand(vcl::TMemo& memo, const char* empty_message, const char* long_message);
  static void ReadBytes(const vcl::TMemo& memo, uint8_t bytes[kMaxBytes]);

  vcl::TMemo& memo7_;  // A
  vcl::TMemo& memo8_;  // B
  vcl::TMemo& memo9_;  // C
  vcl::TRadioButton& radio_xor_;
  vcl::TRadioButton& radio_and_;
  vcl::TRadioButton& radio_or_;
  vcl::TRadioButton& radio_not_;
  vcl::TDialogs& dialogs_;
};

PageDescription BitwisePageDescription();

extern const PageEntry kBitwisePage;

}  // namespace tobri
