// tobri-cli: every page of the calculator from a terminal, with the window's exact behaviour.
#include <CLI/CLI.hpp>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "app/page_description.h"
#include "cli/run_page.h"

namespace {

using tobri::PageDescription;
using tobri::cli::PageOutcome;
using tobri::cli::PageRequest;

constexpr int kUsageError = 2;

struct Parsed {
  std::string action;
  std::map<std::string, std::vector<std::string>> fields;  // option -> values, in order
  std::map<std::string, std::string> choices;              // option -> value
  bool json = false;
};

std::string ReadStandardInput() {
  return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
}

const char* MessageType(const vcl::RecordedMessage& message) {
  switch (message.kind) {
    case vcl::RecordedMessage::kInformation:
    case vcl::RecordedMessage::kNotice:
      return "information";
    case vcl::RecordedMessage::kError:
    case vcl::RecordedMessage::kException:
      return "error";
    case vcl::RecordedMessage::kPlain:
      break;
  }
  return "plain";
}

void AddPage(CLI::App& app, const PageDescription& page, Parsed& parsed) {
  CLI::App* sub = app.add_subcommand(page.command, page.help);
  sub->fallthrough(false);
  // A page whose first action has no word presses that button when no word is given.
  std::vector<std::string> words;
  for (const auto& action : page.actions)
    if (!action.word.empty()) words.push_back(action.word);
  if (!words.empty()) {
    CLI::Option* button = sub->add_option("button", parsed.action, "the button to press")
                              ->check(CLI::IsMember(words));
    if (!page.actions.front().word.empty()) button->required();
  }
  // Fields sharing an option take it repeated, one value a field in order.
  for (const auto& field : page.fields)
    if (sub->get_option_no_throw("--" + field.option) == nullptr)
      sub->add_option("--" + field.option, parsed.fields[field.option],
                      field.help + " (- reads standard input)")
          ->expected(1)
          ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
          ->allow_extra_args(false);
  for (const auto& choice : page.choices) {
    std::vector<std::string> values;
    for (const auto& value : choice.values) values.push_back(value.value);
    sub->add_option("--" + choice.option, parsed.choices[choice.option], choice.help)
        ->check(CLI::IsMember(values));
  }
  sub->add_flag("--json", parsed.json, "print every field of the page and the message as JSON");
}

PageRequest BuildRequest(const PageDescription& page, const Parsed& parsed, const CLI::App& sub) {
  PageRequest request;
  request.page = &page;
  request.action = &page.actions.front();
  for (const auto& action : page.actions)
    if (action.word == parsed.action) request.action = &action;
  std::map<std::string, size_t> taken;  // option -> values given to fields so far
  for (const auto& field : page.fields) {
    const std::vector<std::string>& values = parsed.fields.at(field.option);
    const size_t index = taken[field.option]++;
    if (index >= values.size()) continue;
    request.typed[field.control] = values[index] == "-" ? ReadStandardInput() : values[index];
  }
  for (const auto& choice : page.choices) {
    if (sub.count("--" + choice.option) == 0) continue;
    for (const auto& value : choice.values) {
      if (value.value != parsed.choices.at(choice.option)) continue;
      if (choice.list.empty())
        request.radio_clicks.push_back(value.control);
      else
        request.list_choices.emplace_back(choice.list, value.control);
    }
  }
  return request;
}

// More values than the page has fields for an option is a mistake, not values to drop.
std::string TooManyValues(const PageDescription& page, const Parsed& parsed) {
  std::map<std::string, size_t> fields;
  for (const auto& field : page.fields) ++fields[field.option];
  for (const auto& [option, count] : fields)
    if (parsed.fields.at(option).size() > count)
      return "--" + option + " is given " + std::to_string(parsed.fields.at(option).size()) +
             " times; it takes at most " + std::to_string(count) + ".";
  return "";
}

// The page's own word on choices it cannot take together; "" when they go together.
std::string ChoicesClash(const PageDescription& page, const Parsed& parsed, const CLI::App& sub) {
  if (page.check_choices == nullptr) return "";
  std::map<std::string, std::string> chosen;
  for (const auto& choice : page.choices)
    if (sub.count("--" + choice.option) != 0)
      chosen[choice.option] = parsed.choices.at(choice.option);
  return page.check_choices(chosen);
}

int Report(const PageOutcome& outcome, bool json) {
  const int code = outcome.message ? 1 : 0;
  if (json) {
    nlohmann::ordered_json out;
    out["fields"] = nlohmann::ordered_json::object();
    // In the order of the control names, as the output has always had them.
    const std::map<std::string, std::string> by_name(outcome.fields.begin(), outcome.fields.end());
    for (const auto& [name, text] : by_name) out["fields"][name] = text;
    if (outcome.message)
      out["message"] = {{"text", outcome.message->text}, {"type", MessageType(*outcome.message)}};
    else
      out["message"] = nullptr;
    std::cout << out.dump() << '\n';
  } else if (outcome.message) {
    std::cerr << outcome.message->text << '\n';
  } else if (outcome.result_written) {
    std::cout << outcome.result << '\n';
  }
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app(
      "tobri-cli: the calculator's pages from the command line.\n"
      "Each field option takes the field's text as a user would type it.",
      "tobri-cli");
  app.set_version_flag("--version", std::string("tobri-cli ") + TOBRI_VERSION);
  app.require_subcommand(1);
  Parsed parsed;
  for (const PageDescription& page : tobri::PageDescriptions()) AddPage(app, page, parsed);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "tobri-cli: " << e.what() << "\n";
    CLI::App* failed = &app;
    for (CLI::App* sub : app.get_subcommands()) failed = sub;
    std::cerr << failed->help("", CLI::AppFormatMode::Normal);
    return kUsageError;
  }

  for (const PageDescription& page : tobri::PageDescriptions()) {
    const CLI::App* sub = app.get_subcommand(page.command);
    if (!sub->parsed()) continue;
    std::string error = TooManyValues(page, parsed);
    if (error.empty()) error = ChoicesClash(page, parsed, *sub);
    if (!error.empty()) {
      std::cerr << "tobri-cli: " << error << "\n" << sub->help("", CLI::AppFormatMode::Normal);
      return kUsageError;
    }
    return Report(tobri::cli::RunPage(BuildRequest(page, parsed, *sub)), parsed.json);
  }
  return kUsageError;
}
