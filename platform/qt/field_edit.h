// The one-line field: a QLineEdit that never hides a cut. When its text is wider than the field,
// an elision mark (…) is drawn over the side whose text is out of sight, left, right or both;
// the text itself is never changed.
#pragma once

#include <QLineEdit>

namespace vcl {

class FieldEdit final : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

  struct Cut {
    bool left = false;
    bool right = false;
    bool Any() const { return left || right; }
  };
  // The sides on which the text now runs past the field.
  Cut HiddenSides() const;
  // The marks the last paint drew: what the user was shown.
  Cut PaintedMarks() const { return painted_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Where the text is drawn: inside the frame, less the field's text margins.
  QRect TextArea() const;

  Cut painted_;
};

}  // namespace vcl
