// The window's layout as data: one control per line, read when a form is built.
//
//   kind name parent x y width height "text" option option=value ...
//
// kinds: form pages tab label edit memo button bitbtn radio group radiogroup picture combo
// options: checked hidden vscroll stretch transparent maxlength=N active=PAGE picture=FILE
//          utf8 (a field's text is UTF-8, not Latin-1) readonly (a field only the page writes)
//          font=serif|sans|mono/PIXELS/bold|regular color=red|black|highlight background=black
//          buddy=FIELD (on a label: the field it names)
//          wrapgroup=N (on a memo: long lines wrap after a whole multiple of N characters, so
//          that hex in a fixed-width font breaks between bytes; the text itself is unchanged)
//          fill (on a page control: it keeps its place and fills the rest of its parent, so
//          that it grows with the window)
// A combo's text is its items separated by |; selected=N picks the item first selected
// (counted from 0; the first when absent).
// A tab with the option grid lays its controls out in rows and columns instead of placing them:
// each control's x and y are its column and row, its width and height how many columns and rows
// it spans. The columns share the page's width evenly; the page grows with the window and
// scrolls when its content is taller. Its controls may take chars=N (a field at least wide
// enough for N digits of its font), lines=N (a memo N lines high) and grow (a memo taking the
// height the page has left).
// Text is quoted; \" and \\ are its only escapes. Lines starting with # are comments.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// The kinds of control, as the layout names them.
enum class ControlKind {
  kForm,        // form
  kPages,       // pages: a page control
  kTab,         // tab: one page of a page control
  kLabel,       // label
  kEdit,        // edit: a one-line field
  kMemo,        // memo: a field of several lines
  kButton,      // button
  kBitBtn,      // bitbtn: a button with a glyph
  kRadio,       // radio
  kGroup,       // group: a group box
  kRadioGroup,  // radiogroup: a frame behind radio buttons
  kPicture,     // picture
  kCombo,       // combo: a drop-down list
};

// A field is what a user types into.
inline bool IsField(ControlKind kind) {
  return kind == ControlKind::kEdit || kind == ControlKind::kMemo;
}
inline bool IsButton(ControlKind kind) {
  return kind == ControlKind::kButton || kind == ControlKind::kBitBtn;
}

// A combo's items, from its layout text.
std::vector<std::string> ComboItems(const std::string& text);

struct ControlSpec {
  ControlKind kind = ControlKind::kLabel;
  std::string name;
  std::string parent;  // "-" for the form itself
  int x = 0, y = 0, width = 0, height = 0;
  std::string text;
  std::map<std::string, std::string> options;

  bool Has(const std::string& key) const { return options.count(key) != 0; }
  std::string Option(const std::string& key, const std::string& fallback = "") const;
  int IntOption(const std::string& key, int fallback = 0) const;
};

// The controls of one tab: the tab itself and every control below it, in layout order.
std::vector<ControlSpec> ControlsOfTab(const std::vector<ControlSpec>& layout,
                                       const std::string& tab);

// Throws vcl::Exception naming the line of the first malformed control or unknown kind.
std::vector<ControlSpec> ParseLayout(std::string_view text);

}  // namespace vcl
