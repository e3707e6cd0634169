// The tobri-cli line that reproduces a page as it stands: pasted into a POSIX shell, it presses
// the same button on the same texts and choices and prints the page's result.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/form.h"
#include "app/page_description.h"
#include "platform/control_set.h"
#include "platform/layout.h"

namespace tobri {

// A word for a POSIX shell: unchanged when it holds only characters no shell treats specially,
// otherwise in single quotes, a quote inside written '\''.
std::string ShellQuoted(const std::string& word);

// The action a copied line presses. Among the actions whose last click is `last_click` (every
// action when none is, or `last_click` is empty), the first whose radio-button clicks are all
// checked now, else the first of them: on pages whose radio buttons pick the operation, the
// operation the user sees selected.
const PageAction& ActionToCopy(const PageDescription& page, const vcl::ControlSet& controls,
                               const std::string& last_click);

// How a line gives the fields that hold secrets (PageField::secret): as they read, or each as a
// shell variable named after its option, for a line pasted into a script or a ticket.
enum class Secrets { kWritten, kAsVariables };

// `tobri-cli COMMAND [WORD] --option TEXT... --choice VALUE...`: every field's text (Latin-1
// made UTF-8, unless the field's layout line has the option utf8; a memo's CR LF made LF, which
// tobri-cli turns back) and every choice's value, as its radio button or drop-down list shows,
// but for the drop-down lists the page has disabled, which do not apply. A
// field whose whole text is "-" comes through standard input, where tobri-cli reads "-" as a file
// name for it.
// From `last_press`, what the page's last press derived is left out while the field shows it,
// and what it drew is given while the field is empty, so that the command does as the press did.
// With Secrets::kAsVariables a secret field that is not empty reads `--key "$KEY"` (the option's
// capitals, '-' made '_', numbered from 1 when the page has the option more than once:
// "$COMPONENT_2"); `--key="$KEY"` when its text starts with a dash.
std::string CommandLineOf(const PageDescription& page, const PageAction& action,
                          const vcl::ControlSet& controls,
                          const std::vector<vcl::ControlSpec>& layout,
                          const PressRecord& last_press = {}, Secrets secrets = Secrets::kWritten);

// Remembers the button last pressed on each page, from the clicks as the form receives them,
// and gives the command line of the page behind a tab, with what the form's page says its last
// press derived and drew.
class CommandLineRecorder {
 public:
  CommandLineRecorder(const vcl::ControlSet& controls, const std::vector<vcl::ControlSpec>& layout,
                      const TForm1* form = nullptr)
      : controls_(controls), layout_(layout), form_(form) {}

  void NoteClick(const std::string& control);

  // The line of the page whose tab is `tab`; "" when no page has that tab.
  std::string CommandLineOfTab(const std::string& tab, Secrets secrets = Secrets::kWritten) const;

 private:
  const vcl::ControlSet& controls_;
  const std::vector<vcl::ControlSpec>& layout_;
  const TForm1* form_;
  std::map<std::string, std::string> last_click_;  // page command -> the button last pressed
};

}  // namespace tobri
