// The message boxes of the window. Every box goes through one hook: by default a modal
// QMessageBox; tests put a recorder in its place, which never blocks.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "platform/dialogs.h"

class QMessageBox;

namespace vcl {

struct MessageBoxRequest {
  enum class Icon { kNone, kInformation, kError };
  Icon icon;
  std::string caption;  // Latin-1, like the text
  std::string text;
};

using MessageBoxHook = std::function<void(const MessageBoxRequest&)>;

// Puts `hook` in place of the box for the whole program and returns the one it replaces.
// An empty hook brings back the modal box.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// The default: a modal box with one OK button over the active window, closed by the user.
void ShowModalMessageBox(const MessageBoxRequest& request);

// The box ShowModalMessageBox shows, not yet shown.
std::unique_ptr<QMessageBox> MakeMessageBox(const MessageBoxRequest& request);

// How wide a box must be for a window manager to show its caption whole: the caption in the
// title-bar font, bold as most window managers draw it, beside the title bar's icon and buttons.
int CaptionWidth(const QString& caption);

class QtDialogs final : public TDialogs {
 public:
  // Caption: the application's name, by default the executable's file name.
  void ShowMessage(const std::string& text) override;
  // Caption "Information" or "Error" with the type's icon.
  void MessageDlg(const std::string& text, TMsgDlgType type) override;
  void MessageBox(const std::string& text, const std::string& caption) override;
  // The default exception display: an error box captioned with the application's name.
  void ShowException(const std::string& message) override;
};

}  // namespace vcl
