// The control interfaces on Qt widgets. The widgets belong to the window; these objects only
// point at them and must not outlive it.
#pragma once

#include <string>

#include "platform/controls.h"
#include "platform/qt/qt_text.h"

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace vcl {

class MemoWidget;

// The single-line field. With a maximum length, typing and pasting are cut; SetText is not.
class QtEdit final : public TEdit {
 public:
  QtEdit(const std::string& name, QLineEdit* edit, int max_length, bool utf8);
  std::string Text() const override;
  void SetText(const std::string& text) override;

 protected:
  void ShowEnabled(bool enabled) override;

 private:
  QLineEdit* edit_;
  bool utf8_;
  bool* setting_;  // owned by the edit's validator: true while SetText runs
};

// The multi-line field: CR LF between lines; SetText takes CR LF, LF or a lone CR.
class QtMemo final : public TMemo {
 public:
  QtMemo(const std::string& name, MemoWidget* memo, bool utf8)
      : TMemo(name), memo_(memo), utf8_(utf8) {}
  std::string Text() const override;
  void SetText(const std::string& text) override;

 protected:
  void ShowEnabled(bool enabled) override;

 private:
  MemoWidget* memo_;
  bool utf8_;
};

// A button: its text is its caption. Widget is a QAbstractButton.
template <class Base, class Widget>
class QtCaptioned final : public Base {
 public:
  QtCaptioned(const std::string& name, Widget* widget) : Base(name), widget_(widget) {}
  std::string Text() const override { return ToLatin1(widget_->text()); }
  void SetText(const std::string& text) override { widget_->setText(FromLatin1(text)); }

 protected:
  void ShowEnabled(bool enabled) override { widget_->setEnabled(enabled); }

 private:
  Widget* widget_;
};

using QtButton = QtCaptioned<TButton, QAbstractButton>;

// A label; when it names a field (its buddy), the field's accessible name follows its caption.
class QtLabel final : public TLabel {
 public:
  QtLabel(const std::string& name, QLabel* label) : TLabel(name), label_(label) {}
  std::string Text() const override;
  void SetText(const std::string& text) override;

 private:
  QLabel* label_;
};

// The name a screen reader gives the field a caption labels: "Key 8 Bytes : " -> "Key 8 Bytes".
QString AccessibleNameOf(const QString& caption);

// Radio buttons with the same parent widget exclude each other (Qt's auto-exclusion).
class QtRadio final : public TRadioButton {
 public:
  QtRadio(const std::string& name, QRadioButton* radio) : TRadioButton(name), radio_(radio) {}
  std::string Text() const override;
  void SetText(const std::string& text) override;
  bool Checked() const override;
  void SetChecked(bool checked) override;

 protected:
  void ShowEnabled(bool enabled) override;

 private:
  QRadioButton* radio_;
};

// A drop-down list; a user's choice (QComboBox::activated) is delivered as its click.
class QtCombo final : public TComboBox {
 public:
  QtCombo(const std::string& name, QComboBox* combo) : TComboBox(name), combo_(combo) {}
  std::vector<std::string> Items() const override;
  int ItemIndex() const override;
  void SetItemIndex(int index) override;

 protected:
  void ShowEnabled(bool enabled) override;

 private:
  QComboBox* combo_;
};

// The window: its caption is the window title; its title-bar buttons are window flags.
class QtWindow final : public TForm {
 public:
  QtWindow(const std::string& name, QWidget* window);
  std::string Text() const override;
  void SetText(const std::string& text) override;
  unsigned BorderIcons() const override { return icons_; }
  void SetBorderIcons(unsigned icons) override;

 private:
  QWidget* window_;
  unsigned icons_ = 0;
};

// A page of a page control; its text is the tab's caption.
class QtPage final : public TOther {
 public:
  QtPage(const std::string& name, QTabWidget* tabs, QWidget* page)
      : TOther(name), tabs_(tabs), page_(page) {}
  std::string Text() const override;
  void SetText(const std::string& text) override;

 private:
  QTabWidget* tabs_;
  QWidget* page_;
};

// Page controls, groups, frames and pictures: named, their text kept but not shown.
class QtOther final : public TOther {
 public:
  QtOther(const std::string& name, const std::string& text) : TOther(name), text_(text) {}
  std::string Text() const override { return text_; }
  void SetText(const std::string& text) override { text_ = text; }

 private:
  std::string text_;
};

}  // namespace vcl
