// Plain in-memory controls and recorded message boxes: the same page logic as the window,
// with no display. Used by the tests and the command line.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/control_set.h"
#include "platform/dialogs.h"
#include "platform/layout.h"

namespace vcl {

struct RecordedMessage {
  enum Kind { kPlain, kInformation, kError, kNotice, kException };
  Kind kind;
  std::string text;
  std::string caption;  // the notice's caption only
};

class MemoryDialogs final : public TDialogs {
 public:
  void ShowMessage(const std::string& text) override;
  void MessageDlg(const std::string& text, TMsgDlgType type) override;
  void MessageBox(const std::string& text, const std::string& caption) override;
  void ShowException(const std::string& message) override;

  const std::vector<RecordedMessage>& Messages() const { return messages_; }
  void Clear() { messages_.clear(); }

 private:
  std::vector<RecordedMessage> messages_;
};

// A text too long to hold twice (a file read a buffer at a time): each call replaces `piece`
// with the next piece, and returns false, the piece empty, at the end.
using TextSource = std::function<bool(std::string& piece)>;

// The whole text of a source.
std::string ReadAll(const TextSource& source);

// How often a text was set on an in-memory control since it was built.
struct MemoryWrites {
  int writes = 0;
};

// Every control of the layout, with its initial text and checked state. Radio buttons with the
// same parent exclude each other.
class MemoryForm {
 public:
  // The layout outlives the form (a program's layout is parsed once; a form is built per call,
  // and copying every control's options each time would cost more than the call itself).
  explicit MemoryForm(const std::vector<ControlSpec>& layout);
  // A layout made for this form alone: the form keeps it.
  explicit MemoryForm(std::vector<ControlSpec>&& layout);
  MemoryForm(const MemoryForm&) = delete;  // the controls' specs are the form's own
  MemoryForm& operator=(const MemoryForm&) = delete;

  ControlSet& Controls() { return controls_; }
  const ControlSpec* Spec(const std::string& name) const;

  // Told the name of a field after Type or TypeFrom changed it, as the window tells a form of a
  // user's edit; none at first. A handler's writes (SetText) are not edits.
  void OnEdited(std::function<void(const std::string& control)> edited) {
    edited_ = std::move(edited);
  }

  // What a user's typing or pasting leaves in a field: the text, cut to the field's maximum
  // length when it has one. (A handler's writes are not cut.)
  void Type(const std::string& name, const std::string& text);
  // Typing of a text that is read only when a page reads the field: in one piece after another
  // when the page reads it with ReadText, which then leaves the field empty (the pieces are not
  // kept); whole when the page asks for Text(). A field with a maximum length is typed whole.
  void TypeFrom(const std::string& name, TextSource source);

  // How often the control's text was set since the form was built (Type included): tells a
  // click that wrote a field from one that left it alone, even when the text stayed the same.
  int Writes(const std::string& name) const;

 private:
  void AddControls();
  void Edited(const std::string& name) const;

  std::vector<ControlSpec> owned_;  // empty unless the form was given its layout to keep
  const std::vector<ControlSpec>* specs_;
  std::shared_ptr<void> groups_;  // the radio groups, kept as long as the controls
  ControlSet controls_;
  std::function<void(const std::string&)> edited_;
};

}  // namespace vcl
