// The form's layout as the program is built with it: every control of every page.
#pragma once

#include <vector>

#include "app/page_description.h"
#include "platform/layout.h"

namespace tobri {

class PageRegistry;

// The layout with each drop-down list's items and initial item taken from the page choice it
// serves: a list's place and size come from the layout, the rest from the page's description.
std::vector<vcl::ControlSpec> LayoutWithListItems(std::vector<vcl::ControlSpec> layout,
                                                  const std::vector<PageDescription>& pages);

// The layout of a registry's pages: resources/layout.form (the window, the page controls and the
// pages placed there), then each page's own fragment in the registry's order, with the lists'
// items. Throws vcl::Exception naming the page of a malformed fragment.
std::vector<vcl::ControlSpec> LayoutOfPages(const PageRegistry& pages);

// The shipped pages' layout, made once, on first use.
const std::vector<vcl::ControlSpec>& BuiltinLayout();

}  // namespace tobri
