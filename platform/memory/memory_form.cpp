#include "platform/memory/memory_form.h"

#include <map>
#include <utility>

namespace vcl {

void MemoryDialogs::ShowMessage(const std::string& text) {
  messages_.push_back({RecordedMessage::kPlain, text, ""});
}

void MemoryDialogs::MessageDlg(const std::string& text, TMsgDlgType type) {
  messages_.push_back(
      {type == TMsgDlgType::mtError ? RecordedMessage::kError : RecordedMessage::kInformation, text,
       ""});
}

void MemoryDialogs::MessageBox(const std::string& text, const std::string& caption) {
  messages_.push_back({RecordedMessage::kNotice, text, caption});
}

void MemoryDialogs::ShowException(const std::string& message) {
  messages_.push_back({RecordedMessage::kException, message, ""});
}

namespace {

// A control whose text may still wait in its source.
class TypedFrom {
 public:
  virtual void TypeFrom(TextSource source) = 0;

 protected:
  ~TypedFrom() = default;
};

template <class Base>
class MemoryControl final : public Base, public MemoryWrites, public TypedFrom {
 public:
  MemoryControl(const std::string& name, const std::string& text) : Base(name), text_(text) {}
  std::string Text() const override {
    if (source_) text_ = ReadAll(std::exchange(source_, nullptr));
    return text_;
  }
  void SetText(const std::string& text) override {
    source_ = nullptr;
    text_ = text;
    ++writes;
  }
  void ReadText(const std::function<void(std::string_view)>& take) const override {
    if (!source_) {
      take(text_);
      return;
    }
    const TextSource source = std::exchange(source_, nullptr);
    std::string piece;
    while (source(piece)) take(piece);
  }
  void TypeFrom(TextSource source) override {
    text_.clear();
    source_ = std::move(source);
    ++writes;
  }

 private:
  // Reading the text from the source is still reading it: the source is drained on demand.
  mutable std::string text_;
  mutable TextSource source_;
};

class MemoryRadio final : public TRadioButton {
 public:
  MemoryRadio(const std::string& name, const std::string& caption, bool checked,
              std::vector<MemoryRadio*>* siblings)
      : TRadioButton(name), caption_(caption), checked_(checked), siblings_(siblings) {
    siblings_->push_back(this);
  }
  std::string Text() const override { return caption_; }
  void SetText(const std::string& text) override { caption_ = text; }
  bool Checked() const override { return checked_; }
  void SetChecked(bool checked) override {
    if (checked)
      for (MemoryRadio* other : *siblings_) other->checked_ = false;
    checked_ = checked;
  }

 private:
  std::string caption_;
  bool checked_;
  std::vector<MemoryRadio*>* siblings_;
};

class MemoryWindow final : public TForm {
 public:
  MemoryWindow(const std::string& name, const std::string& caption)
      : TForm(name), caption_(caption) {}
  std::string Text() const override { return caption_; }
  void SetText(const std::string& text) override { caption_ = text; }
  unsigned BorderIcons() const override { return icons_; }
  void SetBorderIcons(unsigned icons) override { icons_ = icons; }

 private:
  std::string caption_;
  unsigned icons_ = biSystemMenu | biMinimize | biMaximize;
};

class MemoryCombo final : public TComboBox {
 public:
  MemoryCombo(const std::string& name, std::vector<std::string> items, int selected)
      : TComboBox(name), items_(std::move(items)), index_(items_.empty() ? -1 : 0) {
    SetItemIndex(selected);
  }
  std::vector<std::string> Items() const override { return items_; }
  int ItemIndex() const override { return index_; }
  void SetItemIndex(int index) override {
    if (index >= -1 && index < static_cast<int>(items_.size())) index_ = index;
  }

 private:
  std::vector<std::string> items_;
  int index_;
};

// The radio buttons of each parent; the form keeps them as long as its controls.
struct RadioGroups {
  std::map<std::string, std::unique_ptr<std::vector<MemoryRadio*>>> by_parent;
};

std::unique_ptr<TControl> MakeControl(const ControlSpec& spec, RadioGroups& groups) {
  switch (spec.kind) {
    case ControlKind::kForm:
      return std::make_unique<MemoryWindow>(spec.name, spec.text);
    case ControlKind::kEdit:
      return std::make_unique<MemoryControl<TEdit>>(spec.name, spec.text);
    case ControlKind::kMemo:
      return std::make_unique<MemoryControl<TMemo>>(spec.name, spec.text);
    case ControlKind::kLabel:
      return std::make_unique<MemoryControl<TLabel>>(spec.name, spec.text);
    case ControlKind::kButton:
    case ControlKind::kBitBtn:
      return std::make_unique<MemoryControl<TButton>>(spec.name, spec.text);
    case ControlKind::kRadio: {
      auto& siblings = groups.by_parent[spec.parent];
      if (!siblings) siblings = std::make_unique<std::vector<MemoryRadio*>>();
      return std::make_unique<MemoryRadio>(spec.name, spec.text, spec.Has("checked"),
                                           siblings.get());
    }
    case ControlKind::kCombo:
      return std::make_unique<MemoryCombo>(spec.name, ComboItems(spec.text),
                                           spec.IntOption("selected"));
    case ControlKind::kPages:
    case ControlKind::kTab:
    case ControlKind::kGroup:
    case ControlKind::kRadioGroup:
    case ControlKind::kPicture:
      break;
  }
  return std::make_unique<MemoryControl<TOther>>(spec.name, spec.text);
}

}  // namespace

std::string ReadAll(const TextSource& source) {
  std::string text, piece;
  while (source(piece)) text += piece;
  return text;
}

MemoryForm::MemoryForm(const std::vector<ControlSpec>& layout) : specs_(&layout) {
  AddControls();
}

MemoryForm::MemoryForm(std::vector<ControlSpec>&& layout)
    : owned_(std::move(layout)), specs_(&owned_) {
  AddControls();
}

void MemoryForm::AddControls() {
  auto groups = std::make_shared<RadioGroups>();
  controls_.Reserve(specs_->size());
  for (const ControlSpec& spec : *specs_) {
    controls_.Add(MakeControl(spec, *groups));
  }
  groups_ = std::move(groups);
}

const ControlSpec* MemoryForm::Spec(const std::string& name) const {
  for (const ControlSpec& spec : *specs_)
    if (spec.name == name) return &spec;
  return nullptr;
}

int MemoryForm::Writes(const std::string& name) const {
  auto* counter = dynamic_cast<const MemoryWrites*>(controls_.Find(name));
  return counter ? counter->writes : 0;
}

void MemoryForm::Type(const std::string& name, const std::string& text) {
  TControl& control = controls_.Get<TControl>(name);
  const ControlSpec* spec = Spec(name);
  int max_length = spec ? spec->IntOption("maxlength") : 0;
  if (max_length > 0 && text.size() > static_cast<size_t>(max_length))
    control.SetText(text.substr(0, static_cast<size_t>(max_length)));
  else
    control.SetText(text);
  Edited(name);
}

void MemoryForm::TypeFrom(const std::string& name, TextSource source) {
  const ControlSpec* spec = Spec(name);
  auto* control = dynamic_cast<TypedFrom*>(&controls_.Get<TControl>(name));
  if (control == nullptr || (spec != nullptr && spec->IntOption("maxlength") > 0)) {
    Type(name, ReadAll(source));
    return;
  }
  control->TypeFrom(std::move(source));
  Edited(name);
}

void MemoryForm::Edited(const std::string& name) const {
  if (edited_) edited_(name);
}

}  // namespace vcl
