// The main window's form: its controls, found by name in the layout, and the click handlers of
// every page. The same form runs on Qt widgets in the window and on in-memory controls.
#pragma once

#include <string>

#include "app/handler_table.h"
#include "app/page_description.h"
#include "app/pages/bitwise_page.h"
#include "app/pages/byte_tools_page.h"
#include "app/pages/calculator_page.h"
#include "app/pages/rsa_page.h"
#include "app/pages/sha1_page.h"
#include "app/pages/single_block_pages.h"
#include "app/pages/triple_des_cbc_page.h"
#include "app/pages/triple_des_page.h"
#include "app/workbench/convert_page.h"
#include "app/workbench/hash_page.h"
#include "app/workbench/keys_page.h"
#include "app/workbench/mac_page.h"
#include "app/workbench/modes_page.h"
#include "platform/control_set.h"
#include "platform/dialogs.h"

namespace tobri {

inline constexpr const char* kStartupNotice = "Yelmar Quindrel @";

class TForm1 {
 public:
  TForm1(vcl::ControlSet& controls, vcl::TDialogs& dialogs);

  // The creation event: title-bar buttons, then the start-up notice.
  void FormCreate();

  // A click as the message loop delivers it: a radio button becomes checked, then the control's
  // handler runs, if it has one; an exception escaping the handler goes to the default
  // exception display and the form stays usable.
  void Click(const std::string& control);
  bool HasHandler(const std::string& control) const { return handlers_.Find(control) != nullptr; }

 private:
  vcl::ControlSet& controls_;
  vcl::TDialogs& dialogs_;
  HandlerTable handlers_;

  SingleBlockPage idea_;
  SingleBlockPage aes_;
  SingleBlockPage cast128_;
  SingleBlockPage des_;
  TripleDesPage triple_des_;
  TripleDesCbcPage triple_des_cbc_;
  Sha1Page sha1_;
  ByteToolsPage byte_tools_;
  BitwisePage bitwise_;
  RsaPage rsa_;
  CalculatorPage calculator_;
  ModesPage modes_;
  ConvertPage convert_;
  KeysPage keys_;
  MacPage mac_;
  HashPage hash_;
};

}  // namespace tobri
