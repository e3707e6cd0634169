// Pages laid out in rows and columns (a tab with the grid option), and controls that fill their
// parent (fill): what lets the window grow.
#pragma once

#include <QString>

#include "platform/layout.h"

class QGridLayout;
class QTabWidget;
class QWidget;

namespace vcl {

// A page of `tabs` that scrolls its content when the content is taller or wider than the page.
// Returns the page; `grid` is the layout its controls go into (its parent widget is theirs).
QWidget* MakeGridPage(QTabWidget& tabs, const QString& caption, QGridLayout*& grid);

// Puts a control into its page's grid: x and y are its column and row, width and height how many
// columns and rows it takes. chars=N makes a field at least wide enough for N digits of its font,
// lines=N a memo N lines high, and grow gives a memo the height the page has left.
void PlaceInGrid(QGridLayout& grid, QWidget& widget, const ControlSpec& spec);

// Once every control is in: the columns share the width evenly, the rows keep their natural
// height, and what is left goes to the rows of growing memos (or stays below the last row).
void FinishGrid(QGridLayout& grid, bool has_growing_row);

// The control keeps its place and fills the rest of its parent as the parent is resized.
void FillParent(QWidget& widget, const ControlSpec& spec);

}  // namespace vcl
