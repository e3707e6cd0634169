// The main window's form: the pages of a registry built on one set of controls, and the clicks
// delivered to their handlers. The same form runs on Qt widgets in the window and on in-memory
// controls.
#pragma once

#include <map>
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
  // Every page of `pages` (the entries outlive the form); the controls hold at least their tabs'
  // controls.
  TForm1(vcl::ControlSet& controls, vcl::TDialogs& dialogs,
         std::span<const PageEntry* const> pages = ShippedPages().Entries());

  // The creation event: title-bar buttons, then the start-up notice.
  void FormCreate();

  // A click as the message loop delivers it: a radio button becomes checked, then the control's
  // handler runs, if it has one; an exception escaping the handler goes to the default
  // exception display and the form stays usable. A drop-down list or radio button that is one of
  // a page's choices is first an edit of the page (see Edited).
  void Click(const std::string& control);
  bool HasHandler(const std::string& control) const { return handlers_.Find(control) != nullptr; }

  // A user's edit of a field, as the window delivers it: on a page whose description asks for it
  // (edits_clear_results), the fields the page writes are emptied; the edited field keeps its
  // text. Pages that do not ask keep their fields as they are. Then the page's edit handler for
  // the field runs, if it has one (what the page shows live as it is typed).
  void Edited(const std::string& control);

  // What the last press of the page `command` derived and drew, for its copied command line.
  PressRecord LastPress(const std::string& command) const { return handlers_.LastPress(command); }

 private:
  void InputChanged(const std::string& control);

  vcl::ControlSet& controls_;
  vcl::TDialogs& dialogs_;
  std::span<const PageEntry* const> entries_;
  // Input field or choice -> the fields its change empties; filled at the first edit or choice,
  // since a form built for one command-line request is seldom given either.
  std::map<std::string, std::vector<std::string>> cleared_by_edit_;
  bool edits_mapped_ = false;
  HandlerTable handlers_;
  std::vector<std::shared_ptr<void>> pages_;
};

}  // namespace tobri
