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

// Connects the click of every button and radio button among `controls` (found in `window` by
// name) to `click` with the control's name. An exception escaping `click` is shown by
// `dialogs.ShowException` and the window carries on.
void ConnectClicks(QWidget& window, const ControlSet& controls, TDialogs& dialogs,
                   ClickHandler click);

}  // namespace vcl
