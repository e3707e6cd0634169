#include "cli/outcome_json.h"

namespace tobri::cli {

namespace {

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

}  // namespace

int ExitCode(const PageOutcome& outcome) {
  return outcome.message ? 1 : 0;
}

nlohmann::ordered_json OutcomeJson(const PageOutcome& outcome) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  AddOutcomeJson(outcome, out);
  return out;
}

void AddOutcomeJson(const PageOutcome& outcome, nlohmann::ordered_json& out) {
  nlohmann::ordered_json& fields = out["fields"] = nlohmann::ordered_json::object();
  for (const auto& [name, text] : outcome.fields) {
    // A name shared by several fields holds their texts in order.
    nlohmann::ordered_json& slot = fields[name];
    if (slot.is_null())
      slot = text;
    else if (slot.is_string())
      slot = nlohmann::ordered_json::array({std::move(slot), text});
    else
      slot.push_back(text);
  }
  nlohmann::ordered_json& choices = out["choices"] = nlohmann::ordered_json::object();
  for (const auto& [option, value] : outcome.choices) choices[option] = value;
  if (outcome.message)
    out["message"] = {{"text", outcome.message->text}, {"type", MessageType(*outcome.message)}};
  else
    out["message"] = nullptr;
}

std::string JsonLine(const nlohmann::ordered_json& json) {
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace tobri::cli
