// The Payments "Key block" page: key blocks of ASC X9 TR-31, ANSI X9.143 and ISO 20038, versions
// A to D. Unwrap authenticates a block under its KBPK and shows the key, the check values of key
// and KBPK and each header field beside its meaning; wrap binds a key to a typed header under a
// KBPK, its padding typed or drawn from the system's random source, and refuses a header or key no
// HSM would wrap; read header shows a block's header without the KBPK.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "app/handler_table.h"
#include "app/page_description.h"
#include "app/page_entry.h"
#include "platform/control_set.h"

namespace tobri {

struct KeyBlockHeader;

class KeyBlockPage {
 public:
  KeyBlockPage(const vcl::ControlSet& controls);
  void Register(HandlerTable& handlers);

 private:
  // A header field as unwrap shows it: its own characters, and its meaning in the label beside.
  struct HeaderRow {
    vcl::TEdit& field;
    vcl::TLabel& meaning;
  };
  static constexpr size_t kHeaderRows = 6;

  PressOutcome Unwrap();
  PressOutcome Wrap();
  PressOutcome ReadHeader();
  void ShowHeader(const KeyBlockHeader& header);
  void ShowCheckValues(char version, char algorithm, std::span<const uint8_t> key,
                       std::span<const uint8_t> kbpk);

  vcl::TEdit& kbpk_;
  vcl::TMemo& block_;
  vcl::TEdit& header_;
  vcl::TComboBox& obfuscate_;
  vcl::TEdit& key_;
  vcl::TEdit& padding_;
  vcl::TEdit& kcv_;
  vcl::TLabel& kcv_method_;
  vcl::TEdit& kbpk_kcv_;
  vcl::TLabel& kbpk_kcv_method_;
  vcl::TEdit& length_;
  std::array<HeaderRow, kHeaderRows> rows_;
  vcl::TMemo& optional_blocks_;
  vcl::TMemo& optional_names_;
  vcl::TMemo& note_;
  PressRecord last_press_;  // the padding the last wrap drew, until an input is edited
};

PageDescription KeyBlockPageDescription();

extern const PageEntry kKeyBlockPage;

}  // namespace tobri
