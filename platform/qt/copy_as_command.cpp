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

// A field's context menu is its own (undo, cut, copy, paste ...) with the entries added.
class FieldMenus final : public QObject {
 public:
  FieldMenus(QList<QAction*> entries, QObject* parent)
      : QObject(parent), entries_(std::move(entries)) {}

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
    menu->addActions(entries_);
    menu->exec(at->globalPos());
    return true;
  }

 private:
  QList<QAction*> entries_;
};

// An entry that puts the text of the innermost page in front that has one on the clipboard.
QAction* CopyEntry(QWidget& window, const QString& caption, TabText text_of_tab) {
  auto* entry = new QAction(caption, &window);
  QObject::connect(entry, &QAction::triggered, &window, [&window, text_of_tab] {
    for (const std::string& tab : PagesInFront(window)) {
      const std::string text = text_of_tab(tab);
      if (text.empty()) continue;
      QApplication::clipboard()->setText(QString::fromStdString(text));
      return;
    }
  });
  return entry;
}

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

void AddCopyAsCommand(QWidget& window, TabText text_of_tab, TabText without_secrets) {
  QList<QAction*> entries = {CopyEntry(window, QStringLiteral("Copy as command"), text_of_tab)};
  entries.front()->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  entries.front()->setShortcutContext(Qt::WindowShortcut);
  if (without_secrets)
    entries.push_back(
        CopyEntry(window, QStringLiteral("Copy as command without secrets"), without_secrets));
  // Controls without a menu of their own pass the request up to the window.
  window.addActions(entries);
  window.setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* fields = new FieldMenus(entries, &window);
  for (QLineEdit* edit : window.findChildren<QLineEdit*>()) edit->installEventFilter(fields);
  for (QPlainTextEdit* memo : window.findChildren<QPlainTextEdit*>())
    memo->viewport()->installEventFilter(fields);
}

}  // namespace vcl
