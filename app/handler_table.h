// Which handler a control's click runs, by the control's name; and which a user's edit of a
// field (or change of a choice) runs, for a page that shows something live as it is typed; and,
// for a page whose presses derive or draw some of their inputs, what its last press took.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/page_description.h"

namespace tobri {

// What a press came to, for the form to show: done; done with a note that goes with the result
// (shown with the information icon); or refused, with the complete sentence that says why (shown
// with the error icon, and the fields the press writes are emptied).
struct PressOutcome {
  enum class Kind { kDone, kNote, kRefused };
  Kind kind = Kind::kDone;
  std::string message;

  bool refused() const { return kind == Kind::kRefused; }
};

inline PressOutcome Done() {
  return {};
}
// A note beside the result; none when `message` is empty.
inline PressOutcome Note(std::string message) {
  if (message.empty()) return {};
  return {PressOutcome::Kind::kNote, std::move(message)};
}
inline PressOutcome Refuse(std::string message) {
  return {PressOutcome::Kind::kRefused, std::move(message)};
}

// The fields a press writes, for the form. `fields`: those it writes, emptied before the press
// runs and again when it is refused. `found`: fields it writes or reads as it finds them (a key
// derived, or taken as typed): those it changes, it wrote. `reads`: the inputs (fields and
// choices) whose edit empties what the press wrote into its page's input fields; none named:
// every input of its page.
struct PressWrites {
  std::vector<std::string> fields;
  std::vector<std::string> found = {};
  std::vector<std::string> reads = {};
};

class HandlerTable {
 public:
  using Handler = std::function<void()>;

  // A button's handler: one that returns its PressOutcome, for the form to show; or one that
  // shows its own messages (the returned outcome is then always done).
  struct Press {
    std::function<PressOutcome()> run;
    bool reports = false;  // whether it returns its outcome
    PressWrites writes;
    size_t page = kNoPage;  // the registry's index of the page that added it
  };
  static constexpr size_t kNoPage = static_cast<size_t>(-1);

  template <class Function>
  void Add(const std::string& control, Function handler) {
    Add(control, PressWrites{}, std::move(handler));
  }
  template <class Function>
  void Add(const std::string& control, PressWrites writes, Function handler) {
    Press& press = handlers_[control];
    press.reports = !std::is_void_v<std::invoke_result_t<Function&>>;
    if constexpr (std::is_void_v<std::invoke_result_t<Function&>>)
      press.run = [run = std::move(handler)]() mutable {
        run();
        return PressOutcome{};
      };
    else
      press.run = std::move(handler);
    press.writes = std::move(writes);
    press.page = kNoPage;
  }

  const Press* Find(const std::string& control) const {
    auto it = handlers_.find(control);
    return it == handlers_.end() ? nullptr : &it->second;
  }

  // Marks the handlers added since the last call as the page's of that index.
  void ClaimFor(size_t page) {
    for (auto& [control, press] : handlers_)
      if (press.page == kNoPage) press.page = page;
  }

  // Several edit handlers of one control run in the order they were added.
  void AddEdit(const std::string& control, Handler handler) {
    Handler& slot = edit_handlers_[control];
    if (!slot) {
      slot = std::move(handler);
      return;
    }
    slot = [first = std::move(slot), then = std::move(handler)] {
      first();
      then();
    };
  }
  const Handler* FindEdit(const std::string& control) const {
    auto it = edit_handlers_.find(control);
    return it == edit_handlers_.end() ? nullptr : &it->second;
  }

  // The page of `command` tells what its last press derived and drew (see PressRecord).
  void AddLastPress(const std::string& command, std::function<PressRecord()> last_press) {
    last_presses_[command] = std::move(last_press);
  }
  // Empty for a page that registered none.
  PressRecord LastPress(const std::string& command) const {
    auto it = last_presses_.find(command);
    return it == last_presses_.end() ? PressRecord{} : it->second();
  }

 private:
  std::map<std::string, Press> handlers_;
  std::map<std::string, Handler> edit_handlers_;
  std::map<std::string, std::function<PressRecord()>> last_presses_;
};

}  // namespace tobri
