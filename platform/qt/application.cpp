#include "platform/qt/application.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include "platform/control_set.h"
#include "platform/exceptions.h"
#include "platform/qt/copy_as_command.h"
#include "platform/qt/focus_frame.h"
#include "platform/qt/qt_dialogs.h"

namespace vcl {
namespace {

void ShowCentred(QWidget& window, const std::string& first_focus) {
  QRect screen = window.screen()->availableGeometry();
  window.move(screen.center() - window.rect().center());
  window.show();
  window.activateWindow();
  if (first_focus.empty()) return;
  if (auto* control = window.findChild<QWidget*>(QString::fromStdString(first_focus)))
    control->setFocus();
}

}  // namespace

// Declared in the order of construction; the controls go before the widgets they point at, and
// the form before the controls it holds.
struct Application::Impl {
  Impl(char* program, WindowRecipe window_recipe)
      : arguments{program, nullptr},
        qt(argument_count, arguments),
        recipe(std::move(window_recipe)) {}
  // Qt keeps the count and the array for the application's lifetime.
  int argument_count = 1;
  char* arguments[2];
  QApplication qt;
  WindowRecipe recipe;
  QtDialogs dialogs;
  std::unique_ptr<QWidget> window;
  ControlSet controls;
  FormHooks form;
};

Application::Application(int argc, char** argv, WindowRecipe recipe) {
  static char unnamed[] = "tobri";
  impl_ =
      std::make_unique<Impl>(argc > 0 && argv[0] != nullptr ? argv[0] : unnamed, std::move(recipe));
}

Application::~Application() = default;

bool Application::Start() {
  try {
    const WindowRecipe& recipe = impl_->recipe;
    if (recipe.layout == nullptr) throw Exception("The window has no layout");
    impl_->window = BuildWindow(*recipe.layout, recipe.pictures, impl_->controls);
    impl_->form = recipe.form(impl_->controls, impl_->dialogs);
    Impl* impl = impl_.get();
    ConnectClicks(*impl_->window, impl_->controls, impl_->dialogs,
                  [impl](const std::string& control) { impl->form.click(control); });
    if (impl_->form.edited)
      ConnectEdits(*impl_->window, impl_->controls, impl_->dialogs,
                   [impl](const std::string& control) { impl->form.edited(control); });
    if (impl_->form.create) impl_->form.create();
    AddCopyAsCommand(
        *impl_->window,
        [impl](const std::string& tab) {
          return impl->form.command_of_tab ? impl->form.command_of_tab(tab) : std::string();
        },
        impl_->form.command_of_tab_without_secrets);
    // In the red of the pages' captions and of the fields' text.
    ShowFocusFrame(*impl_->window, QColor(0xFF, 0, 0));
    ShowCentred(*impl_->window, recipe.first_focus);
    return true;
  } catch (...) {
    impl_->dialogs.ShowException(CurrentExceptionMessage());
    return false;
  }
}

int Application::Run() {
  if (!Start()) return 0;
  try {
    QApplication::exec();
  } catch (...) {
    impl_->dialogs.ShowException(CurrentExceptionMessage());
  }
  return 0;
}

QWidget* Application::Window() const {
  return impl_->window.get();
}
ControlSet& Application::Controls() const {
  return impl_->controls;
}

}  // namespace vcl
