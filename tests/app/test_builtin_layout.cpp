// The layout the program is built with, on in-memory controls.
#include <gtest/gtest.h>

#include "app/builtin_layout.h"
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
TEST(BuiltinLayout, ListsTakeTheirItemsFromThePageChoices) {
  for (const vcl::ControlSpec& raw : vcl::ParseLayout(LayoutFormText())) {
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

}  // namespace
}  // namespace tobri
