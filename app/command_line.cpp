#include "app/command_line.h"

#include <algorithm>
#include <cctype>

#include "tools/latin1.h"

namespace tobri {
namespace {

// Characters that mean nothing to a POSIX shell inside a word, wherever they stand.
bool IsPlain(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("_-+,./:@%").find(c) != std::string_view::npos;
}

std::string WithoutCarriageReturns(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] != '\r' || i + 1 == text.size() || text[i + 1] != '\n') out += text[i];
  return out;
}

const vcl::ControlSpec* SpecOf(const std::vector<vcl::ControlSpec>& layout,
                               const std::string& name) {
  auto it = std::find_if(layout.begin(), layout.end(),
                         [&](const vcl::ControlSpec& spec) { return spec.name == name; });
  return it == layout.end() ? nullptr : &*it;
}

// A text of the field as tobri-cli takes it.
std::string ArgumentOf(const vcl::TControl& field, const vcl::ControlSpec* spec, std::string text) {
  if (dynamic_cast<const vcl::TMemo*>(&field) != nullptr) text = WithoutCarriageReturns(text);
  return spec != nullptr && spec->Has("utf8") ? text : Latin1ToUtf8(text);
}

// The shell variable of a secret field: its option in capitals, '-' made '_', numbered from 1
// when the page has the option more than once ("$COMPONENT_2").
std::string VariableOf(const PageDescription& page, const PageField& field) {
  std::string name;
  for (char c : field.option)
    name += c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  size_t count = 0, number = 0;
  for (const PageField& other : page.fields) {
    if (other.option != field.option) continue;
    ++count;
    if (&other == &field) number = count;
  }
  return count > 1 ? name + "_" + std::to_string(number) : name;
}

bool IsChecked(const vcl::ControlSet& controls, const std::string& name) {
  auto* radio = dynamic_cast<const vcl::TRadioButton*>(controls.Find(name));
  return radio != nullptr && radio->Checked();
}

// An option and its value; a value starting with a dash is joined to the option by "=", so
// that it is not taken for an option itself.
std::string Option(const std::string& option, const std::string& value) {
  if (!value.empty() && value.front() == '-') return " --" + option + "=" + ShellQuoted(value);
  return " --" + option + " " + ShellQuoted(value);
}

}  // namespace

std::string ShellQuoted(const std::string& word) {
  if (!word.empty() && std::all_of(word.begin(), word.end(), IsPlain)) return word;
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

const PageAction& ActionToCopy(const PageDescription& page, const vcl::ControlSet& controls,
                               const std::string& last_click) {
  std::vector<const PageAction*> pressed;
  for (const PageAction& action : page.actions)
    if (action.clicks.back() == last_click) pressed.push_back(&action);
  if (pressed.empty())
    for (const PageAction& action : page.actions) pressed.push_back(&action);
  for (const PageAction* action : pressed) {
    const auto& clicks = action->clicks;
    if (std::all_of(clicks.begin(), clicks.end() - 1,
                    [&](const std::string& radio) { return IsChecked(controls, radio); }))
      return *action;
  }
  return *pressed.front();
}

std::string CommandLineOf(const PageDescription& page, const PageAction& action,
                          const vcl::ControlSet& controls,
                          const std::vector<vcl::ControlSpec>& layout,
                          const PressRecord& last_press, Secrets secrets) {
  std::string input, line = "tobri-cli " + page.command;
  if (!action.word.empty()) line += " " + action.word;
  for (const PageField& field : page.fields) {
    const vcl::TControl& control = controls.Get<vcl::TControl>(field.control);
    std::string shown = control.Text();
    // A field the press derived is derived again by the command, from the sources it names.
    if (auto derived = last_press.derived.find(field.control);
        derived != last_press.derived.end() && derived->second == shown)
      continue;
    if (auto drawn = last_press.drawn.find(field.control);
        drawn != last_press.drawn.end() && shown.empty())
      shown = drawn->second;
    std::string text = ArgumentOf(control, SpecOf(layout, field.control), std::move(shown));
    if (field.secret && secrets == Secrets::kAsVariables && !text.empty()) {
      // The text itself stays out of the line; only whether it would be taken for an option.
      const std::string variable = "\"$" + VariableOf(page, field) + "\"";
      line += " --" + field.option + (text.front() == '-' ? "=" : " ") + variable;
      continue;
    }
    // tobri-cli reads "-" as standard input; the first such field gets its dash from there.
    if (text == "-" && input.empty()) {
      input = "printf '%s' - | ";
      line += " --" + field.option + " -";
      continue;
    }
    line += Option(field.option, text);
  }
  for (const PageChoice& choice : page.choices) {
    // A list the page has disabled does not apply to the other choices: the line leaves it out.
    if (!choice.list.empty() && !controls.Get<vcl::TComboBox>(choice.list).Enabled()) continue;
    for (const PageChoice::Value& value : choice.values)
      if (IsChosen(controls, choice, value)) line += Option(choice.option, value.value);
  }
  return input + line;
}

void CommandLineRecorder::NoteClick(const std::string& control) {
  for (const PageDescription& page : PageDescriptions())
    for (const PageAction& action : page.actions)
      if (action.clicks.back() == control) last_click_[page.command] = control;
}

std::string CommandLineRecorder::CommandLineOfTab(const std::string& tab, Secrets secrets) const {
  for (const PageDescription& page : PageDescriptions()) {
    if (page.tab != tab) continue;
    auto last = last_click_.find(page.command);
    const PageAction& action =
        ActionToCopy(page, controls_, last == last_click_.end() ? "" : last->second);
    const PressRecord last_press =
        form_ == nullptr ? PressRecord{} : form_->LastPress(page.command);
    return CommandLineOf(page, action, controls_, layout_, last_press, secrets);
  }
  return "";
}

}  // namespace tobri
