// The Payments pages on real widgets: what the DUKPT page shows as a KSN is typed, and results
// emptied by the user's edits and choices, not by the program's writes.
#include <string>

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

}  // namespace
}  // namespace tobri
