// The layout the program is built with, on in-memory controls.
#include <gtest/gtest.h>

#include "app/builtin_layout.h"
#include "app/page_registry.h"
#include "platform/exceptions.h"
#include "platform/memory/memory_form.h"
#include "resources/layout_form.h"

namespace tobri {
namespace {

TEST(BuiltinLayout, HasEveryFieldWithItsInitialText) {
  vcl::MemoryForm form(BuiltinLayout());
  EXPECT_EQ(form.Controls().Get<vcl::TEdit>("iv3descbc").Text(), "3C5A7E91B2D4F608");
  EXPECT_EQ(form.Controls().Get<vcl::TLabel>("Label44").Text(), "Data 16 Bytes : ");
  EXPECT_TRUE(form.Controls().Get<vcl::TRadioButton>("RadioButton1").Checked());
  EXPECT_THROW(form.Controls().Get<vcl::TEdit>("Label44"), vcl::Exception);
}

// A list's items are written once, in its page's description.
// Items and the initial item are written once, in the page's choice; the layout places the list.
// Every line as written: resources/layout.form, then each page's own fragment.
std::vector<vcl::ControlSpec> WrittenLayout() {
  std::vector<vcl::ControlSpec> written = vcl::ParseLayout(LayoutFormText());
  for (const PageEntry* entry : ShippedPages().Entries())
    if (entry->layout != nullptr)
      for (vcl::ControlSpec& spec : vcl::ParseLayout(entry->layout())) written.push_back(spec);
  return written;
}

TEST(BuiltinLayout, ListsTakeTheirItemsFromThePageChoices) {
  for (const vcl::ControlSpec& raw : WrittenLayout()) {
    if (raw.kind != vcl::ControlKind::kCombo) continue;
    EXPECT_EQ(raw.text, "") << raw.name;
    EXPECT_FALSE(raw.Has("selected")) << raw.name;
  }
  vcl::MemoryForm form(BuiltinLayout());
  const auto& modes = form.Controls().Get<vcl::TComboBox>("modecipher");
  EXPECT_EQ(modes.Items(), (std::vector<std::string>{"DES", "3DES", "AES", "IDEA", "CAST-128"}));
  EXPECT_EQ(modes.Text(), "AES");
  for (const vcl::ControlSpec& spec : BuiltinLayout()) {
    if (spec.kind != vcl::ControlKind::kCombo) continue;
    EXPECT_GT(vcl::ComboItems(spec.text).size(), static_cast<size_t>(spec.IntOption("selected")))
        << spec.name;
  }
  for (const PageDescription& page : PageDescriptions())
    for (const PageChoice& choice : page.choices) {
      if (choice.list.empty()) continue;
      EXPECT_EQ(form.Controls().Get<vcl::TComboBox>(choice.list).Text(),
                choice.values.at(choice.initial).control)
          << choice.list;
    }
}

// A Workbench or Payments page's controls are all in its own fragment, in rows and columns; the
// other pages are placed in resources/layout.form and have none.
TEST(BuiltinLayout, EachWorkbenchAndPaymentsPageBringsItsOwnFragment) {
  const std::vector<vcl::ControlSpec> file = vcl::ParseLayout(LayoutFormText());
  const PageRegistry& pages = ShippedPages();
  for (size_t i = 0; i < pages.Entries().size(); ++i) {
    const PageDescription& page = pages.Descriptions()[i];
    SCOPED_TRACE(page.command);
    const std::vector<vcl::ControlSpec> in_file = vcl::ControlsOfTab(file, page.tab);
    const std::vector<vcl::ControlSpec> built = vcl::ControlsOfTab(BuiltinLayout(), page.tab);
    ASSERT_FALSE(built.empty());
    const bool own_tab =
        built.front().parent == "WorkbenchPages" || built.front().parent == "PaymentsPages";
    if (!own_tab) {
      EXPECT_EQ(pages.Entries()[i]->layout, nullptr);
      EXPECT_EQ(in_file.size(), built.size());
      continue;
    }
    ASSERT_NE(pages.Entries()[i]->layout, nullptr);
    EXPECT_TRUE(in_file.empty()) << "resources/layout.form places " << in_file.front().name;
    const std::vector<vcl::ControlSpec> fragment = vcl::ParseLayout(pages.Entries()[i]->layout());
    ASSERT_FALSE(fragment.empty());
    EXPECT_EQ(fragment.front().kind, vcl::ControlKind::kTab);
    EXPECT_EQ(fragment.front().name, page.tab);
    EXPECT_TRUE(fragment.front().Has("grid"));
    EXPECT_EQ(fragment.size(), built.size()) << "a control of the fragment is on another page";
  }
}

std::string_view BrokenFragment() {
  return "tab TabBroken WorkbenchPages 0 0 0 0 \"Broken\" grid\nedit broken TabBroken 0 x\n";
}
PageDescription BrokenPageDescription() {
  return {"broken", "Broken: a page whose layout is malformed", "TabBroken", {}, {}, {}, {}};
}
const PageEntry kBrokenPage = {BrokenPageDescription, nullptr, BrokenFragment};

TEST(BuiltinLayout, AMalformedFragmentIsNamedByItsPage) {
  const PageRegistry pages(ShippedPages(), {&kBrokenPage});
  try {
    LayoutOfPages(pages);
    ADD_FAILURE();
  } catch (const vcl::Exception& e) {
    EXPECT_EQ(e.Message(), "The layout of the page broken: Layout line 2 is malformed");
  }
}

}  // namespace
}  // namespace tobri
