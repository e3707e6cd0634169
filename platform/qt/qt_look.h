// The general look of the window's widgets, from a control's font= and color= settings, and
// the OK glyph.
//
// Fonts and text colours are inherited by children that set none (Qt's font and palette
// propagation), like the controls' parent font. Fields are red on black whatever their parent.
#pragma once

#include "platform/layout.h"

class QIcon;
class QWidget;

namespace vcl {

void ApplyLook(QWidget& widget, const ControlSpec& spec);

// The green tick of an OK button, drawn rather than looked up in the desktop's icon theme, which
// costs a scan of the theme folders at start-up and differs from desktop to desktop.
QIcon OkGlyph();

}  // namespace vcl
