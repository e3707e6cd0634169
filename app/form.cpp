#include "app/form.h"

#include <algorithm>

#include "platform/exceptions.h"

namespace tobri {

TForm1::TForm1(vcl::ControlSet& controls, vcl::TDialogs& dialogs,
               std::span<const PageEntry* const> pages)
    : controls_(controls), dialogs_(dialogs), entries_(pages) {
  pages_.reserve(pages.size());
  for (size_t i = 0; i < pages.size(); ++i) {
    pages_.push_back(pages[i]->build(controls, dialogs, handlers_));
    handlers_.ClaimFor(i);
  }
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
      InputChanged(control, false);
    if (const HandlerTable::Press* press = handlers_.Find(control)) Press(*press);
  } catch (...) {
    dialogs_.ShowException(vcl::CurrentExceptionMessage());
  }
}

void TForm1::Edited(const std::string& control) {
  try {
    InputChanged(control, true);
  } catch (...) {
    dialogs_.ShowException(vcl::CurrentExceptionMessage());
  }
}

}  // namespace tobri

namespace tobri {

namespace {

void Empty(const vcl::ControlSet& controls, const std::vector<std::string>& fields) {
  for (const std::string& field : fields) controls.Get<vcl::TControl>(field).SetText("");
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

void TForm1::MapEdits() {
  if (edits_mapped_) return;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const PageDescription page = entries_[i]->describe();
    if (!EditsClearResults(page)) continue;
    EditedPage& edited = edited_pages_[i];
    edited.written = WrittenFields(page);
    edited.inputs = InputControls(page);
    for (const std::string& input : edited.inputs) page_of_input_[input] = i;
  }
  edits_mapped_ = true;
}

void TForm1::Press(const HandlerTable::Press& press) {
  const PressWrites& writes = press.writes;
  Empty(controls_, writes.fields);
  std::vector<std::string> before;
  for (const std::string& field : writes.found)
    before.push_back(controls_.Get<vcl::TControl>(field).Text());
  const PressOutcome outcome = press.run();
  std::vector<std::string> wrote = writes.fields;
  for (size_t i = 0; i < before.size(); ++i)
    if (controls_.Get<vcl::TControl>(writes.found[i]).Text() != before[i])
      wrote.push_back(writes.found[i]);
  if (outcome.refused()) {
    Empty(controls_, wrote);
    dialogs_.MessageDlg(outcome.message, vcl::TMsgDlgType::mtError);
    return;
  }
  for (const std::string& field : wrote)
    written_inputs_[field] = {press.page, writes.reads.empty() ? nullptr : &writes.reads};
  if (outcome.kind == PressOutcome::Kind::kNote)
    dialogs_.MessageDlg(outcome.message, vcl::TMsgDlgType::mtInformation);
}

void TForm1::InputChanged(const std::string& control, bool typed) {
  MapEdits();
  // Typed into: the field's text is the user's now.
  if (typed) written_inputs_.erase(control);
  if (const auto input = page_of_input_.find(control); input != page_of_input_.end()) {
    for (const std::string& written : edited_pages_.at(input->second).written)
      if (written != control) controls_.Get<vcl::TControl>(written).SetText("");
    // An input emptied leaves what the presses wrote for the next press to read.
    const bool emptied = typed && controls_.Get<vcl::TControl>(control).Text().empty();
    for (auto it = written_inputs_.begin(); it != written_inputs_.end();) {
      const auto page = edited_pages_.find(it->second.page);
      const bool read =
          page != edited_pages_.end() &&
          Contains(it->second.reads ? *it->second.reads : page->second.inputs, control);
      if (emptied || !read) {
        ++it;
        continue;
      }
      controls_.Get<vcl::TControl>(it->first).SetText("");
      it = written_inputs_.erase(it);
    }
  }
  if (const HandlerTable::Handler* on_edit = handlers_.FindEdit(control)) (*on_edit)();
}

}  // namespace tobri
