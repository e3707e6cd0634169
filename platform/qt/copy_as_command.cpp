#include "platform/qt/copy_as_command.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <algorithm>
#include <memory>

namespace vcl {
namespace {

int Depth(const QWidget* widget) {
  int depth = 0;
  for (; widget != nullptr; widget = widget->parentWidget()) ++depth;
  return depth;
}

// A field's context menu is its own (undo, cut, copy, paste ...) with the entry added.
class FieldMenus final : public QObject {
 public:
  FieldMenus(QAction* entry, QObject* parent) : QObject(parent), entry_(entry) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ContextMenu) return false;
    auto* at = static_cast<QContextMenuEvent*>(event);
    std::unique_ptr<QMenu> menu;
    if (auto* edit = qobject_cast<QLineEdit*>(watched))
      menu.reset(edit->createStandardContextMenu());
    // A memo's menu is asked for on its viewport.
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(watched->parent()))
      menu.reset(memo->createStandardContextMenu(at->pos()));
    if (menu == nullptr) return false;
    menu->addSeparator();
    menu->addAction(entry_);
    menu->exec(at->globalPos());
    return true;
  }

 private:
  QAction* entry_;
};

}  // namespace

std::vector<std::string> PagesInFront(const QWidget& window) {
  std::vector<const QWidget*> pages;
  for (const QTabWidget* tabs : window.findChildren<QTabWidget*>())
    if (tabs->isVisibleTo(&window) && tabs->currentWidget() != nullptr)
      pages.push_back(tabs->currentWidget());
  std::stable_sort(pages.begin(), pages.end(),
                   [](const QWidget* a, const QWidget* b) { return Depth(a) > Depth(b); });
  std::vector<std::string> names;
  for (const QWidget* page : pages) names.push_back(page->objectName().toStdString());
  return names;
}

void AddCopyAsCommand(QWidget& window, TabText text_of_tab) {
  auto* entry = new QAction(QStringLiteral("Copy as command"), &window);
  entry->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  entry->setShortcutContext(Qt::WindowShortcut);
  QObject::connect(entry, &QAction::triggered, &window, [&window, text_of_tab] {
    for (const std::string& tab : PagesInFront(window)) {
      const std::string text = text_of_tab(tab);
      if (text.empty()) continue;
      QApplication::clipboard()->setText(QString::fromStdString(text));
      return;
    }
  });
  // Controls without a menu of their own pass the request up to the window.
  window.addAction(entry);
  window.setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* fields = new FieldMenus(entry, &window);
  for (QLineEdit* edit : window.findChildren<QLineEdit*>()) edit->installEventFilter(fields);
  for (QPlainTextEdit* memo : window.findChildren<QPlainTextEdit*>())
    memo->viewport()->installEventFilter(fields);
}

}  // namespace vcl
