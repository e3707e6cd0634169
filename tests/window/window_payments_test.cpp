// The Payments pages on real widgets: what the DUKPT page shows as a KSN is typed, and results
// emptied by the user's edits and choices, not by the program's writes, in the fields one button
// reads and another writes too.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <cctype>
#include <map>
#include <string>

#include "tests/app/dual_role_cases.h"
#include "tests/window/window_fixture.h"

namespace tobri {
namespace {

using PaymentsWindowTest = WindowTest;

TEST_F(PaymentsWindowTest, DukptShowsTheKsnPartsAsTypedAndAnEditEmptiesTheKeys) {
  Set("dukptbdk", "0123456789ABCDEFFEDCBA9876543210");
  TypeAtEnd("dukptksn", "FFFF9876543210E0000");
  EXPECT_EQ(Text("dukptksnparts"), "");  // nineteen digits are no KSN yet
  TypeAtEnd("dukptksn", "1");
  EXPECT_EQ(Text("dukptksnparts"),
            "KSN: key set ID FFFF987654, device ID 19087, counter 000001 (1)");
  Press("ButtonDukptDerive");
  ASSERT_EQ(Text("dukpttranskey"), "042666B49184CFA368DE9628D0397BC9");
  ASSERT_EQ(Text("dukptinitialkey"), "6AC292FAA1315B4D858AB3A3D7D5933A");
  Set("dukptdata", "00");  // the program's write is no edit
  EXPECT_EQ(Text("dukpttranskey"), "042666B49184CFA368DE9628D0397BC9");
  TypeAtEnd("dukptdata", "0");
  EXPECT_EQ(Text("dukpttranskey"), "");
  EXPECT_EQ(Text("dukptinitialkey"), "6AC292FAA1315B4D858AB3A3D7D5933A");
  EXPECT_EQ(boxes_.size(), 1u);  // the notice only
}

TEST_F(PaymentsWindowTest, AChoiceEmptiesTheCardValue) {
  Set("cardcvk", "0123456789ABCDEFFEDCBA9876543210");
  Set("cardpan", "4123456789012345");
  Set("cardexpiry", "8701");
  Set("cardservice", "101");
  Press("ButtonCardCvv");
  ASSERT_NE(Text("cardcvv"), "");
  ChooseItem("cardkind", "CVV2");
  EXPECT_EQ(Text("cardcvv"), "");
}

using dual_role::Case;
using dual_role::Step;

class DualRoleWindowTest : public WindowTest, public ::testing::WithParamInterface<Case> {
 protected:
  // A step as the user takes it: a field's text selected and typed over, an item chosen, a click.
  void Run(const Step& step) {
    switch (step.kind) {
      case Step::kType: {
        QWidget* widget = Find<QWidget>(step.control);
        ASSERT_NE(widget, nullptr) << step.control;
        if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) memo->selectAll();
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->selectAll();
        if (*step.text == '\0')
          QTest::keyClick(widget, Qt::Key_Delete);
        else
          QTest::keyClicks(widget, step.text);
        ASSERT_EQ(Text(step.control), step.text);
        break;
      }
      case Step::kChoose:
        ChooseItem(step.control, step.text);
        break;
      case Step::kPress:
        Press(step.control);
        break;
    }
  }
};

TEST_P(DualRoleWindowTest, AnEditEmptiesWhatThePressesWroteButATypedValue) {
  const Case& c = GetParam();
  for (const Step& step : c.steps) Run(step);
  ASSERT_EQ(boxes_.size(), 1u);  // the notice only
  std::map<std::string, std::string> kept;
  for (const std::string& field : c.kept) kept[field] = Text(field);
  const bool types_over = !c.written.empty();
  if (types_over) Run(dual_role::Type(c.written.front().c_str(), "1234"));
  Run(c.edit);
  for (const std::string& field : c.written)
    EXPECT_EQ(Text(field), types_over && field == c.written.front() ? "1234" : "") << field;
  for (const auto& [field, text] : kept) EXPECT_EQ(Text(field), text) << field;
}

INSTANTIATE_TEST_SUITE_P(Cases, DualRoleWindowTest, ::testing::ValuesIn(dual_role::Cases()),
                         [](const ::testing::TestParamInfo<Case>& param_info) {
                           std::string name = param_info.param.name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

}  // namespace
}  // namespace tobri
