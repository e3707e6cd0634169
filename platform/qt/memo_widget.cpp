#include "platform/qt/memo_widget.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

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
