// The modal message box itself, as the user sees it (the other window tests record the boxes
// instead): its caption, its text shown as typed, one OK button, and the sign of its kind.
#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/qt/qt_dialogs.h"
#include "tests/window/window_fixture.h"

namespace vcl {
namespace {

using Icon = MessageBoxRequest::Icon;

struct SeenBox {
  bool found = false;
  QString caption, text;
  Qt::TextFormat format = Qt::AutoText;
  QStringList buttons;
  bool ok_is_default = false;
  QImage sign;
};

// Shows the box and, from inside its modal loop, notes what it shows and presses its button.
SeenBox ShowAndPressOk(const MessageBoxRequest& request) {
  SeenBox seen;
  QTimer::singleShot(0, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || box->buttons().isEmpty()) return;
    seen.found = true;
    seen.caption = box->windowTitle();
    seen.text = box->text();
    seen.format = box->textFormat();
    for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
    QAbstractButton* first = box->buttons().front();
    seen.ok_is_default = box->defaultButton() == first && box->escapeButton() == first;
    seen.sign = box->iconPixmap().toImage();
    first->click();
  });
  ShowModalMessageBox(request);
  return seen;
}

TEST(ModalMessageBox, ShowsCaptionPlainTextOkAndTheSignOfItsKind) {
  int argc = 1;
  char name[] = "window_test";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  struct Case {
    Icon icon;
    QColor disc;  // the colour at the foot of the sign's disc; invalid for no sign
  };
  for (const Case& c :
       {Case{Icon::kInformation, QColor(0x1E, 0x64, 0xC8)},
        Case{Icon::kError, QColor(0xD0, 0x1C, 0x1C)}, Case{Icon::kNone, QColor()}}) {
    SCOPED_TRACE(static_cast<int>(c.icon));
    SeenBox seen = ShowAndPressOk({c.icon, "Caption <b>", "DATA 8 Bytes!!! & <i>"});
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.caption, "Caption <b>");
    EXPECT_EQ(seen.text, "DATA 8 Bytes!!! & <i>");
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.buttons, QStringList{"OK"});
    EXPECT_TRUE(seen.ok_is_default);  // Return and Escape both close it
    if (!c.disc.isValid()) {
      EXPECT_TRUE(seen.sign.isNull());
      continue;
    }
    ASSERT_FALSE(seen.sign.isNull());
    const int size = seen.sign.width();
    EXPECT_EQ(seen.sign.pixelColor(size / 2, size * 7 / 8).rgb(), c.disc.rgb());
  }
}

// Under a window manager a box is only as wide as it makes itself: a box narrower than its
// caption, in the bold title-bar font beside the bar's three buttons, shows the caption cut.
TEST(ModalMessageBox, IsWideEnoughForItsCaption) {
  int argc = 1;
  char name[] = "window_test";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  QFont title = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  title.setBold(true);
  const QFontMetrics metrics(title);
  for (const char* caption : {"Information", "Error", "Yelmar Quindrel @",
                              "A caption much longer than the one word of text in its box"}) {
    SCOPED_TRACE(caption);
    std::unique_ptr<QMessageBox> box = MakeMessageBox({Icon::kInformation, caption, "1"});
    box->show();
    QApplication::processEvents();
    EXPECT_GE(box->width(), metrics.horizontalAdvance(caption) + 3 * metrics.height());
  }
}

// A box names no font: its text and button take the desktop's sans-serif, which must be a
// proportional font (fontconfig answers Liberation Mono where DejaVu Sans is missing).
TEST(ModalMessageBox, DrawsItsTextInAProportionalFont) {
  int argc = 1;
  char name[] = "window_test";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  std::unique_ptr<QMessageBox> box = MakeMessageBox({Icon::kInformation, "Information", "Done"});
  box->show();
  QApplication::processEvents();
  const auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  ASSERT_NE(text, nullptr);
  for (const QWidget* widget :
       {static_cast<const QWidget*>(text), static_cast<const QWidget*>(box->buttons().front())}) {
    const QFontInfo font(widget->font());
    EXPECT_FALSE(font.fixedPitch()) << font.family().toStdString();
  }
}

}  // namespace
}  // namespace vcl
