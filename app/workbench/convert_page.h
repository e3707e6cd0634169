// The Workbench "Convert" page: bytes or an unsigned number between hex, UTF-8 text, Base64 and
// decimal, and a swap that turns the result back into the data.
#pragma once

#include "app/handler_table.h"
#include "app/page_description.h"
#include "app/page_entry.h"
#include "platform/control_set.h"

namespace tobri {

// Decimal numbers up to this many digits are converted, both ways.
inline constexpr size_t kMaxDecimalDigits = 10000;

class ConvertPage {
 public:
  ConvertPage(const vcl::ControlSet& controls);
  void Register(HandlerTable& handlers);

 private:
  PressOutcome Convert();
  void Swap();

  vcl::TComboBox& from_;
  vcl::TComboBox& to_;
  vcl::TMemo& data_;
  vcl::TMemo& result_;
};

PageDescription ConvertPageDescription();

extern const PageEntry kConvertPage;

}  // namespace tobri
