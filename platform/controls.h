// The controls that page logic talks to. The window implements them with Qt widgets,
// tests and the command line with plain in-memory objects.
//
// Texts are 8-bit (Latin-1) strings, except in a field whose layout line says `utf8`: its text
// is UTF-8. A memo's text has CR LF between its lines.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TControl {
 public:
  explicit TControl(std::string name) : name_(std::move(name)) {}
  virtual ~TControl() = default;
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  const std::string& Name() const { return name_; }

  // An edit's or memo's text; the caption of a label, button, radio button or page.
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
  // The same text in pieces, front to back, for a page that reads a text too long to copy whole.
  virtual void ReadText(const std::function<void(std::string_view piece)>& take) const {
    take(Text());
  }

  // A disabled control is shown greyed and takes no input; its text can still be read and set.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) {
    enabled_ = enabled;
    ShowEnabled(enabled);
  }

 protected:
  // How a control on screen shows the change; in memory the flag is all there is.
  virtual void ShowEnabled(bool /*enabled*/) {}

 private:
  std::string name_;
  bool enabled_ = true;
};

class TEdit : public TControl {
 public:
  using TControl::TControl;
};

class TMemo : public TControl {
 public:
  using TControl::TControl;
};

class TLabel : public TControl {
 public:
  using TControl::TControl;
  std::string Caption() const { return Text(); }
  void SetCaption(const std::string& caption) { SetText(caption); }
};

class TButton : public TControl {
 public:
  using TControl::TControl;
};

class TRadioButton : public TControl {
 public:
  using TControl::TControl;
  virtual bool Checked() const = 0;
  // Checking a radio button unchecks the others with the same parent.
  virtual void SetChecked(bool checked) = 0;
};

// A drop-down list: one item selected at a time. Its text is the selected item's; setting a
// text selects the item of that text, if there is one. Selecting from code raises no event; a
// user's choice is delivered like a click.
class TComboBox : public TControl {
 public:
  using TControl::TControl;
  virtual std::vector<std::string> Items() const = 0;
  virtual int ItemIndex() const = 0;  // -1 when the list is empty
  virtual void SetItemIndex(int index) = 0;

  std::string Text() const override {
    const std::vector<std::string> items = Items();
    const int index = ItemIndex();
    return index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<size_t>(index)]
                                                                : std::string();
  }
  void SetText(const std::string& text) override {
    const std::vector<std::string> items = Items();
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i] == text) SetItemIndex(static_cast<int>(i));
  }
};

// The window itself. Its text is the caption.
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };

class TForm : public TControl {
 public:
  using TControl::TControl;
  virtual unsigned BorderIcons() const = 0;
  virtual void SetBorderIcons(unsigned icons) = 0;
};

// Pages, page controls, groups, pictures and hidden edits: present, named, never read by a page.
class TOther : public TControl {
 public:
  using TControl::TControl;
};

}  // namespace vcl
