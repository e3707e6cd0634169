// The Workbench "Hash" page: every common message digest of data typed as hex, text or Base64.
#pragma once

#include "app/handler_table.h"
#include "app/page_description.h"
#include "app/page_entry.h"
#include "platform/control_set.h"

namespace tobri {

// 64 MiB: a file piped into the command line.
inline constexpr size_t kMaxHashedBytes = size_t{64} << 20;

class HashPage {
 public:
  HashPage(const vcl::ControlSet& controls);
  void Register(HandlerTable& handlers);

 private:
  PressOutcome Hash();

  vcl::TComboBox& algorithm_;
  vcl::TComboBox& format_;
  vcl::TMemo& data_;
  vcl::TMemo& digest_;
};

PageDescription HashPageDescription();

extern const PageEntry kHashPage;

}  // namespace tobri
