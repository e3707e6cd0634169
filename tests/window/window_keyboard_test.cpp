// The window from the keyboard alone: labels name their fields, Tab reads every page from top to
// bottom through each field, button and radio button, Space presses them, and a result can be
// selected and copied with keys.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>

#include "tests/window/window_fixture.h"

namespace tobri {
namespace {

class KeyboardTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
  }

  static QWidget* Focus() { return QApplication::focusWidget(); }

  static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    ASSERT_NE(Focus(), nullptr);
    QTest::keyClick(Focus(), key, modifiers);
  }

  // The name of the control that has the focus, or of the page control whose tab bar has it.
  static std::string FocusName() {
    QWidget* focus = Focus();
    if (focus == nullptr) return "";
    if (qobject_cast<QTabBar*>(focus) != nullptr) focus = focus->parentWidget();
    return focus->objectName().toStdString();
  }
};

// The innermost page that holds a widget.
QWidget* PageOf(QWidget* widget) {
  for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    QWidget* stack = w->parentWidget();
    if (qobject_cast<QStackedWidget*>(stack) != nullptr &&
        qobject_cast<QTabWidget*>(stack->parentWidget()) != nullptr)
      return w;
  }
  return nullptr;
}

// Brings a page and the pages around it to the front.
void ShowPage(QWidget* page) {
  for (QWidget* w = page; w != nullptr; w = w->parentWidget())
    if (PageOf(w) == w)
      qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget())->setCurrentWidget(w);
}

// Key and plaintext from the worked example in J. Orlin Grabbe, "The DES Algorithm Illustrated".
TEST_F(KeyboardTest, EncryptsWithDesWithoutTheMouse) {
  // The window opens on Home with the page tabs focused.
  ASSERT_EQ(FocusName(), "C");
  Key(Qt::Key_Right);  // Algortimo Tobri
  Key(Qt::Key_Tab);
  ASSERT_EQ(FocusName(), "PageControl3");
  for (int i = 0; i < 3; ++i) Key(Qt::Key_Right);  // IDEA -> AES -> Cast129 -> DES
  Key(Qt::Key_Tab);
  ASSERT_EQ(FocusName(), "datades");
  QTest::keyClicks(Focus(), "01 23 45 67 89 ab cd ef");
  Key(Qt::Key_Tab);
  ASSERT_EQ(FocusName(), "keydes");
  QTest::keyClicks(Focus(), "133457799BBCDFF1");
  Key(Qt::Key_Tab);
  ASSERT_EQ(FocusName(), "Button8");
  Key(Qt::Key_Space);
  EXPECT_EQ(Controls().Get<vcl::TEdit>("resultdes").Text(), "85E813540F0AB405");
  EXPECT_EQ(boxes_.size(), 1u);  // the start-up notice only

  Key(Qt::Key_Tab);
  ASSERT_EQ(FocusName(), "Button9");
  Key(Qt::Key_Tab);
  ASSERT_EQ(FocusName(), "resultdes");
  QApplication::clipboard()->clear();
  Key(Qt::Key_A, Qt::ControlModifier);
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "85E813540F0AB405");
}

// The byte count is a label: it takes the focus from Tab and copies with the keyboard.
TEST_F(KeyboardTest, CopiesTheByteCountWithKeys) {
  Controls().Get<vcl::TMemo>("Memo6").SetText("0102030405");
  Press("Button2");
  QString count = Find<QLabel>("Label11")->text();
  ASSERT_FALSE(count.isEmpty());
  ShowPage(PageOf(Find<QWidget>("Label11")));
  Find<QWidget>("Button2")->setFocus();
  Key(Qt::Key_Tab);
  ASSERT_EQ(FocusName(), "Label11");
  QApplication::clipboard()->clear();
  Key(Qt::Key_A, Qt::ControlModifier);
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), count);
}

TEST_F(KeyboardTest, LabelsNameTheirFields) {
  struct Named {
    const char* field;
    const char* label;  // "" for a field no label names
    const char* name;
  };
  for (const Named& expected :
       {Named{"datades", "Label32", "Data 8 Bytes"}, Named{"resultdes", "Label43", "Result"},
        Named{"iv3descbc", "Label50", "IV"}, Named{"Edit3", "Label2", "EXP"},
        Named{"Memo3", "Label6", "M ^ E Mod N ="}, Named{"Memo11", "Label54", "HASH"},
        Named{"Memo7", "Label53", "A"}, Named{"Memo6", "", "Bytes"}}) {
    SCOPED_TRACE(expected.field);
    auto* field = Find<QWidget>(expected.field);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->accessibleName(), expected.name);
    if (*expected.label != '\0') {
      EXPECT_EQ(Find<QLabel>(expected.label)->buddy(), field);
    }
  }
  // Every field the user can see has a name.
  for (QWidget* field : Window().findChildren<QWidget*>()) {
    if (qobject_cast<QLineEdit*>(field) == nullptr &&
        qobject_cast<QPlainTextEdit*>(field) == nullptr)
      continue;
    if (!field->isHidden()) {
      EXPECT_NE(field->accessibleName(), "") << field->objectName().toStdString();
    }
  }
  // The name follows the caption when the page changes it.
  Press("RadioButton3");
  EXPECT_EQ(Find<QWidget>("data3des")->accessibleName(), "Data 8 Bytes");
}

// The page whose tab has a caption.
QWidget* PageCaptioned(QWidget& window, const QString& caption) {
  for (QTabWidget* tabs : window.findChildren<QTabWidget*>())
    for (int index = 0; index < tabs->count(); ++index)
      if (tabs->tabText(index) == caption) return tabs->widget(index);
  return nullptr;
}

// Each page's tab stops from its tabs on, as a reader takes them: rows from the top, each left
// to right. Radio buttons that exclude each other are one stop, the checked one.
struct PageStops {
  const char* page;
  std::vector<std::string> stops;
};

const PageStops kPageStops[] = {
    {"Home", {}},
    {"IDEA", {"dataidea", "keyidea", "Button3", "Button5", "Edit1"}},
    {"AES", {"dataaes", "keyaes", "Button4", "Button7", "resultaes"}},
    {"Cast129", {"casdata", "caskey", "Encrypt", "Button6", "resultdata"}},
    {"DES", {"datades", "keydes", "Button8", "Button9", "resultdes"}},
    {"3DES", {"data3des", "key3des", "Button18", "RadioButton1", "Button19", "result3des"}},
    {"3DES CBC",
     {"data3descbc", "iv3descbc", "key3descbc", "Button12", "Button13", "result3descbc"}},
    {"SHA1", {"Memo10", "RadioButton12", "Memo11", "Button15"}},
    {"RSA", {"Memo1", "Edit3", "RadioButton7", "Memo2", "Memo3", "Edit2", "Button1"}},
    {"ByteFlope", {"Memo4", "Button10", "Memo5"}},
    {"Bytes", {"Memo6", "Button2", "Label11"}},
    {"Tobri Mama", {"Memo7", "Memo8", "Memo9", "RadioButton2", "Button11"}},
    {"Tobri Papa", {"Memo12", "Memo13", "Memo14", "Memo15", "RadioButton13", "BitBtn1"}},
};

TEST_F(KeyboardTest, TabReadsEveryPageFromTopToBottom) {
  for (const PageStops& expected : kPageStops) {
    SCOPED_TRACE(expected.page);
    QWidget* page = PageCaptioned(Window(), expected.page);
    ASSERT_NE(page, nullptr);
    ShowPage(page);
    QTabBar* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget())->tabBar();
    tabs->setFocus();
    std::vector<std::string> stops;
    for (int step = 0; step < 40; ++step) {
      Key(Qt::Key_Tab);
      if (Focus() == tabs) break;
      if (page->isAncestorOf(Focus())) stops.push_back(FocusName());
    }
    ASSERT_EQ(Focus(), tabs) << "Tab never comes back to the page's tabs";
    EXPECT_EQ(stops, expected.stops);
  }
}

// The share of the pixels on the outer two-pixel ring of `area` (in the coordinates of
// `parent`, drawn with its children) that are the focus frame's red.
double RedRingShare(QWidget* parent, const QRect& area) {
  const QImage image = parent->grab(area).toImage();
  const QRect ring = QRect(QPoint(0, 0), area.size() * image.devicePixelRatio());
  int red = 0, all = 0;
  for (int y = 0; y < ring.height(); ++y)
    for (int x = 0; x < ring.width(); ++x) {
      if (x >= 2 && y >= 2 && x < ring.width() - 2 && y < ring.height() - 2) continue;
      ++all;
      red += image.pixelColor(x, y) == QColor(0xFF, 0, 0) ? 1 : 0;
    }
  return all == 0 ? 0 : static_cast<double>(red) / all;
}

// Where a control's focus frame goes: around the control, or around a page control's current
// tab, in the coordinates of its parent.
QRect FrameArea(QWidget* control) {
  if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
    QTabBar* bar = tabs->tabBar();
    QRect tab = bar->tabRect(bar->currentIndex());
    return QRect(bar->mapTo(tabs, tab.topLeft()), tab.size());
  }
  return control->geometry();
}

QWidget* FocusTarget(QWidget* control) {
  auto* tabs = qobject_cast<QTabWidget*>(control);
  return tabs != nullptr ? tabs->tabBar() : control;
}

TEST_F(KeyboardTest, TheFocusedControlHasAClearFrameFromTheStart) {
  // At start-up the page tabs have the focus: the current tab is framed at once.
  QApplication::processEvents();
  ASSERT_EQ(FocusName(), "C");
  EXPECT_GT(RedRingShare(Find<QWidget>("C"), FrameArea(Find<QWidget>("C"))), 0.9);

  // A field, a memo, a button, a radio button, a result and the tabs of an inner page control.
  for (const char* name :
       {"datades", "Memo7", "Button8", "RadioButton1", "Label11", "PageControl3"}) {
    SCOPED_TRACE(name);
    QWidget* control = Find<QWidget>(name);
    ASSERT_NE(control, nullptr);
    ShowPage(PageOf(control));
    QWidget* parent = control->parentWidget();
    FocusTarget(control)->setFocus();
    QApplication::processEvents();
    EXPECT_GT(RedRingShare(parent, FrameArea(control)), 0.9);
    Find<QTabWidget>("C")->tabBar()->setFocus();
    QApplication::processEvents();
    EXPECT_LT(RedRingShare(parent, FrameArea(control)), 0.5);
  }
}

// Every button and radio button of the window: Space presses it when it has the focus, and the
// arrow keys lead from the checked radio button of a group to each of the others.
TEST_F(KeyboardTest, SpaceAndArrowsOperateEveryButton) {
  for (const auto& control : Controls().All()) {
    if (!dynamic_cast<vcl::TButton*>(control.get()) &&
        !dynamic_cast<vcl::TRadioButton*>(control.get()))
      continue;
    auto* button = Find<QAbstractButton>(control->Name());
    SCOPED_TRACE(control->Name());
    ShowPage(PageOf(button));
    if (qobject_cast<QRadioButton*>(button) == nullptr) {
      EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus);
    }
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    button->setFocus();
    Key(Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 1);
    if (qobject_cast<QRadioButton*>(button) == nullptr) {
      // Return and Enter press a button as Space does.
      button->setFocus();
      Key(Qt::Key_Return);
      button->setFocus();
      Key(Qt::Key_Enter);
      EXPECT_EQ(clicks.count(), 3);
      continue;
    }
    EXPECT_TRUE(button->isChecked());
    EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus);  // the checked one is the group's stop
    // From this one, the arrows reach every radio button of its group.
    std::vector<QWidget*> reached{button};
    for (size_t next = 0; next < reached.size(); ++next) {
      for (Qt::Key arrow : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right}) {
        reached[next]->setFocus();
        Key(arrow);
        if (std::find(reached.begin(), reached.end(), Focus()) == reached.end())
          reached.push_back(Focus());
      }
    }
    for (QRadioButton* other : button->parentWidget()->findChildren<QRadioButton*>())
      EXPECT_NE(std::find(reached.begin(), reached.end(), other), reached.end())
          << other->objectName().toStdString();
  }
}

}  // namespace
}  // namespace tobri
