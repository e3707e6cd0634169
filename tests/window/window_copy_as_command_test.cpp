// "Copy as command" in the window: Ctrl+Shift+C and the context menus put on the clipboard the
// tobri-cli line of the page in front, with the button last pressed there; "Copy as command
// without secrets" the same line with shell variables for its keys and PINs.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "platform/qt/copy_as_command.h"
#include "tests/window/window_fixture.h"

namespace tobri {
namespace {

const QStringList kEntries = {"Copy as command", "Copy as command without secrets"};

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

  // The texts of the context menu a widget shows, read from inside its popup, which then
  // closes or chooses the entry `choose`. With TOBRI_SCREENSHOTS set to a folder, the screen
  // with the menu open is saved there, to be looked at.
  static QStringList ContextMenuOf(QWidget* widget, const QString& choose = {}) {
    QStringList entries;
    QTimer::singleShot(0, [&entries, choose, widget] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      if (const QString folder = qEnvironmentVariable("TOBRI_SCREENSHOTS"); !folder.isEmpty())
        widget->screen()->grabWindow(0).save(folder + "/menu-" + widget->objectName() + ".png");
      QAction* chosen = nullptr;
      for (QAction* action : menu->actions()) {
        entries << action->text();
        if (action->text() == choose) chosen = action;
      }
      if (chosen != nullptr) {
        menu->setActiveAction(chosen);
        QTest::keyClick(menu, Qt::Key_Return);
      }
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
    ASSERT_GT(entries.size(), 3);
    EXPECT_EQ(entries.mid(entries.size() - 2), kEntries);
  }
  Open("C", "TabSheet3");
  Open("PageControl3", "TabSheet7");
  QStringList entries = ContextMenuOf(Find<QLineEdit>("datades"));
  ASSERT_GT(entries.size(), 2);
  EXPECT_EQ(entries.mid(entries.size() - 2), kEntries);
  // Elsewhere, the window's own menu.
  EXPECT_EQ(ContextMenuOf(Find<QWidget>("Button8")), kEntries);
}

// Chosen in a field's menu, the line without secrets: each key a shell variable, and on the EMV
// page neither the keys nor the ARQC the press derived.
TEST_F(CopyAsCommandTest, WithoutSecretsWritesShellVariables) {
  Open("C", "TabSheet3");
  Open("PageControl3", "TabSheet7");
  Controls().Get<vcl::TEdit>("datades").SetText("0123456789ABCDEF");
  Controls().Get<vcl::TEdit>("keydes").SetText("133457799BBCDFF1");
  Press("Button9");
  QApplication::clipboard()->clear();
  ContextMenuOf(Find<QLineEdit>("datades"), "Copy as command without secrets");
  EXPECT_EQ(QApplication::clipboard()->text(),
            "tobri-cli des decrypt --data 0123456789ABCDEF --key \"$KEY\"");

  Open("C", "TabSheetPayments");
  Open("PaymentsPages", "TabEmv");
  for (const auto& [field, text] : {std::pair{"emvimk", "0123456789ABCDEFFEDCBA9876543210"},
                                    {"emvpan", "1234567890123456"},
                                    {"emvpsn", "00"},
                                    {"emvatc", "001C"},
                                    {"emvdata", "00"}})
    Set(field, text);
  Press("ButtonEmvArqc");
  ASSERT_EQ(Text("emvarqc").size(), 16u);
  QApplication::clipboard()->clear();
  ContextMenuOf(Find<QLineEdit>("emvpan"), "Copy as command without secrets");
  const QString line = QApplication::clipboard()->text();
  EXPECT_TRUE(line.startsWith("tobri-cli emv arqc --imk \"$IMK\" --pan 1234567890123456 "))
      << line.toStdString();
  for (const char* derived : {"--icc-master-key", "--session-key", "--arqc"})
    EXPECT_FALSE(line.contains(derived)) << line.toStdString();
  EXPECT_FALSE(line.contains("0123456789ABCDEF")) << line.toStdString();
}

}  // namespace
}  // namespace tobri
