#include "cli/request.h"

#include <algorithm>

#include "cli/input_pieces.h"

namespace tobri::cli {

namespace {

// "a", "a or b", "a, b or c".
std::string OneOf(const std::vector<std::string>& words) {
  std::string text;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() ? " or " : ", ";
    text += words[i];
  }
  return text;
}

std::string Quoted(const std::string& text) {
  return '"' + text + '"';
}

std::string Count(size_t n, const char* one, const char* many) {
  return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

// An option the page does not have where it was given: maybe the page has it as the other kind.
UsageError UnknownOption(const PageDescription& page, const std::string& option, const char* kind) {
  const bool field = std::any_of(page.fields.begin(), page.fields.end(),
                                 [&](const PageField& f) { return f.option == option; });
  const bool choice = std::any_of(page.choices.begin(), page.choices.end(),
                                  [&](const PageChoice& c) { return c.option == option; });
  if (field || choice)
    return UsageError(page.command + ": --" + option + " is " + (field ? "a field" : "a choice") +
                      ", not " + kind);
  return UsageError(page.command + " has no option --" + option);
}

// Case, '-' and '_' make no difference to a choice's value: "SHA-256", "sha_256" and "sha256"
// are one word.
std::string Folded(const std::string& word) {
  std::string folded;
  for (char c : word) {
    if (c == '-' || c == '_') continue;
    folded += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return folded;
}

// The window's words for a value, as `Folded` gives them: the drop-down item's text and each of
// its '/'-separated parts ("DES/3DES" is also "des" and "3des"), or the radio button's caption.
// A part of digits alone is a size that qualifies the part before it, as in "SHA-512/256", and
// names nothing by itself.
std::vector<std::string> WindowWords(const std::string& text) {
  std::vector<std::string> words = {Folded(text)};
  if (text.find('/') == std::string::npos) return words;
  for (size_t start = 0, end = 0; start <= text.size(); start = end + 1) {
    end = std::min(text.find('/', start), text.size());
    const std::string part = text.substr(start, end - start);
    const bool digits =
        std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!part.empty() && !digits) words.push_back(Folded(part));
  }
  return words;
}

}  // namespace

RequestBuilder::RequestBuilder(const std::vector<PageDescription>& pages,
                               const std::vector<vcl::ControlSpec>& layout)
    : pages_(pages) {
  for (const vcl::ControlSpec& spec : layout) controls_.emplace(spec.name, &spec);
}

std::string RequestBuilder::PageList() const {
  std::string text = "the pages are";
  for (const PageDescription& page : pages_)
    text += (&page == &pages_.front() ? " " : ", ") + page.command;
  return text;
}

const PageDescription& RequestBuilder::FindPage(const std::string& command) const {
  for (const PageDescription& page : pages_)
    if (page.command == command) return page;
  throw UsageError("no page called " + Quoted(command) + "; " + PageList());
}

const PageAction& RequestBuilder::FindAction(const PageDescription& page,
                                             const std::string& button) const {
  // A first action without a word is pressed when no word is given.
  const bool default_action = page.actions.front().word.empty();
  if (button.empty() && default_action) return page.actions.front();
  std::vector<std::string> words;
  for (const PageAction& action : page.actions) {
    if (action.word.empty()) continue;
    if (action.word == button) return action;
    words.push_back(action.word);
  }
  if (words.empty())
    throw UsageError(page.command + " has a single button and takes no button word; " +
                     Quoted(button) + " was given");
  if (button.empty()) throw UsageError(page.command + " needs a button: " + OneOf(words));
  throw UsageError(page.command + " has no button " + Quoted(button) + "; it takes " +
                   OneOf(words) + (default_action ? ", or none" : ""));
}

void RequestBuilder::AddFields(const PageDescription& page, const Call& call,
                               const ReadInput& read_input, PageRequest& request) const {
  // The call as a whole first: no standard input is read for a call that fails anyway.
  std::string reads_input;  // the option that reads standard input
  for (const auto& given : call.fields) {
    // Named copies: clang 14 lets no lambda capture a structured binding.
    const std::string& option = given.first;
    const auto& values = given.second;
    const auto fields = std::count_if(page.fields.begin(), page.fields.end(),
                                      [&](const PageField& f) { return f.option == option; });
    if (fields == 0) throw UnknownOption(page, option, "a field");
    if (values.size() > static_cast<size_t>(fields))
      throw UsageError("--" + option + " is given " + std::to_string(values.size()) +
                       " times; it takes at most " + std::to_string(fields) + ".");
    for (const std::string& value : values) {
      if (!read_input || value != "-") continue;
      if (!reads_input.empty())
        throw UsageError("standard input can be read once: --" + reads_input + " and --" + option +
                         " both ask for it");
      reads_input = option;
    }
  }
  // Then each field, top to bottom, with the next value of its option.
  std::map<std::string, size_t> used;  // option -> values taken
  for (const PageField& field : page.fields) {
    const auto given = call.fields.find(field.option);
    if (given == call.fields.end() || used[field.option] == given->second.size()) continue;
    std::string text = given->second[used[field.option]++];
    const auto spec = controls_.find(field.control);
    const vcl::ControlSpec* control = spec == controls_.end() ? nullptr : spec->second;
    // Counted as the field counts what is typed into it: Latin-1 characters, a memo's line
    // break as two.
    const int max_length = control ? control->IntOption("maxlength") : 0;
    if (read_input && text == "-") {
      if (max_length == 0) {
        request.input_control = field.control;
        request.input = WithoutFinalLineBreak(read_input);
        continue;
      }
      text = DropFinalLineBreak(vcl::ReadAll(read_input));
    }
    const size_t length = max_length > 0 ? TextAsTyped(control, text).size() : 0;
    if (length > static_cast<size_t>(max_length))
      throw UsageError("--" + field.option + " takes at most " +
                       Count(static_cast<size_t>(max_length), "character", "characters") + "; " +
                       std::to_string(length) + (length == 1 ? " was" : " were") + " given");
    request.typed[field.control] = std::move(text);
  }
}

const PageChoice::Value& RequestBuilder::FindValue(const PageChoice& choice,
                                                   const std::string& word) const {
  for (const PageChoice::Value& value : choice.values)
    if (value.value == word) return value;
  // The values as the command line writes them first, then the window's words for them: a word
  // that is one value's name is never taken for another's caption.
  const std::string folded = Folded(word);
  std::vector<const PageChoice::Value*> found;
  for (const PageChoice::Value& value : choice.values)
    if (!folded.empty() && Folded(value.value) == folded) found.push_back(&value);
  if (found.empty() && !folded.empty()) {
    for (const PageChoice::Value& value : choice.values) {
      const auto spec = controls_.find(value.control);
      const std::string& text = !choice.list.empty()      ? value.control
                                : spec != controls_.end() ? spec->second->text
                                                          : value.value;
      const std::vector<std::string> words = WindowWords(text);
      if (std::find(words.begin(), words.end(), folded) != words.end()) found.push_back(&value);
    }
  }
  if (found.size() == 1) return *found.front();
  std::vector<std::string> values;
  for (const PageChoice::Value* value : found) values.push_back(value->value);
  if (!values.empty())
    throw UsageError("--" + choice.option + ": " + Quoted(word) + " could be " + OneOf(values));
  for (const PageChoice::Value& value : choice.values) values.push_back(value.value);
  throw UsageError("--" + choice.option + " takes " + OneOf(values) + "; " + Quoted(word) +
                   " was given");
}

void RequestBuilder::AddChoices(const PageDescription& page, const Call& call,
                                PageRequest& request) const {
  std::map<std::string, std::string> chosen;  // option -> the value as the page names it
  for (const auto& given : call.choices) {
    const std::string& option = given.first;
    const auto choice = std::find_if(page.choices.begin(), page.choices.end(),
                                     [&](const PageChoice& c) { return c.option == option; });
    if (choice == page.choices.end()) throw UnknownOption(page, option, "a choice");
    const PageChoice::Value& value = FindValue(*choice, given.second);
    if (choice->list.empty())
      request.radio_clicks.push_back(value.control);
    else
      request.list_choices.emplace_back(choice->list, value.control);
    chosen[option] = value.value;
  }
  // Choices each valid on their own may still not go together on the page.
  if (page.check_choices != nullptr) {
    if (std::string clash = page.check_choices(chosen); !clash.empty()) throw UsageError(clash);
  }
}

PageRequest RequestBuilder::Build(const Call& call, const ReadInput& read_input) const {
  PageRequest request;
  request.page = &FindPage(call.page);
  request.action = &FindAction(*request.page, call.button);
  // Choices first: a mistake there is found before standard input is read.
  AddChoices(*request.page, call, request);
  AddFields(*request.page, call, read_input, request);
  return request;
}

std::string DropFinalLineBreak(std::string text) {
  if (!text.empty() && text.back() == '\n') {
    text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
  }
  return text;
}

}  // namespace tobri::cli
