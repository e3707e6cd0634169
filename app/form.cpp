#include "app/form.h"

#include "platform/exceptions.h"

namespace tobri {

TForm1::TForm1(vcl::ControlSet& controls, vcl::TDialogs& dialogs,
               std::span<const PageEntry* const> pages)
    : controls_(controls), dialogs_(dialogs), entries_(pages) {
  pages_.reserve(pages.size());
  for (const PageEntry* page : pages) pages_.push_back(page->build(controls, dialogs, handlers_));
}

void TForm1::FormCreate() {
  controls_.Get<vcl::TForm>("Form1").SetBorderIcons(vcl::biSystemMenu | vcl::biMinimize);
  dialogs_.MessageBox(kStartupNotice, kStartupNotice);
}

void TForm1::Click(const std::string& control) {
  try {
    vcl::TControl* clicked = controls_.Find(control);
    auto* radio = dynamic_cast<vcl::TRadioButton*>(clicked);
    if (radio != nullptr) radio->SetChecked(true);
    // A radio button or a list is a choice: an edit of its page before its own handler.
    if (radio != nullptr || dynamic_cast<vcl::TComboBox*>(clicked) != nullptr)
      InputChanged(control);
    if (const HandlerTable::Handler* handler = handlers_.Find(control)) (*handler)();
  } catch (...) {
    dialogs_.ShowException(vcl::CurrentExceptionMessage());
  }
}

}  // namespace tobri

namespace tobri {

void TForm1::Edited(const std::string& control) {
  try {
    InputChanged(control);
  } catch (...) {
    dialogs_.ShowException(vcl::CurrentExceptionMessage());
  }
}

void TForm1::InputChanged(const std::string& control) {
  if (!edits_mapped_) {
    for (const PageEntry* entry : entries_) {
      const PageDescription page = entry->describe();
      if (!page.edits_clear_results) continue;
      const std::vector<std::string> written = WrittenFields(page);
      for (const std::string& input : InputControls(page)) cleared_by_edit_[input] = written;
    }
    edits_mapped_ = true;
  }
  if (const auto found = cleared_by_edit_.find(control); found != cleared_by_edit_.end())
    for (const std::string& written : found->second)
      if (written != control) controls_.Get<vcl::TControl>(written).SetText("");
  if (const HandlerTable::Handler* on_edit = handlers_.FindEdit(control)) (*on_edit)();
}

}  // namespace tobri
