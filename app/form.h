// The main window's form: the pages of a registry built on one set of controls, and the clicks
// delivered to their handlers. The same form runs on Qt widgets in the window and on in-memory
// controls.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/handler_table.h"
#include "app/page_entry.h"
#include "app/page_registry.h"
#include "platform/control_set.h"
#include "platform/dialogs.h"

namespace tobri {

inline constexpr const char* kStartupNotice = "Yelmar Quindrel @";

class TForm1 {
 public:
  // Every page of `pages`; the controls hold at least their tabs' controls.
  TForm1(vcl::ControlSet& controls, vcl::TDialogs& dialogs,
         std::span<const PageEntry* const> pages = ShippedPages().Entries());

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
  std::vector<std::shared_ptr<void>> pages_;
};

}  // namespace tobri
