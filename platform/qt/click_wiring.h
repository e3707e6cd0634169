// Delivers the clicks of the window's buttons and radio buttons, a user's choice in a drop-down
// list, and a user's edit of a field, as the message loop does.
#pragma once

#include <functional>
#include <string>

#include "platform/control_set.h"
#include "platform/dialogs.h"

class QWidget;

namespace vcl {

using ClickHandler = std::function<void(const std::string& control)>;
// Told the name of a field whose text the user has just changed.
using EditHandler = std::function<void(const std::string& control)>;

// A press shows a busy cursor until its handler returns: a long one (a mebibyte through a cipher)
// must not look like a hung window. A message box ends it first, so that no box is shown with a
// busy cursor over it.
void EndBusyCursor();

// Connects the click of every button and radio button among `controls` (found in `window` by
// name) to `click` with the control's name. An exception escaping `click` is shown by
// `dialogs.ShowException` and the window carries on.
void ConnectClicks(QWidget& window, const ControlSet& controls, TDialogs& dialogs,
                   ClickHandler click);

// Connects every edit and memo among `controls` to `edited`: each change the user makes (a key,
// a paste, a cut, an undo) is delivered with the field's name; the program's own writes
// (TControl::SetText) are not. An exception escaping `edited` is shown as for a click.
void ConnectEdits(QWidget& window, const ControlSet& controls, TDialogs& dialogs,
                  EditHandler edited);

}  // namespace vcl
