// The window as built: every control of the layout with its kind, caption or initial text and
// checked state, the page tree, the window's frame, and the start-up notice.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "app/builtin_layout.h"
#include "platform/layout.h"
#include "tests/window/window_fixture.h"

namespace tobri {
namespace {

using vcl::ControlKind;

// The control interface and the widget class that stand for each kind of the layout.
bool HasKind(const vcl::TControl& control, const QWidget& widget, ControlKind kind) {
  switch (kind) {
    case ControlKind::kForm:
      return dynamic_cast<const vcl::TForm*>(&control) && widget.isWindow();
    case ControlKind::kTab:
      return dynamic_cast<const vcl::TOther*>(&control) &&
             widget.parentWidget()->parentWidget()->inherits("QTabWidget");
    case ControlKind::kEdit:
      return dynamic_cast<const vcl::TEdit*>(&control) && widget.inherits("QLineEdit");
    case ControlKind::kMemo:
      return dynamic_cast<const vcl::TMemo*>(&control) && widget.inherits("QPlainTextEdit");
    case ControlKind::kLabel:
      return dynamic_cast<const vcl::TLabel*>(&control) && widget.inherits("QLabel");
    case ControlKind::kButton:
    case ControlKind::kBitBtn:
      return dynamic_cast<const vcl::TButton*>(&control) && widget.inherits("QPushButton");
    case ControlKind::kRadio:
      return dynamic_cast<const vcl::TRadioButton*>(&control) && widget.inherits("QRadioButton");
    case ControlKind::kPicture:
      return dynamic_cast<const vcl::TOther*>(&control) && widget.inherits("QLabel");
    case ControlKind::kGroup:
      return dynamic_cast<const vcl::TOther*>(&control) && widget.inherits("QGroupBox");
    case ControlKind::kRadioGroup:
      return dynamic_cast<const vcl::TOther*>(&control) && widget.inherits("QFrame");
    case ControlKind::kPages:
      return dynamic_cast<const vcl::TOther*>(&control) && widget.inherits("QTabWidget");
    case ControlKind::kCombo:
      return dynamic_cast<const vcl::TComboBox*>(&control) && widget.inherits("QComboBox");
  }
  return false;
}

// Pictures, frames and page controls show no text of their own; a drop-down list shows its
// selected item, not its layout text.
bool HasText(ControlKind kind) {
  return kind != ControlKind::kPicture && kind != ControlKind::kGroup &&
         kind != ControlKind::kRadioGroup && kind != ControlKind::kPages &&
         kind != ControlKind::kCombo;
}

TEST_F(WindowTest, EveryControlOfTheLayoutHasItsKindTextAndCheckedState) {
  for (const vcl::ControlSpec& spec : BuiltinLayout()) {
    SCOPED_TRACE(spec.name);
    vcl::TControl* control = Controls().Find(spec.name);
    auto* widget = spec.kind == ControlKind::kForm ? &Window() : Find<QWidget>(spec.name);
    ASSERT_NE(control, nullptr);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(HasKind(*control, *widget, spec.kind));
    if (HasText(spec.kind)) {
      EXPECT_EQ(control->Text(), spec.text);
    }
    if (auto* combo = dynamic_cast<vcl::TComboBox*>(control)) {
      EXPECT_EQ(combo->Items(), vcl::ComboItems(spec.text));
      EXPECT_EQ(combo->ItemIndex(), spec.IntOption("selected"));
    }
    if (auto* radio = dynamic_cast<vcl::TRadioButton*>(control)) {
      EXPECT_EQ(radio->Checked(), spec.Has("checked"));
      EXPECT_EQ(qobject_cast<QRadioButton*>(widget)->isChecked(), spec.Has("checked"));
    }
  }
}

TEST_F(WindowTest, TheHiddenEditsAreNotShown) {
  for (const vcl::ControlSpec& spec : BuiltinLayout()) {
    if (spec.Has("hidden")) {
      EXPECT_FALSE(Find<QWidget>(spec.name)->isVisible()) << spec.name;
    }
  }
  EXPECT_TRUE(Find<QWidget>("Label7")->isVisible());
}

QStringList Captions(const QTabWidget& tabs) {
  QStringList captions;
  for (int i = 0; i < tabs.count(); ++i) captions << tabs.tabText(i);
  return captions;
}

TEST_F(WindowTest, PagesAreInOrderAndOpenOnHomeAndIdea) {
  auto* tree = Find<QTabWidget>("C");
  auto* ciphers = Find<QTabWidget>("PageControl3");
  ASSERT_TRUE(tree && ciphers);
  EXPECT_EQ(Captions(*tree), QStringList({"Home", "Algortimo Tobri", "Tobri Mama", "Tobri Papa",
                                          "Workbench", "Payments"}));
  EXPECT_EQ(Captions(*ciphers), QStringList({"IDEA", "AES", "Cast129", "DES", "3DES", "3DES CBC",
                                             "SHA1", "RSA", "ByteFlope", "Bytes"}));
  EXPECT_EQ(tree->currentWidget()->objectName(), "TabSheet8");
  EXPECT_EQ(ciphers->currentWidget()->objectName(), "TabSheet5");
  EXPECT_EQ(ciphers->parentWidget()->parentWidget()->parentWidget(), tree);
  for (const char* page : {"TabSheet8", "TabSheet3", "TabSheet9", "TabSheet13"})
    EXPECT_EQ(Controls().Find(page)->Text(),
              tree->tabText(tree->indexOf(Find<QWidget>(page))).toStdString());
}

// The window opens at its layout's size, which is also its least: it may be made larger (the
// Workbench and Payments pages grow with it), not smaller. No maximise button.
TEST_F(WindowTest, WindowOpensAtItsSizeGrowsButDoesNotShrinkAndHasNoMaximise) {
  QWidget& window = Window();
  EXPECT_EQ(window.windowTitle(), "Tobri By yelmar Quindrel Version Vanto Vanto Tobri !!!!!");
  EXPECT_EQ(window.size(), QSize(649, 548));
  EXPECT_EQ(window.minimumSize(), QSize(649, 548));
  EXPECT_EQ(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  Qt::WindowFlags flags = window.windowFlags();
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_EQ(Controls().Get<vcl::TForm>("Form1").BorderIcons(), vcl::biSystemMenu | vcl::biMinimize);
  EXPECT_TRUE(window.isVisible());
}

TEST_F(WindowTest, NoticeComesBeforeTheWindowIsShown) {
  ASSERT_EQ(boxes_.size(), 1u);
  const vcl::MessageBoxRequest& notice = boxes_[0].request;
  EXPECT_EQ(notice.icon, vcl::MessageBoxRequest::Icon::kInformation);
  EXPECT_EQ(notice.caption, "Yelmar Quindrel @");
  EXPECT_EQ(notice.text, "Yelmar Quindrel @");
  EXPECT_FALSE(boxes_[0].window_visible);
  EXPECT_TRUE(Window().isVisible());
}

TEST_F(WindowTest, PicturesAreDecodedAndTheBandsAreOnePicture) {
  auto pixmap = [this](const char* name) { return Find<QLabel>(name)->pixmap(); };
  EXPECT_TRUE(pixmap("Image1").isNull());
  for (const char* name : {"Image3", "Image8", "Image4"})
    EXPECT_FALSE(pixmap(name).isNull()) << name;
  QPixmap band = pixmap("Image2");
  ASSERT_FALSE(band.isNull());
  // Decoded once and shared, not decoded again for every page.
  for (const char* name :
       {"Image5", "Image6", "Image14", "Image9", "Image7", "Image10", "Image11", "Image13"})
    EXPECT_EQ(pixmap(name).cacheKey(), band.cacheKey()) << name;
  EXPECT_NE(pixmap("Image3").toImage(), band.toImage());
}

TEST_F(WindowTest, TheCalculateButtonOfTobriPapaHasAnOkGlyph) {
  EXPECT_FALSE(Find<QPushButton>("BitBtn1")->icon().isNull());
}

}  // namespace
}  // namespace tobri
