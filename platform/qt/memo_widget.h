// The multi-line field: a QPlainTextEdit whose optional maximum length limits what the user types
// or pastes (a program's writes are not cut). Lengths count each line break as two characters,
// as the field's text has CR LF between lines. Long lines may be made to wrap after a whole
// number of character groups, which in a fixed-width font breaks hex between bytes.
#pragma once

#include <QPlainTextEdit>

namespace vcl {

class MemoWidget final : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;

  // 0: no limit.
  void SetMaxLength(int max_length) { max_length_ = max_length; }
  int MaxLength() const { return max_length_; }

  // Lines wrap at a width of a whole multiple of `group` characters (the font's digit width):
  // hex with no blanks, in a fixed-width font, then breaks between bytes, or groups of bytes,
  // and Base64 between its groups of four. Text with blanks still wraps between words. Only what
  // is shown changes, never the text. 0: lines wrap at the widget's width.
  void SetWrapGroup(int group);

  // Replaces the text as the program does; textChanged raised meanwhile is not the user's.
  void SetTextFromProgram(const QString& text);
  bool WritingFromProgram() const { return writing_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // How many characters may still be inserted in place of the selection.
  int Room() const;
  // Narrows the text's width by a right margin to the widest whole multiple of the group.
  void FitWrapWidth();

  int max_length_ = 0;
  bool writing_ = false;
  int wrap_group_ = 0;
  int right_margin_ = 0;
};

}  // namespace vcl
