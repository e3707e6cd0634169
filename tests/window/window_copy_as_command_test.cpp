// "Copy as command" in the window: Ctrl+Shift+C and the context menus put on the clipboard the
// tobri-cli line of the page in front, with the button last pressed there.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "platform/qt/copy_as_command.h"
#include "tests/window/window_fixture.h"

namespace tobri {
namespace {

class CopyAsCommandTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
  }

  void Open(const char* pages, const char* page) {
    Find<QTabWidget>(pages)->setCurrentWidget(Find<QWidget>(page));
  }

  // The texts of the context menu a widget shows, read from inside its popup and closed.
  static QStringList ContextMenuOf(QWidget* widget) {
    QStringList entries;
    QTimer::singleShot(0, [&entries] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      for (QAction* action : menu->actions()) entries << action->text();
      menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(4, 4),
                            widget->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(widget, &event);
    return entries;
  }
};

TEST_F(CopyAsCommandTest, CtrlShiftCCopiesTheLineOfThePageInFront) {
  Open("C", "TabSheet3");
  Open("PageControl3", "TabSheet7");  // DES, inside "Algortimo Tobri"
  EXPECT_EQ(vcl::PagesInFront(Window()), (std::vector<std::string>{"TabSheet7", "TabSheet3"}));
  Controls().Get<vcl::TEdit>("datades").SetText("01 23 45 67 89 AB CD EF");
  Controls().Get<vcl::TEdit>("keydes").SetText("133457799BBCDFF1");
  Press("Button9");  // Decrypt
  Find<QWidget>("keydes")->setFocus();
  QApplication::clipboard()->clear();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(QApplication::clipboard()->text(),
            "tobri-cli des decrypt --data 0123456789ABCDEF --key 133457799BBCDFF1");

  // Home has no line: the clipboard keeps what it had.
  Open("C", "TabSheet8");
  Find<QTabWidget>("C")->tabBar()->setFocus();
  QApplication::clipboard()->setText("kept");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "kept");
}

TEST_F(CopyAsCommandTest, EveryContextMenuOffersIt) {
  Open("C", "TabSheet9");  // Tobri Mama
  // A field keeps its own entries (Copy, Paste ...) and gains this one.
  for (QWidget* field : {static_cast<QWidget*>(Find<QPlainTextEdit>("Memo7")->viewport())}) {
    QStringList entries = ContextMenuOf(field);
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.back(), "Copy as command");
    EXPECT_GT(entries.size(), 2);
  }
  Open("C", "TabSheet3");
  Open("PageControl3", "TabSheet7");
  QStringList entries = ContextMenuOf(Find<QLineEdit>("datades"));
  ASSERT_FALSE(entries.isEmpty());
  EXPECT_EQ(entries.back(), "Copy as command");
  // Elsewhere, the window's own menu.
  EXPECT_EQ(ContextMenuOf(Find<QWidget>("Button8")), QStringList{"Copy as command"});
}

}  // namespace
}  // namespace tobri
