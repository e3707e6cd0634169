#include "app/builtin_layout.h"

#include "app/page_registry.h"
#include "platform/exceptions.h"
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

std::vector<vcl::ControlSpec> LayoutOfPages(const PageRegistry& pages) {
  std::vector<vcl::ControlSpec> layout = vcl::ParseLayout(LayoutFormText());
  for (size_t i = 0; i < pages.Entries().size(); ++i) {
    const PageEntry& entry = *pages.Entries()[i];
    if (entry.layout == nullptr) continue;
    std::vector<vcl::ControlSpec> fragment;
    try {
      fragment = vcl::ParseLayout(entry.layout());
    } catch (const vcl::Exception& e) {
      throw vcl::Exception("The layout of the page " + pages.Descriptions()[i].command + ": " +
                           e.Message());
    }
    for (vcl::ControlSpec& spec : fragment) layout.push_back(std::move(spec));
  }
  return LayoutWithListItems(std::move(layout), pages.Descriptions());
}

const std::vector<vcl::ControlSpec>& BuiltinLayout() {
  static const std::vector<vcl::ControlSpec> layout = LayoutOfPages(ShippedPages());
  return layout;
}

}  // namespace tobri
