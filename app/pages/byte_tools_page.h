// The "ByteFlope" and "Bytes" pages: byte-order reversal and byte count of a field's raw text.
// Neither cleans its input nor shows a message; CR LF between memo lines counts as two
// characters.
#pragma once

#include "app/handler_table.h"
#include "app/page_description.h"
#include "app/page_entry.h"
#include "platform/control_set.h"

namespace tobri {

class FlipPage {
 public:
  explicit FlipPage(const vcl::ControlSet& controls);
  void Register(HandlerTable& handlers);

  void Button10Click();  // ByteFlope "KO": Memo5 = Memo4 with its byte order reversed

 private:
  vcl::TMemo& memo4_;
  vcl::TMemo& memo5_;
};

class BytesPage {
 public:
  explicit BytesPage(const vcl::ControlSet& controls);
  void Register(HandlerTable& handlers);

  void Button2Click();  // Bytes "KO": Label11 = how many bytes Memo6 holds

 private:
  vcl::TMemo& memo6_;
  vcl::TLabel& label11_;
};

PageDescription FlipPageDescription();
PageDescription BytesPageDescription();

extern const PageEntry kFlipPage;
extern const PageEntry kBytesPage;

}  // namespace tobri
