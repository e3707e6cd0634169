// From the words of one call to the request a page runs: the same checks for a command line and
// for a line of a batch, so that both refuse the same mistakes with the same words.
#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/page_description.h"
#include "cli/run_page.h"
#include "platform/layout.h"

namespace tobri::cli {

// A mistake in the call itself (exit code 2): the message says what was wrong.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One call as the user wrote it, nothing checked yet.
struct Call {
  std::string page;
  std::string button;  // empty when none was given
  // option -> its values in the order given; an option that several fields share takes one value
  // per field.
  std::map<std::string, std::vector<std::string>> fields;
  std::map<std::string, std::string> choices;  // option -> value
};

// Standard input, a piece at a time, for a field whose value is "-".
using ReadInput = vcl::TextSource;

class RequestBuilder {
 public:
  // Both outlive the builder.
  RequestBuilder(const std::vector<PageDescription>& pages,
                 const std::vector<vcl::ControlSpec>& layout);

  // Throws UsageError for an unknown page, button, option or choice value (FindValue says which
  // words name a value), more values than an option has fields, a second field reading standard
  // input, or a text longer than its field takes. Without `read_input`, "-" is a field's text like
  // any other. Standard input is read here for a field with a maximum length; for any other it is
  // left to the page.
  PageRequest Build(const Call& call, const ReadInput& read_input = nullptr) const;

  // "the pages are idea, aes, ...": for messages that name a page that is not there.
  std::string PageList() const;

 private:
  const PageDescription& FindPage(const std::string& command) const;
  const PageAction& FindAction(const PageDescription& page, const std::string& button) const;
  void AddFields(const PageDescription& page, const Call& call, const ReadInput& read_input,
                 PageRequest& request) const;
  // The value `word` names: the value itself, or a word that differs from it only in case, '-'
  // and '_', or the window's words for it (a drop-down item's text or a part of it between
  // '/', a radio button's caption). Throws UsageError for a word that names none or several.
  const PageChoice::Value& FindValue(const PageChoice& choice, const std::string& word) const;
  void AddChoices(const PageDescription& page, const Call& call, PageRequest& request) const;

  const std::vector<PageDescription>& pages_;
  std::map<std::string, const vcl::ControlSpec*> controls_;  // by name
};

// Drops one final LF or CR LF, as a shell's command substitution does.
std::string DropFinalLineBreak(std::string text);

}  // namespace tobri::cli
