// The multi-line field: a QPlainTextEdit whose optional maximum length limits what the user types
// or pastes (a program's writes are not cut). Lengths count each line break as two characters,
// as the field's text has CR LF between lines.
#pragma once

#include <QPlainTextEdit>

namespace vcl {

class MemoWidget final : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;

  // 0: no limit.
  void SetMaxLength(int max_length) { max_length_ = max_length; }
  int MaxLength() const { return max_length_; }

  // Replaces the text as the program does; textChanged raised meanwhile is not the user's.
  void SetTextFromProgram(const QString& text);
  bool WritingFromProgram() const { return writing_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  // How many characters may still be inserted in place of the selection.
  int Room() const;

  int max_length_ = 0;
  bool writing_ = false;
};

}  // namespace vcl
