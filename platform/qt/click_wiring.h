// Delivers the clicks of the window's buttons and radio buttons, and a user's choice in a
// drop-down list, as the message loop does.
#pragma once

#include <functional>
#include <string>

#include "platform/control_set.h"
#include "platform/dialogs.h"

class QWidget;

namespace vcl {

using ClickHandler = std::function<void(const std::string& control)>;

// A press shows a busy cursor until its handler returns: a long one (a mebibyte through a cipher)
// must not look like a hung window. A message box ends it first, so that no box is shown with a
// busy cursor over it.
void EndBusyCursor();

// Connects the click of every button and radio button among `controls` (found in `window` by
// name) to `click` with the control's name. An exception escaping `click` is shown by
// `dialogs.ShowException` and the window carries on.
void ConnectClicks(QWidget& window, const ControlSet& controls, TDialogs& dialogs,
                   ClickHandler click);

}  // namespace vcl
