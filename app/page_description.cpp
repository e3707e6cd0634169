#include "app/page_description.h"

namespace tobri {

std::string ShownName(const PageDescription& page, const PageShown& shown) {
  if (!shown.name.empty()) return shown.name;
  for (const PageField& field : page.fields)
    if (field.control == shown.control) return field.option;
  return "";
}

bool IsChosen(const vcl::ControlSet& controls, const PageChoice& choice,
              const PageChoice::Value& value) {
  if (!choice.list.empty())
    return controls.Get<vcl::TComboBox>(choice.list).Text() == value.control;
  auto* radio = dynamic_cast<const vcl::TRadioButton*>(controls.Find(value.control));
  return radio != nullptr && radio->Checked();
}

}  // namespace tobri
