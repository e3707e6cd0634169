#include "platform/qt/keyboard_access.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

#include "platform/exceptions.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_text.h"

namespace vcl {
namespace {

using Widgets = std::map<std::string, QWidget*>;
using Specs = std::map<std::string, const ControlSpec*>;

void ConnectLabels(const std::vector<ControlSpec>& layout, const Widgets& widgets) {
  for (const ControlSpec& spec : layout) {
    if (spec.kind != ControlKind::kLabel || !spec.Has("buddy")) continue;
    auto field = widgets.find(spec.Option("buddy"));
    if (field == widgets.end())
      throw Exception("The label " + spec.name + " names no control " + spec.Option("buddy"));
    auto* label = qobject_cast<QLabel*>(widgets.at(spec.name));
    label->setBuddy(field->second);
    field->second->setAccessibleName(AccessibleNameOf(label->text()));
  }
}

// The caption of the page a control is on, or "" when it is on no page.
std::string PageCaption(const ControlSpec& spec, const Specs& specs) {
  for (const ControlSpec* s = &spec; s != nullptr;) {
    if (s->kind == ControlKind::kTab) return s->text;
    auto parent = specs.find(s->parent);
    s = parent == specs.end() ? nullptr : parent->second;
  }
  return "";
}

void NameUnlabelledFields(const std::vector<ControlSpec>& layout, const Widgets& widgets) {
  Specs specs;
  for (const ControlSpec& spec : layout) specs[spec.name] = &spec;
  for (const ControlSpec& spec : layout) {
    QWidget* widget = widgets.at(spec.name);
    if (IsField(spec.kind) && widget->accessibleName().isEmpty())
      widget->setAccessibleName(AccessibleNameOf(FromLatin1(PageCaption(spec, specs))));
  }
}

// Tab moves on from a memo instead of typing a tab; buttons take the focus from the keyboard, and
// Space, Return and Enter press them (Qt's push buttons take Return only as "auto default"; radio
// buttons that exclude each other are one stop, the checked one, and
// the arrow keys move between them: Qt's own rule); results shown in a label can be selected.
void LetKeysThrough(const std::vector<ControlSpec>& layout, const Widgets& widgets) {
  for (const ControlSpec& spec : layout) {
    QWidget* widget = widgets.at(spec.name);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) memo->setTabChangesFocus(true);
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (button != nullptr && !button->isCheckable()) button->setFocusPolicy(Qt::StrongFocus);
    if (auto* push = qobject_cast<QPushButton*>(widget)) push->setAutoDefault(true);
    if (spec.kind == ControlKind::kLabel && spec.text.empty()) {
      qobject_cast<QLabel*>(widget)->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                                             Qt::TextSelectableByKeyboard);
      widget->setFocusPolicy(Qt::StrongFocus);  // Qt gives selectable text click focus only
    }
  }
}

// Reading order: rows from the top, each row left to right. A row starts with the highest
// control not yet placed (by its middle) and takes every control whose middle lies within it.
std::vector<const ControlSpec*> InReadingOrder(std::vector<const ControlSpec*> specs) {
  auto twice_middle = [](const ControlSpec* spec) { return 2 * spec->y + spec->height; };
  std::stable_sort(specs.begin(), specs.end(), [&](const ControlSpec* a, const ControlSpec* b) {
    return twice_middle(a) < twice_middle(b);
  });
  for (auto row = specs.begin(); row != specs.end();) {
    int twice_bottom = 2 * ((*row)->y + (*row)->height);
    auto end = std::find_if(row, specs.end(), [&](const ControlSpec* spec) {
      return twice_middle(spec) > twice_bottom;
    });
    std::stable_sort(row, end,
                     [](const ControlSpec* a, const ControlSpec* b) { return a->x < b->x; });
    row = end;
  }
  return specs;
}

// The tab stops inside `parent` in reading order, each container's own stops in its place. A
// page control's stop is its tab bar; its pages follow it in their order.
void AppendTabStops(const std::string& parent,
                    const std::map<std::string, std::vector<const ControlSpec*>>& children,
                    const Widgets& widgets, std::vector<QWidget*>& stops) {
  auto found = children.find(parent);
  if (found == children.end()) return;
  std::vector<const ControlSpec*> inside = InReadingOrder(found->second);
  for (const ControlSpec* spec : inside) {
    QWidget* widget = widgets.at(spec->name);
    if (auto* pages = qobject_cast<QTabWidget*>(widget))
      stops.push_back(pages->tabBar());
    else if (widget->focusPolicy() & Qt::TabFocus)
      stops.push_back(widget);
    AppendTabStops(spec->name, children, widgets, stops);
  }
}

void OrderTabStops(const std::vector<ControlSpec>& layout, const Widgets& widgets) {
  std::map<std::string, std::vector<const ControlSpec*>> children;
  for (size_t i = 1; i < layout.size(); ++i) children[layout[i].parent].push_back(&layout[i]);
  std::vector<QWidget*> stops;
  AppendTabStops(layout.front().name, children, widgets, stops);
  for (size_t i = 1; i < stops.size(); ++i) QWidget::setTabOrder(stops[i - 1], stops[i]);
}

}  // namespace

void SetUpKeyboardAccess(const std::vector<ControlSpec>& layout, const Widgets& widgets) {
  ConnectLabels(layout, widgets);
  NameUnlabelledFields(layout, widgets);
  LetKeysThrough(layout, widgets);
  OrderTabStops(layout, widgets);
}

}  // namespace vcl
