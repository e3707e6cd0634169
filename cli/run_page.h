// One command-line call: the page's handlers, run on in-memory controls.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/page_description.h"
#include "app/page_registry.h"
#include "platform/layout.h"
#include "platform/memory/memory_form.h"

namespace tobri::cli {

struct PageRequest {
  const PageDescription* page = nullptr;
  const PageAction* action = nullptr;
  std::map<std::string, std::string> typed;  // control name -> text as typed (UTF-8)
  std::vector<std::string> radio_clicks;     // clicked before the action, in order
  // Drop-down list -> the item to select, before the radio clicks.
  std::vector<std::pair<std::string, std::string>> list_choices;
  bool fields_wanted = true;  // false when only the result and the message are printed
  // The field that standard input fills (a control name, empty for none), and that input without
  // its final line break, read when the page reads the field.
  std::string input_control;
  vcl::TextSource input;
};

struct PageOutcome {
  // Every field the page shows after the click (UTF-8), top to bottom, by its name.
  std::vector<std::pair<std::string, std::string>> fields;
  // Each choice's value after the click (option, value), in the page's order.
  std::vector<std::pair<std::string, std::string>> choices;
  std::optional<vcl::RecordedMessage> message;
  bool result_written = false;
  std::string result;  // UTF-8
};

// The pages a call may run, each built alone on the controls of its own tab: a request pays for
// the page it asks for, however many pages there are.
class PageRunner {
 public:
  // Both outlive the runner.
  PageRunner(const PageRegistry& pages, const std::vector<vcl::ControlSpec>& layout);

  // The request's page is one of the registry's descriptions.
  PageOutcome Run(PageRequest request) const;

 private:
  const PageRegistry& pages_;
  std::vector<std::vector<vcl::ControlSpec>> layouts_;  // each page's tab, in registry order
};

// The text a field receives when `text` (UTF-8) is typed into it: Latin-1 unless the field holds
// UTF-8, a memo's lines ending in CR LF. `control` may be null (no such control: the text is
// only converted).
std::string TextAsTyped(const vcl::ControlSpec* control, std::string text);

}  // namespace tobri::cli
