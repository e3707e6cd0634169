// The Payments "TLV" page: BER-TLV data decoded into one line per data object, nested objects
// indented under their template, each named from the EMV tag dictionary and text elements shown
// as text; or a data object list read as its tags and lengths. Data cut short shows what was
// decoded before the break.
#pragma once

#include "app/handler_table.h"
#include "app/page_description.h"
#include "app/page_entry.h"
#include "platform/control_set.h"

namespace tobri {

class TlvPage {
 public:
  TlvPage(const vcl::ControlSet& controls);
  void Register(HandlerTable& handlers);

 private:
  PressOutcome Decode();
  PressOutcome DecodeList();

  vcl::TMemo& data_;
  vcl::TMemo& decoded_;
};

PageDescription TlvPageDescription();

extern const PageEntry kTlvPage;

}  // namespace tobri
