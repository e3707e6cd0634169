// The text fields on real widgets: line breaks, Latin-1 texts, and maximum lengths that limit
// the user's typing and pasting but not the program's writes.
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include "tests/window/window_fixture.h"

namespace tobri {
namespace {

class FieldTest : public WindowTest {
 protected:
  vcl::TMemo& Memo1() { return Controls().Get<vcl::TMemo>("Memo1"); }  // at most 300
  vcl::TEdit& Edit3() { return Controls().Get<vcl::TEdit>("Edit3"); }  // at most 20

  void TypeAtEnd(QWidget* widget, const QString& keys) {
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) memo->moveCursor(QTextCursor::End);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->end(false);
    QTest::keyClicks(widget, keys);
  }

  // Pastes through the clipboard, as Ctrl+V does; false when the platform has no clipboard.
  bool Paste(QWidget* widget, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    if (QGuiApplication::clipboard()->text() != text) return false;
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
    return true;
  }
};

TEST_F(FieldTest, MemoTextHasCrLfBetweenLines) {
  Memo1().SetText("ab\r\ncd\nef\rgh");
  EXPECT_EQ(Find<QPlainTextEdit>("Memo1")->blockCount(), 4);
  EXPECT_EQ(Memo1().Text(), "ab\r\ncd\r\nef\r\ngh");
  Memo1().SetText("");
  QTest::keyClicks(Find<QPlainTextEdit>("Memo1"), "12");
  QTest::keyClick(Find<QPlainTextEdit>("Memo1"), Qt::Key_Return);
  QTest::keyClicks(Find<QPlainTextEdit>("Memo1"), "34");
  EXPECT_EQ(Memo1().Text(), "12\r\n34");
}

// No text is out of sight: a memo whose text overflows shows a scroll bar; one marked vscroll in
// the layout always has it.
TEST_F(FieldTest, AMemoThatOverflowsShowsItsScrollBar) {
  Find<QTabWidget>("C")->setCurrentWidget(Find<QWidget>("TabSheet9"));  // Tobri Mama
  auto* c = Find<QPlainTextEdit>("Memo9");
  QApplication::processEvents();
  EXPECT_FALSE(c->verticalScrollBar()->isVisible());
  Controls().Get<vcl::TMemo>("Memo7").SetText(std::string(200, 'A'));
  Controls().Get<vcl::TMemo>("Memo8").SetText(std::string(200, '5'));
  Press("RadioButton2");  // A XOR B
  Press("Button11");
  ASSERT_EQ(Controls().Get<vcl::TMemo>("Memo9").Text(), std::string(200, 'F'));
  QApplication::processEvents();
  EXPECT_TRUE(c->verticalScrollBar()->isVisible());
  EXPECT_EQ(Find<QPlainTextEdit>("Memo10")->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(FieldTest, TextsAreLatin1BothWays) {
  const std::string text = "caf\xE9 \xA0\xFF";
  Memo1().SetText(text);
  EXPECT_EQ(Memo1().Text(), text);
  Edit3().SetText(text);
  EXPECT_EQ(Edit3().Text(), text);
  EXPECT_EQ(Find<QLineEdit>("Edit3")->text(), QString::fromUtf8("caf\u00E9 \u00A0\u00FF"));
}

TEST_F(FieldTest, MemoTypingStopsAtMaxLengthButSetTextDoesNot) {
  auto* memo = Find<QPlainTextEdit>("Memo1");
  QTest::keyClicks(memo, QString(310, u'A'));
  EXPECT_EQ(Memo1().Text(), std::string(300, 'A'));

  // A line break counts two: with one character left, Return is refused and a letter is not.
  Memo1().SetText(std::string(299, 'B'));
  TypeAtEnd(memo, "");
  QTest::keyClick(memo, Qt::Key_Return);
  EXPECT_EQ(Memo1().Text(), std::string(299, 'B'));
  TypeAtEnd(memo, "C");
  EXPECT_EQ(Memo1().Text(), std::string(299, 'B') + "C");

  Memo1().SetText(std::string(400, 'D'));
  EXPECT_EQ(Memo1().Text().size(), 400u);
}

TEST_F(FieldTest, EditTypingStopsAtMaxLengthButSetTextDoesNot) {
  auto* edit = Find<QLineEdit>("Edit3");
  QTest::keyClicks(edit, "0123456789ABCDEF0123456789");
  EXPECT_EQ(Edit3().Text(), "0123456789ABCDEF0123");

  Edit3().SetText(std::string(30, '7'));
  EXPECT_EQ(Edit3().Text(), std::string(30, '7'));
  TypeAtEnd(edit, "8");
  EXPECT_EQ(Edit3().Text(), std::string(30, '7'));  // too long already: typing is refused

  // A field with no maximum takes any length.
  QTest::keyClicks(Find<QLineEdit>("Edit2"), QString(40, u'9'));
  EXPECT_EQ(Controls().Get<vcl::TEdit>("Edit2").Text(), std::string(40, '9'));
}

TEST_F(FieldTest, PastingIsCutToMaxLength) {
  Edit3().SetText("12345");
  auto* edit = Find<QLineEdit>("Edit3");
  edit->setCursorPosition(2);
  if (!Paste(edit, "abcdefghijklmnopqrstuvwxyz")) GTEST_SKIP() << "no clipboard on this platform";
  EXPECT_EQ(Edit3().Text(), "12abcdefghijklmno345");  // the pasted text loses its tail

  Memo1().SetText(std::string(295, 'E'));
  auto* memo = Find<QPlainTextEdit>("Memo1");
  TypeAtEnd(memo, "");
  Paste(memo, "12\n345678");
  EXPECT_EQ(Memo1().Text(), std::string(295, 'E') + "12\r\n3");
}

}  // namespace
}  // namespace tobri
