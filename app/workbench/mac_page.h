// The Workbench "MAC" page: CBC-MAC (ISO/IEC 9797-1 MAC algorithm 1) with DES, 3DES or AES, the
// retail MAC (MAC algorithm 3, ANSI X9.19), CMAC with AES or 3DES and HMAC with the SHA-1 and
// SHA-2 hashes, computed over data typed as hex, text or Base64, or checked against a typed MAC.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/handler_table.h"
#include "app/page_description.h"
#include "app/page_entry.h"
#include "platform/control_set.h"

namespace tobri {

class MacPage {
 public:
  MacPage(const vcl::ControlSet& controls);
  void Register(HandlerTable& handlers);

 private:
  PressOutcome Compute();
  PressOutcome Verify();
  // Enables the lists the chosen algorithm reads and disables the others.
  void EnableLists();
  // The whole MAC of the page's data under its key and choices; an error when the fields do not
  // allow one.
  std::string ComputeWholeMac(std::vector<uint8_t>& mac) const;

  vcl::TComboBox& algorithm_;
  vcl::TComboBox& cipher_;
  vcl::TComboBox& hash_;
  vcl::TComboBox& padding_;
  vcl::TComboBox& format_;
  vcl::TEdit& key_;
  vcl::TEdit& length_;
  vcl::TMemo& data_;
  vcl::TEdit& result_;
  vcl::TEdit& expected_;
  vcl::TEdit& verdict_;
};

PageDescription MacPageDescription();

extern const PageEntry kMacPage;

}  // namespace tobri
