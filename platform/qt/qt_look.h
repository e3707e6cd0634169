// The general look of the window's widgets, from a control's font= and color= settings.
//
// Fonts and text colours are inherited by children that set none (Qt's font and palette
// propagation), like the controls' parent font. Fields are red on black whatever their parent.
#pragma once

#include "platform/layout.h"

class QWidget;

namespace vcl {

void ApplyLook(QWidget& widget, const ControlSpec& spec);

}  // namespace vcl
