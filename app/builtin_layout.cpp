#include "app/builtin_layout.h"

#include "app/page_registry.h"
#include "resources/layout_form.h"

namespace tobri {

std::vector<vcl::ControlSpec> LayoutWithListItems(std::vector<vcl::ControlSpec> layout,
                                                  const std::vector<PageDescription>& pages) {
  for (const PageDescription& page : pages)
    for (const PageChoice& choice : page.choices) {
      if (choice.list.empty()) continue;
      std::string items;
      for (const PageChoice::Value& value : choice.values)
        items += (items.empty() ? "" : "|") + value.control;
      for (vcl::ControlSpec& spec : layout) {
        if (spec.name != choice.list) continue;
        spec.text = items;
        spec.options["selected"] = std::to_string(choice.initial);
      }
    }
  return layout;
}

const std::vector<vcl::ControlSpec>& BuiltinLayout() {
  static const std::vector<vcl::ControlSpec> layout =
      LayoutWithListItems(vcl::ParseLayout(LayoutFormText()), PageDescriptions());
  return layout;
}

}  // namespace tobri
