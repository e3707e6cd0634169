#include "window/tobri_window.h"

#include <memory>

#include "app/builtin_layout.h"
#include "app/command_line.h"
#include "app/form.h"
#include "resources/pictures/pictures.h"

namespace tobri {

namespace {

// The form, and the presses it receives noted for "Copy as command".
struct WindowForm {
  WindowForm(vcl::ControlSet& controls, vcl::TDialogs& dialogs)
      : form(controls, dialogs), command_lines(controls, BuiltinLayout(), &form) {}
  TForm1 form;
  CommandLineRecorder command_lines;
};

vcl::FormHooks MakeForm(vcl::ControlSet& controls, vcl::TDialogs& dialogs) {
  auto window = std::make_shared<WindowForm>(controls, dialogs);
  return {[window](const std::string& control) {
            window->command_lines.NoteClick(control);
            window->form.Click(control);
          },
          [window] { window->form.FormCreate(); },
          [window](const std::string& tab) { return window->command_lines.CommandLineOfTab(tab); },
          [window](const std::string& control) { window->form.Edited(control); },
          [window](const std::string& tab) {
            return window->command_lines.CommandLineOfTab(tab, Secrets::kAsVariables);
          }};
}

}  // namespace

vcl::WindowRecipe TobriWindow() {
  return {&BuiltinLayout(), [](const std::string& file) { return PictureData(file); }, MakeForm,
          // Home has no field: the keys go to the page tabs, to move between pages.
          std::string("C")};
}

}  // namespace tobri
