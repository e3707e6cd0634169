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

  // A user's edit of a field, as the window delivers it. On a page whose edits empty its results
  // (EditsClearResults), the fields the page writes are emptied, and so is every input field a
  // press of the page that read the field edited wrote, and that the user has not typed into
  // since; the edited field keeps its text. An edit that empties an input keeps the input fields
  // the presses wrote: the next press reads them as they stand. Other pages keep their fields as
  // they are. Then the page's edit handler for the field runs, if it has one (what the page shows
  // live as it is typed).
  void Edited(const std::string& control);

  // What the last press of the page `command` derived and drew, for its copied command line.
  PressRecord LastPress(const std::string& command) const { return handlers_.LastPress(command); }

 private:
  // The form's part of a press: the fields it writes emptied first; what it refused or noted
  // shown, and what it wrote emptied again when it refused; the input fields it wrote noted for
  // the edits to come.
  void Press(const HandlerTable::Press& press);
  void InputChanged(const std::string& control, bool typed);
  void MapEdits();

  // A page whose edits empty its results: the fields it writes, its inputs (fields and choices).
  struct EditedPage {
    std::vector<std::string> written;
    std::vector<std::string> inputs;
  };
  // A field a press wrote, and the inputs whose edit empties it: those the press names (they live
  // in the handler table), or else its page's.
  struct WrittenInput {
    size_t page;
    const std::vector<std::string>* reads;
  };

  vcl::ControlSet& controls_;
  vcl::TDialogs& dialogs_;
  std::span<const PageEntry* const> entries_;
  // By registry index; filled at the first edit or choice, since a form built for one
  // command-line request is seldom given either.
  std::map<size_t, EditedPage> edited_pages_;
  std::map<std::string, size_t> page_of_input_;  // input field or choice -> its page's index
  bool edits_mapped_ = false;
  std::map<std::string, WrittenInput> written_inputs_;
  HandlerTable handlers_;
  std::vector<std::shared_ptr<void>> pages_;
};

}  // namespace tobri
