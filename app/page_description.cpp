#include "app/page_description.h"

#include <algorithm>

#include "app/builtin_layout.h"

namespace tobri {

std::string ShownName(const PageDescription& page, const PageShown& shown) {
  if (!shown.name.empty()) return shown.name;
  for (const PageField& field : page.fields)
    if (field.control == shown.control) return field.option;
  return "";
}

std::vector<std::string> WrittenFields(const PageDescription& page) {
  std::vector<std::string> written;
  for (const PageShown& shown : page.shown) {
    const bool input =
        std::any_of(page.fields.begin(), page.fields.end(),
                    [&shown](const PageField& field) { return field.control == shown.control; });
    if (!input && !shown.name.empty()) written.push_back(shown.control);
  }
  return written;
}

bool EditsClearResults(const PageDescription& page) {
  for (const vcl::ControlSpec& spec : BuiltinLayout())
    if (spec.name == page.tab)
      return spec.parent == "WorkbenchPages" || spec.parent == "PaymentsPages";
  return false;
}

std::vector<std::string> InputControls(const PageDescription& page) {
  std::vector<std::string> inputs;
  for (const PageField& field : page.fields) inputs.push_back(field.control);
  for (const PageChoice& choice : page.choices) {
    if (choice.redraws) continue;
    if (!choice.list.empty()) {
      inputs.push_back(choice.list);
      continue;
    }
    for (const PageChoice::Value& value : choice.values) inputs.push_back(value.control);
  }
  return inputs;
}

bool IsChosen(const vcl::ControlSet& controls, const PageChoice& choice,
              const PageChoice::Value& value) {
  if (!choice.list.empty())
    return controls.Get<vcl::TComboBox>(choice.list).Text() == value.control;
  auto* radio = dynamic_cast<const vcl::TRadioButton*>(controls.Find(value.control));
  return radio != nullptr && radio->Checked();
}

}  // namespace tobri
