#include "platform/control_set.h"

namespace vcl {

void ControlSet::Add(std::unique_ptr<TControl> control) {
  by_name_[control->Name()] = control.get();
  controls_.push_back(std::move(control));
}

void ControlSet::Reserve(size_t count) {
  controls_.reserve(count);
  by_name_.reserve(count);
}

TControl* ControlSet::Find(const std::string& name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : it->second;
}

}  // namespace vcl
