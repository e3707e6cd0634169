// The request builder on a page of its own making: an option shared by three fields (a key
// given in three components) takes up to three values, one field each in order, each within its
// field's length; standard input is read once, and only where the call allows it.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "cli/request.h"
#include "platform/layout.h"

namespace tobri::cli {
namespace {

const std::vector<PageDescription> kPages = {{
    "ceremony",
    "a key from its components",
    "Tab",
    {{"", {"Combine"}, "Key"}},
    {{"component", "K1", "the first component"},
     {"component", "K2", "the second component"},
     {"component", "K3", "the third component"},
     {"label", "Name", "a name for the key"}},
    {},
    {"K1", "K2", "K3", "Name", "Key"},
}};

const std::vector<vcl::ControlSpec> kLayout = vcl::ParseLayout(
    "edit K1 Tab 0 0 1 1 \"\"\n"
    "edit K2 Tab 0 0 1 1 \"\"\n"
    "memo K3 Tab 0 0 1 1 \"\" maxlength=4\n"
    "edit Name Tab 0 0 1 1 \"\"\n"
    "edit Key Tab 0 0 1 1 \"\"\n");

using Typed = std::map<std::string, std::string>;

struct RequestCase {
  const char* name;
  std::vector<std::string> components;
  bool reads_input;  // "-" is standard input, as on the command line
  Typed typed;       // empty: refused with `error`
  std::string error;
};

void PrintTo(const RequestCase& c, std::ostream* os) {
  *os << c.name;
}

const RequestCase kRequests[] = {
    {"OneValueFillsTheFirstField", {"AA"}, true, {{"K1", "AA"}}, ""},
    {"ValuesGoToTheFieldsInOrder",
     {"AA", "BB", "CC"},
     true,
     {{"K1", "AA"}, {"K2", "BB"}, {"K3", "CC"}},
     ""},
    {"NoMoreValuesThanFields",
     {"AA", "BB", "CC", "DD"},
     true,
     {},
     "--component is given 4 times; it takes at most 3."},
    {"EachValueWithinItsFieldsLength",
     {"AA", "BB", "C\nC"},
     true,
     {{"K1", "AA"}, {"K2", "BB"}, {"K3", "C\nC"}},
     ""},
    {"AMemoCountsALineBreakAsTwo",
     {"AA", "BB", "CC\nC"},
     true,
     {},
     "--component takes at most 4 characters; 5 were given"},
    {"StandardInputLosesItsFinalLineBreak",
     {"AA", "-"},
     true,
     {{"K1", "AA"}, {"K2", "FROM INPUT"}},
     ""},
    {"StandardInputIsReadOnce",
     {"-", "-"},
     true,
     {},
     "standard input can be read once: --component and --component both ask for it"},
    {"WithoutStandardInputADashIsText", {"-", "-"}, false, {{"K1", "-"}, {"K2", "-"}}, ""},
};

class RequestBuilderCases : public ::testing::TestWithParam<RequestCase> {};

TEST_P(RequestBuilderCases, FieldsTypedOrTheMistake) {
  const RequestCase& c = GetParam();
  const RequestBuilder builder(kPages, kLayout);
  Call call{"ceremony", "", {{"component", c.components}}, {}};
  int reads = 0;
  const ReadInput read_input = [&reads](std::string& piece) {
    piece = reads++ == 0 ? "FROM INPUT\r\n" : "";
    return !piece.empty();
  };
  try {
    const PageRequest request = builder.Build(call, c.reads_input ? read_input : nullptr);
    // A field without a maximum length reads standard input only when the page reads it.
    std::map<std::string, std::string> typed = request.typed;
    if (!request.input_control.empty()) {
      EXPECT_EQ(reads, 0);
      typed[request.input_control] = vcl::ReadAll(request.input);
    }
    EXPECT_EQ(typed, c.typed);
    EXPECT_EQ(request.page, &kPages.front());
    EXPECT_EQ(request.action, &kPages.front().actions.front());
  } catch (const UsageError& e) {
    EXPECT_EQ(e.what(), c.error);
    EXPECT_EQ(reads, 0) << "standard input read for a call that fails";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RequestBuilderCases, ::testing::ValuesIn(kRequests),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(RequestBuilder, OptionsOfOneFieldStayApart) {
  const RequestBuilder builder(kPages, kLayout);
  const PageRequest request =
      builder.Build({"ceremony", "", {{"component", {"AA"}}, {"label", {"master"}}}, {}});
  EXPECT_EQ(request.typed, (Typed{{"K1", "AA"}, {"Name", "master"}}));
  EXPECT_THROW(builder.Build({"ceremony", "", {{"label", {"a", "b"}}}, {}}), UsageError);
}

}  // namespace
}  // namespace tobri::cli
