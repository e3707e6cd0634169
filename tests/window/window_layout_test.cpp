// The Workbench and Payments pages on the real window: laid out in rows and columns, growing with
// the window and scrolling, every written value shown whole at the opening size after each
// page's widest presses, and never a one-line field cut without its mark. The other pages keep
// the places resources/layout.form gives them.
//
// TOBRI_SCREENSHOTS=DIR saves a picture of each page after its presses, to be looked at.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/builtin_layout.h"
#include "platform/qt/field_edit.h"
#include "tests/window/window_fixture.h"

namespace tobri {
namespace {

// A 64-digit AES-256 key, a 48-digit three-key TDES key, a 19-digit PAN.
constexpr char kAes256[] = "603DEB1015CA71BE2B73AEF0857D77811F352C073B6108D72D9810A30914DFF4";
// Both sample keys are written in full into the key fields of several pages, so any field narrower
// than its longest key or PAN shows up as cut.
constexpr char kTdes3[] = "0123456789ABCDEFFEDCBA987654321089ABCDEF01234567";
constexpr char kPan19[] = "4000001234567899012";

// One round on a page: fields first, then choices, then the button, as Run performs them.
struct Step {
  // Written through the control set, like the program's own writes, so no user-edit handling runs
  // before the press.
  std::vector<std::pair<std::string, std::string>> fields;  // written as the program writes
  // Delivered through ChooseItem, which emits activated, so the page reacts as it does to a real
  // pick from the list.
  std::vector<std::pair<std::string, QString>> choices;     // chosen as the user chooses
  std::string button;
};

// A page, named by the object name of its tab page, and the presses that fill it with its widest
// values, in order.
struct PageCase {
  const char* tab;
  // Steps run in order on the same page, so a step with empty fields works on what earlier steps
  // and their results left behind.
  std::vector<Step> steps;
};

// clang-format off
const PageCase kWidestPresses[] = {
    {"TabModes", {
        {{{"modekey", kAes256}, {"modeiv", "000102030405060708090A0B0C0D0E0F"},
          {"modedata", "6BC1BEE22E409F96E93D7E117393172AAE2D8A571E03AC9C9EB76FAC45AF8E51"}},
         {{"modecipher", "AES"}, {"modemode", "CBC"}}, "ButtonModeEncrypt"}}},
    {"TabConvert", {
        {{{"convertdata", "48656C6C6F2C20776F726C6421"}}, {}, "ButtonConvert"}}},
    {"TabKeys", {
        {{{"keyskey", kTdes3}}, {{"keysfamily", "DES/3DES"}}, "ButtonKeysKcv"},
        {{}, {}, "ButtonKeysParity"},
        {{}, {}, "ButtonKeysFix"},
        {{{"keyskey", kAes256}}, {{"keysfamily", "AES"}}, "ButtonKeysKcv"},
        {{{"keyscomp1", kAes256},
          {"keyscomp2", "00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF"},
          {"keyscomp3", "FFEEDDCCBBAA99887766554433221100FFEEDDCCBBAA99887766554433221100"}},
         {}, "ButtonKeysCombine"}}},
    {"TabMac", {
        {{{"mackey", kAes256}, {"macdata", "6BC1BEE22E409F96E93D7E117393172A"},
          {"maclength", "16"}}, {}, "ButtonMacCompute"}}},
    {"TabHash", {
        {{{"hashdata", "616263"}}, {{"hashalgorithm", "SHA3-512"}}, "ButtonHash"}}},
    {"TabPin", {
        {{{"pintokey", kAes256}, {"pintopan", kPan19}, {"pinkey", "AF8CB133A78F8DC2D1359F18527593FB"},
          {"pinpan", "4111111111111111"}, {"pinencrypted", "A912150391AB65A67E52883D81CE2D15"}},
         {{"pintoformat", "ISO 4"}}, "ButtonPinTranslate"},
        {{{"pinpin", "123456789012"}, {"pinpan", kPan19}, {"pinkey", kAes256}},
         {{"pinformat", "ISO 4"}}, "ButtonPinEncrypt"},
        {{}, {}, "ButtonPinDecrypt"}}},
    {"TabCard", {
        {{{"cardpvk", "0123456789ABCDEFFEDCBA9876543210"}, {"cardpvki", "1"},
          {"cardpin", "1234"}, {"cardpan", kPan19}}, {}, "ButtonCardPvv"},
        {{{"cardtable", "0123456789012345"}, {"cardvalidation", "1234567890ABCDEF"},
          {"cardpin", "123456789012"}}, {}, "ButtonCardOffset"},
        {{{"cardcvk", "0123456789ABCDEFFEDCBA9876543210"}, {"cardexpiry", "8701"},
          {"cardservice", "101"}}, {}, "ButtonCardCvv"},
        {{{"cardnumber", "400000123456789901"}}, {}, "ButtonCardLuhnDigit"},
        {{{"cardnumber", "4000001234567899018"}}, {}, "ButtonCardLuhnCheck"},
        {{{"cardimk", "01234567899876543210012345678998"}, {"cardpan", "5123456789012345"},
          {"cardpsn", "00"}, {"cardatc", "005E"}, {"cardun", "00000899"},
          {"cardtrackdata", "B5123456789012345^KENOBI/OBIWAN^3512101000000000000000000000000"}},
         {{"cardtrack", "Track 1"}}, "ButtonCardCvc3"}}},
    {"TabDukpt", {
        {{{"dukptbdk", kAes256}, {"dukptksn", "123456789012345600000001"}}, {}, "ButtonDukptDerive"},
        {{{"dukptdata", "4E6F77206973207468652074696D6520666F7220616C6C206F6620796F752121"}},
         {{"dukptusage", "data encryption"}, {"dukpttype", "AES-256"}}, "ButtonDukptEncryptData"},
        {{}, {{"dukptusage", "MAC generation"}}, "ButtonDukptMac"}}},
    {"TabKeyBlock", {
        {{{"kbkbpk", kAes256}, {"kbheader", "D0000D0AD00N0000"}, {"kbkey", kAes256}}, {},
         "ButtonKbWrap"},
        {{}, {}, "ButtonKbUnwrap"},
        {{{"kbkbpk", kTdes3}, {"kbheader", "B0000P0TE00N0000"}, {"kbkey", kTdes3}}, {},
         "ButtonKbWrap"},
        {{}, {}, "ButtonKbUnwrap"},
        {{{"kbblock", "D0144D0AN00N0300KS1800604B120F9292800000TS1320261217120000ZPB050"}},
         {}, "ButtonKbReadHeader"}}},
    {"TabEmv", {
        {{{"emvimk", "0123456789ABCDEFFEDCBA9876543210"}, {"emvpan", "5413330089601018"},
          {"emvpsn", "01"}, {"emvatc", "001C"},
          {"emvdata", "0000000040000000000000000124800004800001241911050152BF45851800001C06011203A0B800"}},
         {{"emvoption", "option B"}}, "ButtonEmvArqc"},
        {{{"emvarc", "3030"}, {"emvarqc", "8CAD6F2489C640B1"}}, {}, "ButtonEmvArpc"},
        {{{"emvcardarqc", "7DE5BA8EB5706379"}}, {}, "ButtonEmvVerifyArqc"},
        {{{"emvun", "52BF4585"}}, {}, "ButtonEmvFindArqc"},
        {{{"emvpan", "1234567890123456"}, {"emvpsn", "00"},
          {"emvtlv", "9F2608 7A788EA6B8A3E733 9F0206000000004000 9F0306000000000000 9F1A020124"
                     " 95058000048000 5F2A020124 9A03191105 9C0101 9F370452BF4585 82021800"
                     " 9F3602001C 9F100706011203A0B800"}},
         {{"emvcvn", "Visa CVN 18"}}, "ButtonEmvCvn"}}},
    {"TabTlv", {
        {{{"tlvdata", "7728 8202 1980 9404 08010100 9F3602001C 9F2608 8CAD6F2489C640B1 9F270180"
                      " 9F1007 06011203A0B800 50 0B 5649534120435245444954"}},
         {}, "ButtonTlvDecode"},
        {{{"tlvdata", "9F02069F03069F1A0295055F2A029A039C019F3704"}}, {}, "ButtonTlvDol"}}},
    {"TabIso8583", {
        {{{"iso8583message", "02008000080000000000000000000400000005106111111"}},
         {{"iso8583format", "text"}}, "ButtonIso8583Decode"},
        {{{"iso8583message", "0210000000000200000005"},
          {"iso8583key", "0123456789ABCDEFFEDCBA9876543210"}},
         {{"iso8583format", "text"}}, "ButtonIso8583Mac"}}},
};
// clang-format on

class LayoutWindowTest : public WindowTest {
 protected:
  // Brings a page to the front, through every page control above it.
  void Open(const std::string& tab) {
    // Found by object name anywhere in the window, so a page nested inside another page control is
    // found as well.
    QWidget* page = Find<QWidget>(tab);
    // ASSERT in a void helper only returns from Open; the calling test goes on, although the
    // failure is still recorded.
    ASSERT_NE(page, nullptr) << tab;
    // Walks upward until it reaches the window. Each page that sits in a page control's stack is
    // made current on the way, so every enclosing page control also ends up showing the branch
    // that leads to this page.
    for (QWidget* widget = page; widget != nullptr && widget != &Window();) {
      auto* stack = qobject_cast<QStackedWidget*>(widget->parentWidget());
      auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
      if (tabs != nullptr) {
        tabs->setCurrentWidget(widget);
        // Jumps to the page control itself, skipping its stack, so the next pass checks whether
        // that control is in turn a page of an outer one.
        widget = tabs;
      } else {
        widget = widget->parentWidget();
      }
    }
    // Switching pages only queues layouts and paints, and the sizes measured next depend on them.
    Settle();
  }

  // Lets the layouts and the paints run.
  void Settle() {
    // Three passes, because one pass of layout can post further layout or paint events.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }

  // Each one-line field and caption on the page whose text is wider than the room it is shown
  // in, measured here from the font, not asked of the field.
  std::vector<std::string> CutTexts(const std::string& tab) {
    // Each entry reads "name: text" so a failure shows which field or caption was cut and what it
    // held.
    std::vector<std::string> cut;
    QWidget* page = Find<QWidget>(tab);
    for (auto* edit : page->findChildren<QLineEdit*>()) {
      // isVisibleTo(page) counts a widget that is visible relative to the page and ignores whether
      // the page itself is on screen.
      if (!edit->isVisibleTo(page)) continue;
      // For example, a contents width of 200 with no text margins leaves 200 - 4 - 0 - 0 - 4 = 192
      // pixels for the text.
      const int room = edit->contentsRect().width() - 4 - edit->textMargins().left() -
                       edit->textMargins().right() - 2 * 2;  // frame and QLineEdit's margins
      // displayText is measured because that is what is painted, for example masked characters,
      // while the report carries text().
      if (edit->fontMetrics().horizontalAdvance(edit->displayText()) > room)
        cut.push_back(edit->objectName().toStdString() + ": " + edit->text().toStdString());
    }
    for (auto* label : page->findChildren<QLabel*>()) {
      if (label->text().isEmpty() || !label->isVisibleTo(page)) continue;
      // A caption's room is its whole contents rectangle, with no frame or margin taken off.
      if (label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width())
        cut.push_back(label->objectName().toStdString() + ": " + label->text().toStdString());
    }
    return cut;
  }

  void Run(const Step& step) {
    // Set writes through the control set, so the fields hold the values before the choices are
    // delivered and the button is pressed.
    for (const auto& [field, text] : step.fields) Set(field, text);
    for (const auto& [list, item] : step.choices) ChooseItem(list, item);
    // Press clicks the real button, so the page's own handler runs, and any refusal it raises is
    // recorded in boxes_.
    Press(step.button);
    // Lets the results lay out before anything is measured.
    Settle();
  }

  void SaveScreenshot(const std::string& name) {
    // With the variable unset, nothing is saved and the tests behave as usual.
    const char* folder = std::getenv("TOBRI_SCREENSHOTS");
    if (folder == nullptr) return;
    // Grabs the whole window, so the picture shows the page exactly as Open and the presses left
    // it.
    Window().grab().save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
  }

  vcl::FieldEdit* Field(const std::string& name) {
    // dynamic_cast gives null both when no line edit has the name and when it is not a FieldEdit.
    auto* edit = dynamic_cast<vcl::FieldEdit*>(Find<QLineEdit>(name));
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_NE(edit, nullptr) << name;
    return edit;
  }

  QScrollArea* ScrollAreaOf(const std::string& tab) {
    // The first scroll area found below the page, which is taken to be the one that scrolls that
    // page.
    return Find<QWidget>(tab)->findChild<QScrollArea*>();
  }
};

// Runs every page case in turn on one window, so each page starts from what the earlier pages left
// behind.
TEST_F(LayoutWindowTest, AfterEachPagesWidestPressesEveryValueIsWhole) {
  for (const PageCase& page : kWidestPresses) {
    SCOPED_TRACE(page.tab);
    Open(page.tab);
    for (const Step& step : page.steps) {
      SCOPED_TRACE(step.button);
      Run(step);
      // One box, the start-up notice, is already recorded, so any new box means a press was
      // refused; its text is printed.
      ASSERT_EQ(boxes_.size(), 1u) << "refused: " << boxes_.back().request.text;
      // Checked after every step, because a later press can replace a long result with a shorter
      // one.
      EXPECT_EQ(CutTexts(page.tab), std::vector<std::string>());
    }
    // Nothing wider than the page: no scrolling sideways.
    EXPECT_FALSE(ScrollAreaOf(page.tab)->horizontalScrollBar()->isVisible());
    SaveScreenshot(page.tab);
  }
}

TEST_F(LayoutWindowTest, TheKeysAndTheEmvOptionAreShownWhole) {
  Open("TabEmv");
  // kWidestPresses[9] is the TabEmv case; its first step fills emvoptionused with the explanation
  // checked below.
  Run(kWidestPresses[9].steps[0]);
  EXPECT_EQ(Text("emvoptionused"), "A: option B is for PANs over 16 digits, this one has 16");
  EXPECT_FALSE(Field("emvoptionused")->HiddenSides().Any());
  for (const char* field : {"dukptbdk", "dukpttranskey", "kbkey", "pinkey", "modekey", "keyskey",
                            "keyscomp1", "keyscombined", "mackey", "macresult"}) {
    // Every field gets the 64-digit key whatever it usually holds, because only its width is under
    // test.
    Set(field, kAes256);
    Settle();
    EXPECT_FALSE(Field(field)->HiddenSides().Any()) << field;
  }
  for (const char* field : {"dukptpan", "pinpan", "cardpan", "emvpan"}) {
    Set(field, kPan19);
    EXPECT_FALSE(Field(field)->HiddenSides().Any()) << field;
  }
}

// Every one-line field of every page, given a text far wider than itself, shows the mark, and
// keeps its text.
TEST_F(LayoutWindowTest, AFieldTooNarrowForItsTextShowsTheMark) {
  // Goes through the built-in layout specs, not the widgets, and keeps only those of kind kTab,
  // that is, the pages.
  for (const vcl::ControlSpec& spec : BuiltinLayout()) {
    if (spec.kind != vcl::ControlKind::kTab) continue;
    auto* page = Find<QWidget>(spec.name);
    // A page that holds a page control only frames other pages; its inner pages come up as specs
    // of their own.
    if (page->findChild<QTabWidget*>() != nullptr) continue;  // a page of pages
    Open(spec.name);
    for (auto* line : page->findChildren<QLineEdit*>()) {
      auto* edit = dynamic_cast<vcl::FieldEdit*>(line);
      ASSERT_NE(edit, nullptr) << line->objectName().toStdString();
      // Checked after the cast, so a hidden field that is not a FieldEdit still fails the test.
      if (!edit->isVisibleTo(page)) continue;
      SCOPED_TRACE(edit->objectName().toStdString());
      // Far wider than any field, or as much as the field takes.
      edit->setText(QString(300, u'W'));
      // The text is read back, because a length limit on the field may have shortened the 300
      // characters.
      const QString text = edit->text();
      edit->setCursorPosition(0);
      // grab() renders the field, so the marks read next come from a paint with this cursor
      // position.
      edit->grab();
      EXPECT_TRUE(edit->PaintedMarks().right);
      EXPECT_FALSE(edit->PaintedMarks().left);
      // With the cursor at the end, the start of the text is scrolled out, so the left mark must
      // now be shown.
      edit->end(false);
      edit->grab();
      EXPECT_TRUE(edit->PaintedMarks().left);
      EXPECT_EQ(edit->text(), text);
      // Two digits fit in any field, so neither mark may remain.
      edit->setText("00");
      edit->grab();
      EXPECT_FALSE(edit->PaintedMarks().Any());
    }
  }
}

// The DUKPT page's results stand below its buttons, above the chain of keys: a window 800 pixels
// high shows the data result without scrolling.
TEST_F(LayoutWindowTest, TheDukptDataResultIsInSightAtAHeightOf800) {
  // Only the height of 800 is the subject of the test.
  Window().resize(649, 800);
  Open("TabDukpt");
  // kWidestPresses[7] is the TabDukpt case; its MAC step is left out, so only the derive and
  // data-encryption results stand.
  for (const Step& step : kWidestPresses[7].steps) {
    if (step.button == "ButtonDukptMac") continue;
    Run(step);
    ASSERT_EQ(boxes_.size(), 1u) << "refused: " << boxes_.back().request.text;
  }
  ASSERT_NE(Text("dukptresult"), "");
  QScrollArea* area = ScrollAreaOf("TabDukpt");
  EXPECT_EQ(area->verticalScrollBar()->value(), 0);
  auto* result = Find<QWidget>("dukptresult");
  // The result's rectangle in viewport coordinates; contains() fails if any edge sticks out of the
  // visible viewport.
  const QRect shown(result->mapTo(area->viewport(), QPoint(0, 0)), result->size());
  EXPECT_TRUE(area->viewport()->rect().contains(shown));
  SaveScreenshot("TabDukpt-800");
}

TEST_F(LayoutWindowTest, PagesInRowsAndColumnsGrowWithTheWindowAndScroll) {
  Open("TabDukpt");
  QScrollArea* area = ScrollAreaOf("TabDukpt");
  // Measured at the opening size, before the resize below.
  EXPECT_TRUE(area->verticalScrollBar()->isVisible()) << "the chain of keys is below the fold";
  const int key_width = Find<QWidget>("dukptbdk")->width();
  // Measured while TabTlv is not current; the height after Open("TabTlv") is compared with it.
  const int memo_height = Find<QWidget>("tlvdecoded")->height();
  Window().resize(900, 1200);
  Settle();
  // The page control C takes the window's full width and all of its height but 32 pixels.
  EXPECT_EQ(Find<QWidget>("C")->size(), QSize(900, 1200 - 32));
  EXPECT_GT(Find<QWidget>("dukptbdk")->width(), key_width + 200);
  EXPECT_FALSE(area->verticalScrollBar()->isVisible());
  Open("TabTlv");
  EXPECT_GT(Find<QWidget>("tlvdecoded")->height(), memo_height);
  // The pages of resources/layout.form keep their places.
  EXPECT_EQ(Find<QWidget>("dataidea")->geometry(), QRect(16, 36, 600, 28));
}

// Every control of a page of resources/layout.form sits where the layout puts it, at any size.
TEST_F(LayoutWindowTest, ThePlacedPagesKeepTheirGeometry) {
  // A size different from the opening one, so controls that stretch or move with the window would
  // no longer match their specs.
  Window().resize(800, 700);
  Settle();
  std::vector<std::string> grid_tabs;
  for (const vcl::ControlSpec& spec : BuiltinLayout())
    if (spec.kind == vcl::ControlKind::kTab && spec.Has("grid")) grid_tabs.push_back(spec.name);
  for (const vcl::ControlSpec& spec : BuiltinLayout()) {
    // The form, the pages, and controls marked fill take their size from their container, so they
    // are not compared.
    if (spec.kind == vcl::ControlKind::kForm || spec.kind == vcl::ControlKind::kTab ||
        spec.Has("fill"))
      continue;
    // Only controls whose direct parent is a grid page are skipped; they are matched by
    // spec.parent.
    if (std::find(grid_tabs.begin(), grid_tabs.end(), spec.parent) != grid_tabs.end()) continue;
    EXPECT_EQ(Find<QWidget>(spec.name)->geometry(), QRect(spec.x, spec.y, spec.width, spec.height))
        << spec.name;
  }
}

}  // namespace
}  // namespace tobri
