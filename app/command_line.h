// The tobri-cli line that reproduces a page as it stands: pasted into a POSIX shell, it presses
// the same button on the same texts and choices and prints the page's result.
#pragma once

#include <map>
#include <string>
#include <vector>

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

// `tobri-cli COMMAND [WORD] --option TEXT... --choice VALUE...`: every field's text (Latin-1
// made UTF-8, unless the field's layout line has the option utf8; a memo's CR LF made LF, which
// tobri-cli turns back) and every choice's value, as its radio button or drop-down list shows,
// but for the drop-down lists the page has disabled, which do not apply. A
// field whose whole text is "-" comes through standard input, where tobri-cli reads "-" as a file
// name for it.
std::string CommandLineOf(const PageDescription& page, const PageAction& action,
                          const vcl::ControlSet& controls,
                          const std::vector<vcl::ControlSpec>& layout);

// Remembers the button last pressed on each page, from the clicks as the form receives them,
// and gives the command line of the page behind a tab.
class CommandLineRecorder {
 public:
  CommandLineRecorder(const vcl::ControlSet& controls, const std::vector<vcl::ControlSpec>& layout)
      : controls_(controls), layout_(layout) {}

  void NoteClick(const std::string& control);

  // The line of the page whose tab is `tab`; "" when no page has that tab.
  std::string CommandLineOfTab(const std::string& tab) const;

 private:
  const vcl::ControlSet& controls_;
  const std::vector<vcl::ControlSpec>& layout_;
  std::map<std::string, std::string> last_click_;  // page command -> the button last pressed
};

}  // namespace tobri
