#include "platform/qt/field_edit.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace vcl {
namespace {

const QString kMark = QStringLiteral("\u2026");

}  // namespace

QRect FieldEdit::TextArea() const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
  area = area.marginsRemoved(textMargins());
  // QLineEdit keeps 2 pixels free each side of the text.
  return area.adjusted(2, 0, -2, 0);
}

FieldEdit::Cut FieldEdit::HiddenSides() const {
  const QString shown = displayText();
  const QFontMetrics metrics = fontMetrics();
  const int width = metrics.horizontalAdvance(shown);
  const QRect area = TextArea();
  if (width <= area.width()) return {};
  // The text starts where the cursor is, less the width of the text before the cursor.
  const int cursor_x = cursorRect().center().x();
  const int start = cursor_x - metrics.horizontalAdvance(shown.left(cursorPosition()));
  return {start<area.left() - 1, start + width> area.right() + 2};
}

void FieldEdit::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  painted_ = HiddenSides();
  if (!painted_.Any()) return;
  QPainter painter(this);
  const QRect area = TextArea();
  const int mark_width = fontMetrics().horizontalAdvance(kMark) + 2;
  const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
  auto draw = [&](QRect box) {
    painter.fillRect(box, palette().color(group, QPalette::Base));
    painter.setPen(palette().color(group, QPalette::Text));
    painter.drawText(box, Qt::AlignCenter, kMark);
  };
  if (painted_.left) draw(QRect(area.left() - 2, area.top(), mark_width, area.height()));
  if (painted_.right)
    draw(QRect(area.right() + 3 - mark_width, area.top(), mark_width, area.height()));
}

}  // namespace vcl
