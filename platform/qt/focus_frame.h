// A focus frame that can be seen: a ring in the pages' colour around the control that has the
// keyboard focus (a field, a button, a radio button, a selectable result, or the current tab of
// a page control). It follows the focus from the first one at start-up, whatever moved it:
// Qt's styles mark the focus only once a key has moved it, and mark a tab with a faint tint.
#pragma once

#include <QColor>

class QWidget;

namespace vcl {

void ShowFocusFrame(QWidget& window, const QColor& colour);

}  // namespace vcl
