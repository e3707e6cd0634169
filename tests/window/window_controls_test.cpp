// The window as built: every control with its kind, caption or initial text and checked state,
// the page tree, the window's frame, and the start-up notice.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "tests/window/window_fixture.h"

namespace tobri {
namespace {

enum class Kind { kEdit, kMemo, kLabel, kButton, kRadio, kPicture, kGroup, kFrame, kPages };

struct Expected {
  const char* name;
  Kind kind;
  const char* text;  // caption or initial text; unchecked for pictures, groups and page controls
  bool checked = false;
};

using K = Kind;

// clang-format off
const Expected kControls[] = {
    // The window level
    {"Label7", K::kLabel, "Tobri By yelmar Quindrel Version Vanto Vanto Tobri !!!!!"},
    {"Image1", K::kPicture, ""},
    {"Bloc1", K::kEdit, ""}, {"Bloc2", K::kEdit, ""}, {"Bloc3", K::kEdit, ""},
    {"Bloc4", K::kEdit, ""}, {"Bloc5", K::kEdit, ""}, {"Bloc6", K::kEdit, ""},
    {"Bloc7", K::kEdit, ""},
    {"C", K::kPages, ""},
    // Home
    {"Image3", K::kPicture, ""}, {"Image8", K::kPicture, ""}, {"Image2", K::kPicture, ""},
    {"Image4", K::kPicture, ""},
    {"Label1", K::kLabel, "Version Vanto Vanto By Y.Q And Tobri  "},
    // Algortimo Tobri
    {"Label25", K::kLabel, "Label25"},
    {"PageControl3", K::kPages, ""},
    // IDEA
    {"Label26", K::kLabel, "Data 8 Bytes : "}, {"dataidea", K::kEdit, ""},
    {"Label27", K::kLabel, "Key 16 Bytes : "}, {"keyidea", K::kEdit, ""},
    {"Button3", K::kButton, "Encrypt"}, {"Button5", K::kButton, "Decrypt"},
    {"Label28", K::kLabel, "Result : "}, {"Edit1", K::kEdit, ""}, {"Image5", K::kPicture, ""},
    // AES
    {"Label29", K::kLabel, "Data 16 Bytes : "}, {"dataaes", K::kEdit, ""},
    {"Label30", K::kLabel, "Key 16 Bytes : "}, {"keyaes", K::kEdit, ""},
    {"Button4", K::kButton, "Encrypt"}, {"Button7", K::kButton, "Decrypt"},
    {"Label31", K::kLabel, "Result : "}, {"resultaes", K::kEdit, ""}, {"Image6", K::kPicture, ""},
    // Cast129
    {"Label9", K::kLabel, "Data 8 Bytes : "}, {"casdata", K::kEdit, ""},
    {"Label8", K::kLabel, "Key 16 Bytes : "}, {"caskey", K::kEdit, ""},
    {"Encrypt", K::kButton, "Encrypt"}, {"Button6", K::kButton, "Decrypt"},
    {"Label10", K::kLabel, "Result : "}, {"resultdata", K::kEdit, ""}, {"Image14", K::kPicture, ""},
    // DES
    {"Label32", K::kLabel, "Data 8 Bytes : "}, {"datades", K::kEdit, ""},
    {"Label34", K::kLabel, "Key 8 Bytes : "}, {"keydes", K::kEdit, ""},
    {"Button8", K::kButton, "Encrypt"}, {"Button9", K::kButton, "Decrypt"},
    {"Label43", K::kLabel, "Result : "}, {"resultdes", K::kEdit, ""}, {"Image9", K::kPicture, ""},
    // 3DES
    {"Label44", K::kLabel, "Data 16 Bytes : "}, {"data3des", K::kEdit, ""},
    {"Label45", K::kLabel, "Key 16 Bytes : "}, {"key3des", K::kEdit, ""},
    {"Button18", K::kButton, "Encrypt"}, {"Button19", K::kButton, "Decrypt"},
    {"Label46", K::kLabel, "Result : "}, {"result3des", K::kEdit, ""},
    {"GroupBox1", K::kGroup, ""},
    {"RadioButton1", K::kRadio, "16 Bytes", true}, {"RadioButton3", K::kRadio, "8 Bytes"},
    {"Image7", K::kPicture, ""},
    // 3DES CBC
    {"Label47", K::kLabel, "Data 16 Bytes : "}, {"data3descbc", K::kEdit, ""},
    {"Label50", K::kLabel, "IV : "}, {"iv3descbc", K::kEdit, "3C5A7E91B2D4F608"},
    {"Label48", K::kLabel, "Key 16 Bytes : "}, {"key3descbc", K::kEdit, ""},
    {"Button12", K::kButton, "Encrypt"}, {"Button13", K::kButton, "Decrypt"},
    {"Label49", K::kLabel, "Result : "}, {"result3descbc", K::kEdit, ""},
    {"Image10", K::kPicture, ""},
    // SHA1
    {"Label55", K::kLabel, "Data : "}, {"Memo10", K::kMemo, ""},
    {"Label54", K::kLabel, "HASH"}, {"Memo11", K::kMemo, ""},
    {"RadioButton12", K::kRadio, "SHA1", true}, {"Button15", K::kButton, "Calculate"},
    {"Image11", K::kPicture, ""},
    // RSA
    {"Label3", K::kLabel, "M (Data) : "}, {"Memo1", K::kMemo, ""},
    {"Label2", K::kLabel, "EXP : "}, {"Edit3", K::kEdit, ""},
    {"Label4", K::kLabel, "N : "}, {"Memo2", K::kMemo, ""},
    {"Label6", K::kLabel, "M ^ E Mod N = "}, {"Memo3", K::kMemo, ""},
    {"Label5", K::kLabel, "Temp : "}, {"Edit2", K::kEdit, ""},
    {"RadioButton7", K::kRadio, "8 Bits", true}, {"RadioButton8", K::kRadio, "16 Bits"},
    {"Button1", K::kButton, "KO"},
    // ByteFlope
    {"Label13", K::kLabel, "Data : "}, {"Memo4", K::kMemo, ""},
    {"Button10", K::kButton, "KO"},
    {"Label12", K::kLabel, "Result : "}, {"Memo5", K::kMemo, ""},
    // Bytes
    {"Button2", K::kButton, "KO"}, {"Label11", K::kLabel, ""}, {"Memo6", K::kMemo, ""},
    // Tobri Mama
    {"Label53", K::kLabel, "A"}, {"Memo7", K::kMemo, ""},
    {"Label52", K::kLabel, "B"}, {"Memo8", K::kMemo, ""},
    {"Label51", K::kLabel, "C"}, {"Memo9", K::kMemo, ""},
    {"GroupBox4", K::kGroup, ""},
    {"RadioButton2", K::kRadio, "C = A XOR B", true}, {"RadioButton4", K::kRadio, "C = A AND B "},
    {"RadioButton5", K::kRadio, "C = A OR B"}, {"RadioButton6", K::kRadio, "C = NOT A"},
    {"Button11", K::kButton, "Calculate"}, {"Image13", K::kPicture, ""},
    // Tobri Papa
    {"Label56", K::kLabel, "Data A : "}, {"Memo12", K::kMemo, ""},
    {"Label57", K::kLabel, "Data B : "}, {"Memo13", K::kMemo, ""},
    {"Label58", K::kLabel, "Data C : "}, {"Memo14", K::kMemo, ""},
    {"Label59", K::kLabel, "Data D : "}, {"Memo15", K::kMemo, ""},
    {"RadioGroup1", K::kFrame, ""},
    {"RadioButton13", K::kRadio, "C = A + B", true}, {"RadioButton14", K::kRadio, "C = A - B"},
    {"RadioButton15", K::kRadio, "C = A * B"}, {"RadioButton16", K::kRadio, "C = A / B"},
    {"RadioButton17", K::kRadio, "C = A mod B"}, {"RadioButton18", K::kRadio, "D = A + B mod C"},
    {"RadioButton19", K::kRadio, "D = A - B mod C"}, {"RadioButton20", K::kRadio, "D = A * B mod C"},
    {"RadioButton21", K::kRadio, "D = A / B mod C"}, {"RadioButton22", K::kRadio, "D = A ^ B  mod C"},
    {"RadioButton23", K::kRadio, "C = Reverse A mod B"},
    {"RadioButton24", K::kRadio, "C = MCD ( A , B)"},
    {"BitBtn1", K::kButton, "Calculate"},
};
// clang-format on

// The control interface and the widget class that stand for each kind.
bool HasKind(const vcl::TControl& control, const QWidget& widget, Kind kind) {
  switch (kind) {
    case Kind::kEdit:
      return dynamic_cast<const vcl::TEdit*>(&control) && widget.inherits("QLineEdit");
    case Kind::kMemo:
      return dynamic_cast<const vcl::TMemo*>(&control) && widget.inherits("QPlainTextEdit");
    case Kind::kLabel:
      return dynamic_cast<const vcl::TLabel*>(&control) && widget.inherits("QLabel");
    case Kind::kButton:
      return dynamic_cast<const vcl::TButton*>(&control) && widget.inherits("QPushButton");
    case Kind::kRadio:
      return dynamic_cast<const vcl::TRadioButton*>(&control) && widget.inherits("QRadioButton");
    case Kind::kPicture:
      return dynamic_cast<const vcl::TOther*>(&control) && widget.inherits("QLabel");
    case Kind::kGroup:
      return dynamic_cast<const vcl::TOther*>(&control) && widget.inherits("QGroupBox");
    case Kind::kFrame:
      return dynamic_cast<const vcl::TOther*>(&control) && widget.inherits("QFrame");
    case Kind::kPages:
      return dynamic_cast<const vcl::TOther*>(&control) && widget.inherits("QTabWidget");
  }
  return false;
}

bool HasText(Kind kind) {
  return kind != Kind::kPicture && kind != Kind::kGroup && kind != Kind::kFrame &&
         kind != Kind::kPages;
}

TEST_F(WindowTest, EveryControlHasItsKindTextAndCheckedState) {
  for (const Expected& expected : kControls) {
    SCOPED_TRACE(expected.name);
    vcl::TControl* control = Controls().Find(expected.name);
    auto* widget = Find<QWidget>(expected.name);
    ASSERT_NE(control, nullptr);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(HasKind(*control, *widget, expected.kind));
    if (HasText(expected.kind)) {
      EXPECT_EQ(control->Text(), expected.text);
    }
    if (auto* radio = dynamic_cast<vcl::TRadioButton*>(control)) {
      EXPECT_EQ(radio->Checked(), expected.checked);
      EXPECT_EQ(qobject_cast<QRadioButton*>(widget)->isChecked(), expected.checked);
    }
  }
}

TEST_F(WindowTest, TheHiddenEditsAreNotShown) {
  for (const char* name : {"Bloc1", "Bloc2", "Bloc3", "Bloc4", "Bloc5", "Bloc6", "Bloc7"})
    EXPECT_FALSE(Find<QWidget>(name)->isVisible()) << name;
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
  EXPECT_EQ(Captions(*tree), QStringList({"Home", "Algortimo Tobri", "Tobri Mama", "Tobri Papa"}));
  EXPECT_EQ(Captions(*ciphers), QStringList({"IDEA", "AES", "Cast129", "DES", "3DES", "3DES CBC",
                                             "SHA1", "RSA", "ByteFlope", "Bytes"}));
  EXPECT_EQ(tree->currentWidget()->objectName(), "TabSheet8");
  EXPECT_EQ(ciphers->currentWidget()->objectName(), "TabSheet5");
  EXPECT_EQ(ciphers->parentWidget()->parentWidget()->parentWidget(), tree);
  for (const char* page : {"TabSheet8", "TabSheet3", "TabSheet9", "TabSheet13"})
    EXPECT_EQ(Controls().Find(page)->Text(),
              tree->tabText(tree->indexOf(Find<QWidget>(page))).toStdString());
}

TEST_F(WindowTest, WindowHasFixedSizeAndNoMaximise) {
  QWidget& window = Window();
  EXPECT_EQ(window.windowTitle(), "Tobri By yelmar Quindrel Version Vanto Vanto Tobri !!!!!");
  EXPECT_EQ(window.size(), QSize(649, 548));
  EXPECT_EQ(window.minimumSize(), QSize(649, 548));
  EXPECT_EQ(window.maximumSize(), QSize(649, 548));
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
