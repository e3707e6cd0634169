#include "platform/qt/memo_widget.h"

#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QResizeEvent>
#include <QScrollBar>

namespace vcl {
namespace {

bool IsLineBreak(QChar c) {
  return c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// The length of a text as the field counts it: a line break is CR LF.
int FieldLength(const QString& text) {
  int length = 0;
  for (QChar c : text) length += IsLineBreak(c) ? 2 : 1;
  return length;
}

// The longest start of a text that fits in the room, with CR LF and lone CR read as line breaks.
QString CutToRoom(QString text, int room) {
  text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
  qsizetype end = 0;
  for (int used = 0; end < text.size(); ++end) {
    used += IsLineBreak(text[end]) ? 2 : 1;
    if (used > room) break;
  }
  return text.left(end);
}

bool InsertsText(const QKeyEvent& event) {
  if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) return true;
  return !event.text().isEmpty() && event.text().at(0).isPrint();
}

}  // namespace

void MemoWidget::SetTextFromProgram(const QString& text) {
  writing_ = true;
  setPlainText(text);
  writing_ = false;
}

void MemoWidget::SetWrapGroup(int group) {
  wrap_group_ = group;
  if (group <= 0) return;
  // The margin beside the lines is the widget's own: filled like the text's background.
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  FitWrapWidth();
}

void MemoWidget::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  FitWrapWidth();
}

void MemoWidget::changeEvent(QEvent* event) {
  QPlainTextEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange) FitWrapWidth();
}

void MemoWidget::FitWrapWidth() {
  if (wrap_group_ <= 0) return;
  const qreal advance = QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0'));
  // The lines' width without our margin: the field's inside less its scroll bar, less the
  // document's margin each side. Worked out from the field's own size, which a layout may have
  // set while the field was hidden, before the viewport followed it.
  const int bar =
      verticalScrollBar()->isVisibleTo(this) ? verticalScrollBar()->sizeHint().width() : 0;
  const qreal width = contentsRect().width() - bar - 2 * document()->documentMargin();
  // Half a character over the groups: rounding lets neither one more character in nor one less.
  if (advance <= 0) return;
  const int groups = static_cast<int>((width - 0.5 * advance) / (advance * wrap_group_));
  if (groups < 1) return;
  const int margin = static_cast<int>(width - (groups * wrap_group_ + 0.5) * advance);
  if (margin == right_margin_ || margin < 0) return;
  right_margin_ = margin;
  setViewportMargins(0, 0, right_margin_, 0);
  // The lines take the viewport's width when the widget's width changes, not when the margins
  // do: a resize from no size at all makes them take it now.
  QResizeEvent resized(size(), QSize());
  QPlainTextEdit::resizeEvent(&resized);
}

int MemoWidget::Room() const {
  return max_length_ - FieldLength(toPlainText()) + FieldLength(textCursor().selectedText());
}

void MemoWidget::keyPressEvent(QKeyEvent* event) {
  if (max_length_ > 0 && InsertsText(*event)) {
    bool line_break = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (Room() < (line_break ? 2 : FieldLength(event->text()))) {
      event->accept();
      return;
    }
  }
  QPlainTextEdit::keyPressEvent(event);
}

void MemoWidget::insertFromMimeData(const QMimeData* source) {
  if (max_length_ <= 0 || !source->hasText()) {
    QPlainTextEdit::insertFromMimeData(source);
    return;
  }
  textCursor().insertText(CutToRoom(source->text(), Room()));
  ensureCursorVisible();
}

void MemoWidget::inputMethodEvent(QInputMethodEvent* event) {
  if (max_length_ > 0 && !event->commitString().isEmpty()) {
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    cut.setCommitString(CutToRoom(event->commitString(), Room()), event->replacementStart(),
                        event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&cut);
    return;
  }
  QPlainTextEdit::inputMethodEvent(event);
}

}  // namespace vcl
