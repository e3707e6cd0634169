// The controls of one form, found by name. Owns the control objects (not the Qt widgets).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/controls.h"
#include "platform/exceptions.h"

namespace vcl {

class ControlSet {
 public:
  void Add(std::unique_ptr<TControl> control);
  void Reserve(size_t count);

  TControl* Find(const std::string& name) const;

  // The control of that name and kind; a missing one is a fault of the layout.
  template <class T>
  T& Get(const std::string& name) const {
    T* control = dynamic_cast<T*>(Find(name));
    if (control == nullptr) throw Exception("The layout has no control " + name + " of that kind");
    return *control;
  }

  // In layout order.
  const std::vector<std::unique_ptr<TControl>>& All() const { return controls_; }

 private:
  std::vector<std::unique_ptr<TControl>> controls_;
  // Keyed by a view of each control's own name: the controls own the text, and a form built
  // for every command-line request then copies no names.
  std::unordered_map<std::string_view, TControl*> by_name_;
};

}  // namespace vcl
