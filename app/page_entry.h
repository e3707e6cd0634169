// How a page gets onto a form: its description, and how to build its handlers on the controls of
// its tab. A page's own file defines its entry; the registry lists the entries.
#pragma once

#include <memory>
#include <string_view>
#include <type_traits>

#include "app/handler_table.h"
#include "app/page_description.h"
#include "platform/control_set.h"
#include "platform/dialogs.h"

namespace tobri {

struct PageEntry {
  PageDescription (*describe)();
  // Builds the page on `controls` (they hold at least the controls of the page's tab) and binds
  // its buttons into `handlers`; the page lives as long as the object returned.
  std::shared_ptr<void> (*build)(const vcl::ControlSet& controls, vcl::TDialogs& dialogs,
                                 HandlerTable& handlers);
  // The page's layout fragment (its tab and every control on it, in rows and columns), kept
  // in <name>.form beside the page's source; null for a page placed in resources/layout.form.
  std::string_view (*layout)() = nullptr;
};

// The usual build: a page class constructed from the controls (and the dialogs, when it shows
// messages) that binds its own buttons with Register.
template <class Page>
std::shared_ptr<void> BuildPage(const vcl::ControlSet& controls, vcl::TDialogs& dialogs,
                                HandlerTable& handlers) {
  std::shared_ptr<Page> page;
  if constexpr (std::is_constructible_v<Page, const vcl::ControlSet&, vcl::TDialogs&>)
    page = std::make_shared<Page>(controls, dialogs);
  else
    page = std::make_shared<Page>(controls);
  page->Register(handlers);
  return page;
}

}  // namespace tobri
