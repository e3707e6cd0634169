#include "cli/cli_main.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>

#include "cli/batch.h"
#include "cli/outcome_json.h"
#include "cli/request.h"
#include "cli/run_page.h"

namespace {

using tobri::PageDescription;
using tobri::cli::Call;
using tobri::cli::kUsageError;
using tobri::cli::PageOutcome;
using tobri::cli::PageRunner;
using tobri::cli::RequestBuilder;
using tobri::cli::UsageError;

constexpr const char* kName = "tobri-cli";
constexpr const char* kBatch = "batch";

constexpr const char* kFooter =
    "A page's result goes to standard output with exit code 0, a message of the page to\n"
    "standard error with exit code 1; a mistake in the command line exits with 2. A press that\n"
    "writes no result and shows no message (the page finds nothing to do) exits with 0 and\n"
    "prints nothing.\n";

// What CLI11 collects; the checks are the request builder's, as for a line of a batch.
struct Parsed {
  std::string button;
  std::map<std::string, std::vector<std::string>> fields;   // option -> values in order
  std::map<std::string, std::vector<std::string>> choices;  // option -> values (one is right)
  bool json = false;
  std::string batch_file;
  bool batch_check = false;
};

// "TEXT:{a,b}": the values an option takes, shown in the help (where the bash completion reads
// them).
std::string ValuesType(const std::vector<std::string>& values) {
  std::string text = "TEXT:{";
  for (const std::string& value : values) text += (&value == &values.front() ? "" : ",") + value;
  return text + "}";
}

void AddFieldOptions(CLI::App& sub, const PageDescription& page, Parsed& parsed) {
  std::vector<std::string> options;  // each once, in the page's order
  for (const auto& field : page.fields)
    if (std::find(options.begin(), options.end(), field.option) == options.end())
      options.push_back(field.option);
  for (const std::string& option : options) {
    std::string help;
    int count = 0;
    for (const auto& field : page.fields) {
      if (field.option != option) continue;
      if (help.find(field.help) == std::string::npos) help += (count ? "; " : "") + field.help;
      ++count;
    }
    if (count > 1) help += " (up to " + std::to_string(count) + " times, a field each, in order)";
    sub.add_option("--" + option, parsed.fields[option], help + " (- reads standard input)")
        ->type_name("TEXT")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->allow_extra_args(false);
  }
}

void AddPage(CLI::App& app, const PageDescription& page, Parsed& parsed) {
  CLI::App* sub = app.add_subcommand(page.command, page.help);
  sub->fallthrough(false);
  sub->allow_extras();  // named in our words after the parse: see UnknownOption
  // A page whose first action has no word presses that button when no word is given.
  std::vector<std::string> words;
  for (const auto& action : page.actions)
    if (!action.word.empty()) words.push_back(action.word);
  if (!words.empty()) {
    CLI::Option* button = sub->add_option("button", parsed.button, "the button to press")
                              ->type_name(ValuesType(words));
    if (!page.actions.front().word.empty()) button->required();
  }
  AddFieldOptions(*sub, page, parsed);
  for (const auto& choice : page.choices) {
    std::vector<std::string> values;
    for (const auto& value : choice.values) values.push_back(value.value);
    // Taken all, so that a second value is refused in the request builder's words, not CLI11's.
    sub->add_option("--" + choice.option, parsed.choices[choice.option], choice.help)
        ->type_name(ValuesType(values))
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->allow_extra_args(false);
  }
  sub->add_flag("--json", parsed.json, "print every field of the page and the message as JSON");
}

void AddBatch(CLI::App& app, Parsed& parsed) {
  CLI::App* sub = app.add_subcommand(
      kBatch,
      "Batch mode: requests from a JSON Lines FILE (or standard input), one JSON answer a line");
  sub->fallthrough(false);
  sub->allow_extras();
  sub->add_option("file", parsed.batch_file, "the requests (standard input when not given or -)");
  sub->add_flag("--check", parsed.batch_check,
                "hold each answer against the request's \"expect\", \"expect-message\" and "
                "\"expect-exit\"; \"N passed, M failed, K unchecked\" on standard error");
  sub->footer(
      "A request: {\"page\": \"des\", \"button\": \"encrypt\", \"fields\": {\"data\": \"...\",\n"
      "\"key\": \"...\"}, \"choices\": {\"blocks\": \"1\"}}, with the option names of the page's\n"
      "command, and an optional \"id\" (any JSON value) that the answer starts with. The answer:\n"
      "the object that --json prints, plus \"exit\": 0 or 1; a line that is no valid request gets\n"
      "{\"error\": \"...\", \"exit\": 2}. The exit code is the highest of all.\n"
      "With --check, \"expect\": {FIELD: TEXT, ...} (the --json names; hex compares without\n"
      "regard to case and blanks), \"expect-message\" (TEXT or null) and \"expect-exit\" are\n"
      "held against the answer, which gains \"check\": \"pass\" or \"fail\" with\n"
      "\"differences\"; the exit code is then 1 when a check failed, 2 for a bad line.");
}

Call CallOf(const PageDescription& page, const Parsed& parsed) {
  Call call;
  call.page = page.command;
  call.button = parsed.button;
  for (const auto& field : page.fields)
    if (!parsed.fields.at(field.option).empty())
      call.fields[field.option] = parsed.fields.at(field.option);
  for (const auto& choice : page.choices) {
    const std::vector<std::string>& values = parsed.choices.at(choice.option);
    if (values.size() > 1)
      throw UsageError("--" + choice.option + " is given " + std::to_string(values.size()) +
                       " times; it takes at most 1.");
    if (!values.empty()) call.choices[choice.option] = values.front();
  }
  return call;
}

// What a command line held that its command has no place for, which CLI11 leaves over: the
// first option the command does not have, as a mistake, and the first word no positional took.
// The option is named first, for a word after an unknown option is likely its value.
std::optional<std::string> UnknownOption(const CLI::App& command) {
  for (const std::string& extra : command.remaining())
    if (extra.size() > 1 && extra.front() == '-' && extra != "--")
      return command.get_name() + " has no option " + extra.substr(0, extra.find('='));
  return std::nullopt;
}

std::optional<std::string> StrayWord(const CLI::App& command) {
  for (const std::string& extra : command.remaining())
    if (extra != "--") return extra;
  return std::nullopt;
}

std::string Unexpected(const std::string& word) {
  return "unexpected argument \"" + word + "\"";
}

// CLI11's words for what it refused, made ours where they would puzzle a user.
std::string ParseMistake(const CLI::ParseError& e, const CLI::App& command,
                         const RequestBuilder& builder) {
  const std::string what = e.what();
  // The only requirement of a page is its button: the request builder names the buttons.
  if (dynamic_cast<const CLI::RequiredError*>(&e) != nullptr && command.get_name() != kBatch) {
    try {
      builder.Build(Call{command.get_name(), "", {}, {}});
    } catch (const UsageError& mistake) {
      return mistake.what();
    }
  }
  // "--data: 1 required TEXT missing": an option at the end, or followed by another option.
  const size_t colon = what.find(':');
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr && colon != std::string::npos &&
      what.find("missing") != std::string::npos)
    return what.substr(0, colon) + " needs a value";
  return what;
}

// Standard input a megabyte at a time: a piped file of many megabytes need not be held whole.
bool ReadStandardInput(std::string& piece) {
  piece.resize(size_t{1} << 20);
  piece.resize(std::fread(piece.data(), 1, piece.size(), stdin));
  return !piece.empty();
}

int Report(const PageOutcome& outcome, bool json) {
  if (json) {
    std::cout << tobri::cli::JsonLine(tobri::cli::OutcomeJson(outcome)) << '\n';
  } else if (outcome.message) {
    std::cerr << outcome.message->text << '\n';
  } else if (outcome.result_written) {
    std::cout << outcome.result << '\n';
  }
  return tobri::cli::ExitCode(outcome);
}

// A usage error as a native tool words it: what was wrong, then where the usage is told, for
// the command given (empty when no page was recognised).
int UsageFailure(const std::string& what, const std::string& command) {
  std::cerr << kName << ": " << what << "\nsee '" << kName << (command.empty() ? "" : " ")
            << command << " --help'\n";
  return kUsageError;
}

int RunBatchFile(const std::string& file, bool check, const RequestBuilder& builder,
                 const PageRunner& runner) {
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);  // the batch flushes its answers itself, when no request is waiting
  std::ostream* summary = check ? &std::cerr : nullptr;
  if (file.empty() || file == "-")
    return tobri::cli::RunBatch(std::cin, std::cout, builder, runner, summary);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::cerr << kName << ": cannot read " << file << "\n";
    return kUsageError;
  }
  return tobri::cli::RunBatch(in, std::cout, builder, runner, summary);
}

}  // namespace

int tobri::cli::RunCli(int argc, char** argv, const PageRegistry& pages,
                       const std::vector<vcl::ControlSpec>& layout) {
  CLI::App app(
      "tobri-cli: the calculator's pages from the command line.\n"
      "Each field option takes the field's text as a user would type it.",
      kName);
  app.set_version_flag("--version", std::string(kName) + " " + TOBRI_VERSION);
  app.require_subcommand(1);
  Parsed parsed;
  for (const PageDescription& page : pages.Descriptions()) AddPage(app, page, parsed);
  AddBatch(app, parsed);
  app.footer(kFooter);  // after the pages: theirs is not inherited
  const RequestBuilder builder(pages.Descriptions(), layout);
  const PageRunner runner(pages, layout);

  // A word where a page was expected that names none: what is wrong, and the pages there are.
  const auto unknown_page = [&]() -> std::optional<int> {
    for (int i = 1; i < argc; ++i)
      if (argv[i][0] != '-')
        return UsageFailure(
            "no page called \"" + std::string(argv[i]) + "\"; " + builder.PageList(), "");
    return std::nullopt;
  };
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // The help of an unknown page is no help: the same usage error as the page alone.
    if (app.get_subcommands().empty())
      if (const auto failure = unknown_page()) return *failure;
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    const std::vector<CLI::App*> commands = app.get_subcommands();
    if (!commands.empty()) {
      const CLI::App& command = *commands.back();
      return UsageFailure(ParseMistake(e, command, builder), command.get_name());
    }
    if (const auto failure = unknown_page()) return *failure;
    return UsageFailure("name a page: " + builder.PageList(), "");
  }

  if (app.got_subcommand(kBatch)) {
    const CLI::App& batch = *app.get_subcommand(kBatch);
    if (const auto option = UnknownOption(batch)) return UsageFailure(*option, kBatch);
    if (const auto word = StrayWord(batch)) return UsageFailure(Unexpected(*word), kBatch);
    return RunBatchFile(parsed.batch_file, parsed.batch_check, builder, runner);
  }
  for (const PageDescription& page : pages.Descriptions()) {
    const CLI::App* sub = app.get_subcommand(page.command);
    if (!sub->parsed()) continue;
    try {
      if (const auto option = UnknownOption(*sub)) return UsageFailure(*option, page.command);
      Call call = CallOf(page, parsed);
      if (const auto word = StrayWord(*sub)) {
        // On a page of one button a word is a button word, which the request builder refuses in
        // the words it has for a batch; elsewhere the button was given already.
        const bool takes_words =
            std::any_of(page.actions.begin(), page.actions.end(),
                        [](const tobri::PageAction& action) { return !action.word.empty(); });
        if (takes_words) return UsageFailure(Unexpected(*word), page.command);
        call.button = *word;
      }
      tobri::cli::PageRequest request = builder.Build(call, ReadStandardInput);
      request.fields_wanted = parsed.json;
      return Report(runner.Run(std::move(request)), parsed.json);
    } catch (const UsageError& e) {
      return UsageFailure(e.what(), page.command);
    }
  }
  return kUsageError;
}
