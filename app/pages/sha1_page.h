// The "SHA1" page: the SHA-1 digest (FIPS 180-4) of a byte string typed as hexadecimal text.
#pragma once

#include "app/handler_table.h"
#include "app/page_description.h"
#include "app/page_entry.h"
#include "platform/control_set.h"
#include "platform/dialogs.h"

namespace tobri {

class Sha1Page {
 public:
  Sha1Page(const vcl::ControlSet& controls, vcl::TDialogs& dialogs);
  void Register(HandlerTable& handlers);

  void Button15Click();  // Calculate

 private:
  vcl::TMemo& memo10_;  // Data
  vcl::TMemo& memo11_;  // HASH
  vcl::TDialogs& dialogs_;
};

PageDescription Sha1PageDescription();

extern const PageEntry kSha1Page;

}  // namespace tobri
