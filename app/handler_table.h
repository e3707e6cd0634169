// Which handler a control's click runs, by the control's name; and which a user's edit of a
// field (or change of a choice) runs, for a page that shows something live as it is typed.
#pragma once

#include <functional>
#include <map>
#include <string>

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

 private:
  static const Handler* Lookup(const std::map<std::string, Handler>& table,
                               const std::string& control) {
    auto it = table.find(control);
    return it == table.end() ? nullptr : &it->second;
  }

  std::map<std::string, Handler> handlers_;
  std::map<std::string, Handler> edit_handlers_;
};

}  // namespace tobri
