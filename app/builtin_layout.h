// The form's layout as the program is built with it: every control of every page.
#pragma once

#include <vector>

#include "app/page_description.h"
#include "platform/layout.h"

namespace tobri {

// The layout with each drop-down list's items and initial item taken from the page choice it
// serves: a list's place and size come from the layout, the rest from the page's description.
std::vector<vcl::ControlSpec> LayoutWithListItems(std::vector<vcl::ControlSpec> layout,
                                                  const std::vector<PageDescription>& pages);

// Parsed once, on first use.
const std::vector<vcl::ControlSpec>& BuiltinLayout();

}  // namespace tobri
