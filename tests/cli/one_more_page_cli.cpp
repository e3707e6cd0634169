// tobri-cli with one more page that only the tests have: a page is its own code and its layout
// fragment beside it (one_more_page_cli.form), and joins every front end by one registry line,
// through the same path as the shipped pages.
#include <cctype>
#include <string>
#include <vector>

#include "app/builtin_layout.h"
#include "app/page_registry.h"
#include "cli/cli_main.h"
#include "tests/cli/one_more_page_cli.form.h"

namespace {

constexpr char kText[] = "uppertext", kResult[] = "upperresult", kButton[] = "ButtonUpper";

// Writes its text in capitals; an empty text is refused.
class UpperPage {
 public:
  UpperPage(const vcl::ControlSet& controls, vcl::TDialogs& dialogs)
      : text_(controls.Get<vcl::TEdit>(kText)),
        result_(controls.Get<vcl::TEdit>(kResult)),
        dialogs_(dialogs) {}

  void Register(tobri::HandlerTable& handlers) {
    handlers.Add(kButton, [this] { Upper(); });
  }

 private:
  void Upper() {
    std::string text = text_.Text();
    if (text.empty()) {
      result_.SetText("");
      dialogs_.MessageDlg("The text is empty.", vcl::TMsgDlgType::mtInformation);
      return;
    }
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    result_.SetText(text);
  }

  vcl::TEdit& text_;
  vcl::TEdit& result_;
  vcl::TDialogs& dialogs_;
};

tobri::PageDescription UpperPageDescription() {
  return {"upper",
          "Upper: a text in capitals",
          "TabUpper",
          {{"", {kButton}, kResult}},
          {{"text", kText, "the text"}},
          {},
          {kText, {kResult, "result"}}};
}

const tobri::PageEntry kUpperPage = {UpperPageDescription, tobri::BuildPage<UpperPage>,
                                     [] { return kPageForm; }};

}  // namespace

int main(int argc, char** argv) {
  static const tobri::PageRegistry pages(tobri::ShippedPages(), {&kUpperPage});
  return tobri::cli::RunCli(argc, argv, pages, tobri::LayoutOfPages(pages));
}
