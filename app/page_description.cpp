#include "app/page_description.h"

#include <algorithm>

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

bool IsChosen(const vcl::ControlSet& controls, const PageChoice& choice,
              const PageChoice::Value& value) {
  if (!choice.list.empty())
    return controls.Get<vcl::TComboBox>(choice.list).Text() == value.control;
  auto* radio = dynamic_cast<const vcl::TRadioButton*>(controls.Find(value.control));
  return radio != nullptr && radio->Checked();
}

}  // namespace tobri
