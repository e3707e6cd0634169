// Which handler a control's click runs, by the control's name; and which a user's edit of a
// field (or change of a choice) runs, for a page that shows something live as it is typed; and,
// for a page whose presses derive or draw some of their inputs, what its last press took.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "app/page_description.h"

namespace tobri {

class HandlerTable {
 public:
  using Handler = std::function<void()>;

  void Add(const std::string& control, Handler handler) { handlers_[control] = std::move(handler); }

  const Handler* Find(const std::string& control) const { return Lookup(handlers_, control); }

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
    return Lookup(edit_handlers_, control);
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
  static const Handler* Lookup(const std::map<std::string, Handler>& table,
                               const std::string& control) {
    auto it = table.find(control);
    return it == table.end() ? nullptr : &it->second;
  }

  std::map<std::string, Handler> handlers_;
  std::map<std::string, Handler> edit_handlers_;
  std::map<std::string, std::function<PressRecord()>> last_presses_;
};

}  // namespace tobri
