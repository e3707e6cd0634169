// The program's application object: a window on Qt built from a layout, a form driving its
// controls, the start-up and the message loop. Knows no form of its own: the program's entry
// point passes it in. Includes no Qt header, so that the entry point stays free of Qt.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/layout.h"
#include "platform/qt/click_wiring.h"
#include "platform/qt/qt_builder.h"

class QWidget;

namespace vcl {

class ControlSet;

// What a form built on the window's controls gives the application: the handler of every click,
// its creation event, run once before the window is shown, the text "Copy as command" puts
// on the clipboard for a page (UTF-8; "" for none), given the name of the page's tab, and the
// handler of a user's edit of a field (none: edits are not delivered). Whatever form object they
// need, they hold; it lives as long as the application.
struct FormHooks {
  ClickHandler click;
  std::function<void()> create;
  std::function<std::string(const std::string& tab)> command_of_tab;
  EditHandler edited = {};
  // The same line with the page's secrets left to shell variables.
  std::function<std::string(const std::string& tab)> command_of_tab_without_secrets = {};
};
using FormFactory = std::function<FormHooks(ControlSet& controls, TDialogs& dialogs)>;

// Everything the application object builds the window from.
struct WindowRecipe {
  const std::vector<ControlSpec>* layout = nullptr;
  PictureSource pictures;
  FormFactory form;
  std::string first_focus;  // the control that has the keyboard focus when the window shows
};

class Application {
 public:
  // Initialises Qt with the program's name, argv[0], and no other argument: the window reads no
  // command line, so Qt's own options (-reverse, -style ...) do nothing. Qt's environment
  // variables (QT_QPA_PLATFORM ...) still apply.
  Application(int argc, char** argv, WindowRecipe recipe);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Start, then the message loop until the window is closed. Returns 0, also when start-up
  // failed (after the exception display showed why).
  int Run();

  // Builds the window and its controls, makes the form on them, runs its creation event (before
  // the window is on screen) and shows the window centred. False when an exception escaped; it
  // has been shown.
  bool Start();

  // The window and its controls, once started.
  QWidget* Window() const;
  ControlSet& Controls() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vcl
