// What a front end needs to drive a page, said once by the page itself: the command that names
// it, the presses it offers, the fields it reads, the choices it has and the fields it shows.
// tobri-cli builds its commands, options, help and JSON output from these; a new page gives one
// description and needs no code in a front end.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/control_set.h"

namespace tobri {

// `tobri-cli PAGE WORD`: the controls clicked in order (a radio button, then the button), and
// the field the press answers with.
struct PageAction {
  std::string word;  // empty when the page has a single button
  std::vector<std::string> clicks;
  std::string result;
};

// A field that holds a secret: a key, a key's component, a PIN, a clear PIN block. "Copy as
// command without secrets" writes it as a shell variable named after its option.
inline constexpr bool kSecret = true;

// `--option TEXT` types TEXT into the field, as a user would.
struct PageField {
  std::string option;  // without the dashes
  std::string control;
  std::string help;
  bool secret = false;  // kSecret for a key, component, PIN or clear PIN block
};

// `--option VALUE` clicks the radio button of that value before the press, or, on a page with
// drop-down lists, selects the list's item of that value and delivers the choice as a user's.
struct PageChoice {
  struct Value {
    std::string value;
    std::string control;  // the radio button; for a drop-down list, the item's text
  };
  std::string option;
  std::vector<Value> values;
  std::string help;
  std::string list = {};  // the drop-down list; empty when the values are radio buttons
  // Whether the choice only says how the result is written ("Result as"): changing it redraws
  // the result instead of emptying it.
  bool redraws = false;
  // The value the page starts with: the list's item selected when the window opens, and the one
  // a press reads when the list shows none of its items.
  size_t initial = 0;
};

// A control the page shows, with its name in --json and batch answers. An input field is named by
// its option; a control only the page writes is named here, in lower-case words joined by
// hyphens ("result", "combined-kcv"). Controls of one name are answered as an array, in order.
struct PageShown {
  PageShown(const char* control_name, const char* shown_name = "")
      : control(control_name), name(shown_name) {}
  PageShown(std::string control_name, std::string shown_name = "")
      : control(std::move(control_name)), name(std::move(shown_name)) {}
  std::string control;
  std::string name;
};

struct PageDescription {
  std::string command;
  std::string help;
  std::string tab;  // the page's tab in the layout
  std::vector<PageAction> actions;
  std::vector<PageField> fields;
  std::vector<PageChoice> choices;
  std::vector<PageShown> shown;  // every field the page shows, top to bottom (left to right)
  // Buttons that only rearrange the page in the window (a swap of data and result); a fresh
  // page on the command line has nothing for them to do.
  std::vector<std::string> window_only = {};
  // Refuses a combination of choices that the page cannot take together, before anything is
  // typed or pressed: given the values chosen (option -> value; an option left out keeps the
  // page's initial choice), the sentence that says why, or "" when they go together. Null when
  // every combination is fine.
  std::string (*check_choices)(const std::map<std::string, std::string>& chosen) = nullptr;
};

// What a page's last press took beyond the texts its input fields show, so that a copied command
// line repeats the press from what the user gave. Each entry counts while its field shows what it
// did after the press.
struct PressRecord {
  // An input field the press derived from others (a master key from the issuer's) -> the text it
  // wrote there: the line leaves the field out, and the command derives it again.
  std::map<std::string, std::string> derived;
  // An input field left empty for a random draw -> the text that gives the same draw (a PIN
  // block's fill): the line gives that text, and the command draws nothing.
  std::map<std::string, std::string> drawn;
};

// The name of a shown control in --json and batch answers: its own, or its input field's option.
// Empty for a control that is neither named nor an input field.
std::string ShownName(const PageDescription& page, const PageShown& shown);

// The controls the page writes: those it shows with a name that are not input fields.
std::vector<std::string> WrittenFields(const PageDescription& page);

// Whether a user's edit of one of the page's input fields, or a change of one of its choices
// (but those that redraw), empties what the page's presses wrote, so that no result stands beside
// inputs it was not computed from: so on the pages of the Workbench and Payments tabs (the tab's
// parent in the built-in layout). The other pages keep their results until their next press.
bool EditsClearResults(const PageDescription& page);

// The controls a user changes to give the page its inputs: the input fields, then each choice's
// list or radio buttons, but the choices that only redraw.
std::vector<std::string> InputControls(const PageDescription& page);

// Whether the controls show `value` of `choice`: its radio button checked, or the list's item of
// the value's text selected.
bool IsChosen(const vcl::ControlSet& controls, const PageChoice& choice,
              const PageChoice::Value& value);

// Every page, in the window's order.
const std::vector<PageDescription>& PageDescriptions();

}  // namespace tobri
