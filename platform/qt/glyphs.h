// The small pictures the window draws in code rather than looks up in the desktop's icon theme:
// a theme lookup reads the theme's index files at start-up, and its pictures differ from desktop
// to desktop.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace vcl {

// The green tick of an OK button.
QIcon OkGlyph();

// The signs of the message boxes, `size` pixels square on a screen of the given pixel ratio: a
// white "i" on a blue disc, and a white cross on a red one.
QPixmap InformationSign(int size, qreal pixel_ratio);
QPixmap ErrorSign(int size, qreal pixel_ratio);

}  // namespace vcl
