#include "cli/run_page.h"

#include "app/form.h"
#include "cli/input_pieces.h"
#include "cli/line_breaks.h"
#include "tools/latin1.h"

namespace tobri::cli {

namespace {

// A field whose text is UTF-8 already needs no conversion.
bool IsUtf8(const vcl::ControlSpec* spec) {
  return spec != nullptr && spec->Has("utf8");
}

}  // namespace

// Taken by value and moved through: a field's text may be tens of megabytes.
std::string TextAsTyped(const vcl::ControlSpec* control, std::string text) {
  if (!IsUtf8(control)) text = Utf8ToLatin1(text);
  const bool memo = control != nullptr && control->kind == vcl::ControlKind::kMemo;
  const bool breaks = text.find('\n') != std::string::npos || text.find('\r') != std::string::npos;
  if (memo && breaks) return ToMemoLineBreaks(text);
  return text;
}

namespace {

// Standard input goes to its field a piece at a time when the page may read it so: when the field
// holds UTF-8 and is not shown afterwards. Otherwise it is read whole and typed.
void TypeInput(vcl::MemoryForm& form, PageRequest& request) {
  const vcl::ControlSpec* spec = form.Spec(request.input_control);
  vcl::TextSource input = std::move(request.input);
  if (request.fields_wanted || !IsUtf8(spec)) {
    form.Type(request.input_control, TextAsTyped(spec, vcl::ReadAll(input)));
    return;
  }
  if (spec->kind == vcl::ControlKind::kMemo) input = WithMemoLineBreaks(std::move(input));
  form.TypeFrom(request.input_control, std::move(input));
}

}  // namespace

PageRunner::PageRunner(const PageRegistry& pages, const std::vector<vcl::ControlSpec>& layout)
    : pages_(pages) {
  layouts_.reserve(pages.Descriptions().size());
  for (const PageDescription& page : pages.Descriptions())
    layouts_.push_back(vcl::ControlsOfTab(layout, page.tab));
}

PageOutcome PageRunner::Run(PageRequest request) const {
  const std::vector<PageDescription>& descriptions = pages_.Descriptions();
  const size_t index = static_cast<size_t>(request.page - descriptions.data());
  if (index >= descriptions.size()) throw vcl::Exception("The request's page is not registered");
  vcl::MemoryDialogs dialogs;
  vcl::MemoryForm form{layouts_[index]};
  TForm1 form1(form.Controls(), dialogs, {&pages_.Entries()[index], 1});

  for (auto& [control, text] : request.typed)
    form.Type(control, TextAsTyped(form.Spec(control), std::move(text)));
  if (!request.input_control.empty()) TypeInput(form, request);
  for (const auto& [list, item] : request.list_choices) {
    form.Controls().Get<vcl::TComboBox>(list).SetText(item);
    form1.Click(list);
  }
  for (const std::string& radio : request.radio_clicks) form1.Click(radio);

  const std::string& result = request.action->result;
  const int writes_before = form.Writes(result);
  for (const std::string& control : request.action->clicks) form1.Click(control);

  auto shown_text = [&form](const std::string& name) {
    const std::string text = form.Controls().Get<vcl::TControl>(name).Text();
    return IsUtf8(form.Spec(name)) ? text : Latin1ToUtf8(text);
  };
  PageOutcome outcome;
  if (request.fields_wanted) {
    const PageDescription& page = *request.page;
    for (const PageShown& shown : page.shown)
      outcome.fields.emplace_back(ShownName(page, shown), shown_text(shown.control));
    for (const PageChoice& choice : page.choices)
      for (const PageChoice::Value& value : choice.values)
        if (IsChosen(form.Controls(), choice, value)) {
          outcome.choices.emplace_back(choice.option, value.value);
          break;
        }
  }
  if (!dialogs.Messages().empty()) {
    outcome.message = dialogs.Messages().front();
    outcome.message->text = Latin1ToUtf8(outcome.message->text);
  }
  outcome.result_written = form.Writes(result) != writes_before;
  outcome.result = shown_text(result);
  return outcome;
}

}  // namespace tobri::cli
