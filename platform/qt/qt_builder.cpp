#include "platform/qt/qt_builder.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <map>

#include "platform/qt/field_edit.h"
#include "platform/qt/glyphs.h"
#include "platform/qt/jpeg_decode.h"
#include "platform/qt/keyboard_access.h"
#include "platform/qt/memo_widget.h"
#include "platform/qt/page_grid.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_look.h"
#include "platform/qt/qt_text.h"

namespace vcl {
namespace {

using Widgets = std::map<std::string, QWidget*>;

// The pages laid out in rows and columns, by name: their grids, and whether a row grows.
struct Grid {
  QGridLayout* layout = nullptr;
  bool grows = false;
};
using Grids = std::map<std::string, Grid>;

QWidget* ParentOf(const ControlSpec& spec, const Widgets& widgets) {
  auto it = widgets.find(spec.parent);
  if (it == widgets.end()) throw Exception("The parent of " + spec.name + " comes after it");
  return it->second;
}

// Each picture file is decoded once; the controls showing it share the pixels.
struct Pictures {
  const PictureSource& source;
  std::map<std::string, QPixmap> decoded;
};

const QPixmap& LoadPicture(const std::string& file, Pictures& pictures) {
  auto [it, added] = pictures.decoded.try_emplace(file);
  if (added) {
    QImage image = DecodeJpeg(pictures.source(file));
    if (image.isNull()) throw Exception("The picture " + file + " cannot be read");
    it->second = QPixmap::fromImage(std::move(image));
  }
  return it->second;
}

QLabel* MakePicture(const ControlSpec& spec, QWidget* parent, Pictures& pictures) {
  auto* picture = new QLabel(parent);
  picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  if (spec.Has("picture")) picture->setPixmap(LoadPicture(spec.Option("picture"), pictures));
  picture->setScaledContents(spec.Has("stretch"));
  return picture;
}

QLabel* MakeLabel(const ControlSpec& spec, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setText(FromLatin1(spec.text));
  return label;
}

QPushButton* MakeButton(const ControlSpec& spec, QWidget* parent) {
  auto* button = new QPushButton(FromLatin1(spec.text), parent);
  if (spec.kind == ControlKind::kBitBtn) button->setIcon(OkGlyph());
  return button;
}

// Narrower tab padding, so that the ten cipher pages' tabs fit on one row.
class CompactTabStyle final : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    if (metric == PM_TabBarTabHSpace) return 12;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

QTabWidget* MakePages(QWidget* parent) {
  auto* tabs = new QTabWidget(parent);
  auto* style = new CompactTabStyle;
  style->setParent(tabs);
  tabs->tabBar()->setStyle(style);
  return tabs;
}

QWidget* MakeFrame(const ControlSpec& spec, QWidget* parent) {
  if (spec.kind == ControlKind::kGroup) return new QGroupBox(parent);
  auto* frame = new QFrame(parent);
  frame->setFrameShape(QFrame::StyledPanel);
  return frame;
}

MemoWidget* MakeMemo(const ControlSpec& spec, QWidget* parent) {
  auto* memo = new MemoWidget(parent);
  memo->SetMaxLength(spec.IntOption("maxlength"));
  memo->setReadOnly(spec.Has("readonly"));
  memo->SetWrapGroup(spec.IntOption("wrapgroup"));
  // Without vscroll the bar shows only when the text overflows: no text is ever out of sight.
  memo->setVerticalScrollBarPolicy(spec.Has("vscroll") ? Qt::ScrollBarAlwaysOn
                                                       : Qt::ScrollBarAsNeeded);
  return memo;
}

// Makes the widget and the control of one layout line; a page goes into its page control, and a
// page in rows and columns gets its grid into `grids`.
std::pair<QWidget*, std::unique_ptr<TControl>> Make(const ControlSpec& spec, QWidget* parent,
                                                    Pictures& pictures, Grids& grids) {
  switch (spec.kind) {
    case ControlKind::kTab: {
      auto* tabs = qobject_cast<QTabWidget*>(parent);
      if (tabs == nullptr) throw Exception("The page " + spec.name + " is not in a page control");
      QWidget* page = nullptr;
      if (spec.Has("grid")) {
        page = MakeGridPage(*tabs, FromLatin1(spec.text), grids[spec.name].layout);
      } else {
        page = new QWidget;
        tabs->addTab(page, FromLatin1(spec.text));
      }
      return {page, std::make_unique<QtPage>(spec.name, tabs, page)};
    }
    case ControlKind::kEdit: {
      auto* edit = new FieldEdit(parent);
      edit->setReadOnly(spec.Has("readonly"));
      auto control =
          std::make_unique<QtEdit>(spec.name, edit, spec.IntOption("maxlength"), spec.Has("utf8"));
      control->SetText(spec.text);
      return {edit, std::move(control)};
    }
    case ControlKind::kMemo: {
      MemoWidget* memo = MakeMemo(spec, parent);
      auto control = std::make_unique<QtMemo>(spec.name, memo, spec.Has("utf8"));
      control->SetText(spec.text);
      return {memo, std::move(control)};
    }
    case ControlKind::kLabel: {
      QLabel* label = MakeLabel(spec, parent);
      return {label, std::make_unique<QtLabel>(spec.name, label)};
    }
    case ControlKind::kButton:
    case ControlKind::kBitBtn: {
      QPushButton* button = MakeButton(spec, parent);
      return {button, std::make_unique<QtButton>(spec.name, button)};
    }
    case ControlKind::kRadio: {
      auto* radio = new QRadioButton(FromLatin1(spec.text), parent);
      radio->setChecked(spec.Has("checked"));
      return {radio, std::make_unique<QtRadio>(spec.name, radio)};
    }
    case ControlKind::kCombo: {
      auto* combo = new QComboBox(parent);
      for (const std::string& item : ComboItems(spec.text)) combo->addItem(FromLatin1(item));
      combo->setCurrentIndex(spec.IntOption("selected"));
      return {combo, std::make_unique<QtCombo>(spec.name, combo)};
    }
    case ControlKind::kPages:
      return {MakePages(parent), std::make_unique<QtOther>(spec.name, spec.text)};
    case ControlKind::kPicture:
      return {MakePicture(spec, parent, pictures), std::make_unique<QtOther>(spec.name, spec.text)};
    case ControlKind::kGroup:
    case ControlKind::kRadioGroup:
      return {MakeFrame(spec, parent), std::make_unique<QtOther>(spec.name, spec.text)};
    case ControlKind::kForm:
      break;
  }
  throw Exception("The window " + spec.name + " is not the layout's first control");
}

// The window is the form line: it opens with the line's width and height as its client area, and
// may be made larger, not smaller.
std::unique_ptr<QWidget> MakeWindow(const ControlSpec& spec, ControlSet& controls) {
  auto window = std::make_unique<QWidget>();
  window->setObjectName(QString::fromStdString(spec.name));
  window->setWindowTitle(FromLatin1(spec.text));
  window->setMinimumSize(spec.width, spec.height);
  window->resize(spec.width, spec.height);
  ApplyLook(*window, spec);
  controls.Add(std::make_unique<QtWindow>(spec.name, window.get()));
  return window;
}

void OpenActivePages(const std::vector<ControlSpec>& layout, const Widgets& widgets) {
  for (const ControlSpec& spec : layout) {
    if (spec.kind != ControlKind::kPages || !spec.Has("active")) continue;
    auto* tabs = qobject_cast<QTabWidget*>(widgets.at(spec.name));
    auto page = widgets.find(spec.Option("active"));
    if (page == widgets.end()) throw Exception("No page " + spec.Option("active"));
    tabs->setCurrentWidget(page->second);
  }
}

}  // namespace

std::unique_ptr<QWidget> BuildWindow(const std::vector<ControlSpec>& layout,
                                     const PictureSource& pictures, ControlSet& controls) {
  if (layout.empty() || layout.front().kind != ControlKind::kForm)
    throw Exception("The layout does not start with the window");
  std::unique_ptr<QWidget> window = MakeWindow(layout.front(), controls);
  Widgets widgets{{layout.front().name, window.get()}};
  Pictures decoded{pictures, {}};
  Grids grids;
  for (size_t i = 1; i < layout.size(); ++i) {
    const ControlSpec& spec = layout[i];
    auto grid = grids.find(spec.parent);
    QWidget* parent =
        grid == grids.end() ? ParentOf(spec, widgets) : grid->second.layout->parentWidget();
    auto [widget, control] = Make(spec, parent, decoded, grids);
    widget->setObjectName(QString::fromStdString(spec.name));
    ApplyLook(*widget, spec);
    if (grid != grids.end()) {
      PlaceInGrid(*grid->second.layout, *widget, spec);
      grid->second.grows |= spec.Has("grow");
    } else if (spec.kind != ControlKind::kTab) {
      widget->setGeometry(spec.x, spec.y, spec.width, spec.height);
    }
    if (spec.Has("fill")) FillParent(*widget, spec);
    if (spec.Has("hidden")) widget->hide();
    widgets[spec.name] = widget;
    controls.Add(std::move(control));
  }
  for (auto& [name, grid] : grids) FinishGrid(*grid.layout, grid.grows);
  OpenActivePages(layout, widgets);
  SetUpKeyboardAccess(layout, widgets);
  return window;
}

}  // namespace vcl
