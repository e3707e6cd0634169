// Nothing stale in a field that one button reads and another writes: each case's presses, then
// an edit of an input they read empties what they wrote, but a value the user typed since.
#include <string>

#include "tests/app/dual_role_cases.h"
#include "tests/app/page_fixture.h"

namespace tobri {
namespace {

using dual_role::Case;
using dual_role::Step;

class DualRoleFields : public PageTest, public ::testing::WithParamInterface<Case> {
 protected:
  void Run(const Step& step) {
    switch (step.kind) {
      case Step::kType:
        Type(step.control, step.text);
        break;
      case Step::kChoose:
        form_.Controls().Get<vcl::TComboBox>(step.control).SetText(step.text);
        ASSERT_EQ(Text(step.control), step.text);
        Click(step.control);
        break;
      case Step::kPress:
        Click(step.control);
        ExpectMessage("");
        break;
    }
  }
  void RunSteps() {
    for (const Step& step : GetParam().steps) Run(step);
    for (const std::string& field : GetParam().written) ASSERT_NE(Text(field), "") << field;
    for (const std::string& field : GetParam().kept) ASSERT_NE(Text(field), "") << field;
  }
};

TEST_P(DualRoleFields, AnEditEmptiesWhatThePressesWrote) {
  RunSteps();
  std::map<std::string, std::string> kept;
  for (const std::string& field : GetParam().kept) kept[field] = Text(field);
  Run(GetParam().edit);
  for (const std::string& field : GetParam().written) EXPECT_EQ(Text(field), "") << field;
  for (const auto& [field, text] : kept) EXPECT_EQ(Text(field), text) << field;
}

TEST_P(DualRoleFields, AValueTypedSinceStays) {
  if (GetParam().written.empty()) return;
  RunSteps();
  const std::string& typed = GetParam().written.front();
  Type(typed, "1234");
  Run(GetParam().edit);
  EXPECT_EQ(Text(typed), "1234");
}

INSTANTIATE_TEST_SUITE_P(Cases, DualRoleFields, ::testing::ValuesIn(dual_role::Cases()),
                         CaseName<Case>);

}  // namespace
}  // namespace tobri
