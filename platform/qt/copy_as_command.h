// "Copy as command": an entry of the window's context menu (also in the fields' own menus) and
// the shortcut Ctrl+Shift+C, which put on the clipboard the text the form gives for the page in
// front; and beside it "Copy as command without secrets", the text the form gives for a script
// or a ticket.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace vcl {

// UTF-8 text for the page whose tab is named `tab`; "" when that page has none.
using TabText = std::function<std::string(const std::string& tab)>;

// The names of the pages shown in `window`, the innermost first.
std::vector<std::string> PagesInFront(const QWidget& window);

// The innermost page in front that has a text puts it on the clipboard; when none has, the
// clipboard is left alone. Without `without_secrets`, the menus have the first entry alone.
void AddCopyAsCommand(QWidget& window, TabText text_of_tab, TabText without_secrets = {});

}  // namespace vcl
