// The Workbench "Modes" page: a whole message through DES, 3DES, AES, IDEA or CAST-128 in ECB,
// CBC, CFB, CFB-8, OFB or CTR, with padding for the block modes, read and shown as hex, text or
// Base64.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/handler_table.h"
#include "app/page_description.h"
#include "app/page_entry.h"
#include "ciphers/cipher_direction.h"
#include "platform/control_set.h"
#include "platform/dialogs.h"

namespace tobri {

// The most data one press takes.
inline constexpr size_t kMaxModesDataBytes = size_t{1} << 20;

class ModesPage {
 public:
  ModesPage(const vcl::ControlSet& controls, vcl::TDialogs& dialogs);
  void Register(HandlerTable& handlers);

 private:
  PressOutcome Crypt(CipherDirection direction);
  void CheckChoices();
  void ShowInputs();
  // The last result again, in the format now chosen, while the page still shows it.
  void Redraw();
  PressOutcome Refuse(const std::string& message);

  vcl::TComboBox& cipher_;
  vcl::TComboBox& mode_;
  vcl::TComboBox& padding_;
  vcl::TEdit& key_;
  vcl::TEdit& iv_;
  vcl::TComboBox& data_format_;
  vcl::TMemo& data_;
  vcl::TComboBox& result_format_;
  vcl::TMemo& result_;
  vcl::TEdit& variant_;
  vcl::TEdit& counts_;
  vcl::TDialogs& dialogs_;
  // The bytes of the last result and the counts written with them: an edit or a refusal empties
  // both, and then there is nothing to redraw.
  std::vector<uint8_t> last_result_;
  std::string last_counts_;
};

PageDescription ModesPageDescription();

extern const PageEntry kModesPage;

}  // namespace tobri
