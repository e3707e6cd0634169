#include "platform/qt/qt_look.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QWidget>

#include "platform/exceptions.h"

namespace vcl {
namespace {

// font=FAMILY/PIXELS/bold|regular; serif is Times New Roman, sans Arial, mono Courier New
// (fontconfig finds their metric twins, Liberation Serif, Sans and Mono, where they are missing).
QFont ParseFont(const std::string& setting) {
  size_t slash1 = setting.find('/');
  size_t slash2 = setting.find('/', slash1 + 1);
  if (slash1 == std::string::npos || slash2 == std::string::npos)
    throw Exception("Bad font setting " + setting);
  std::string family = setting.substr(0, slash1);
  int pixels = std::stoi(setting.substr(slash1 + 1, slash2 - slash1 - 1));
  QFont font(family == "sans"   ? QStringLiteral("Arial")
             : family == "mono" ? QStringLiteral("Courier New")
                                : QStringLiteral("Times New Roman"));
  font.setStyleHint(family == "sans"   ? QFont::SansSerif
                    : family == "mono" ? QFont::Monospace
                                       : QFont::Serif);
  font.setPixelSize(pixels);
  font.setBold(setting.substr(slash2 + 1) == "bold");
  return font;
}

QColor ParseColor(const std::string& name) {
  if (name == "red") return QColor(0xFF, 0, 0);
  if (name == "black") return QColor(0, 0, 0);
  if (name == "highlight") return QApplication::palette().color(QPalette::HighlightedText);
  if (name == "menubar") return QColor(0xF0, 0xF0, 0xF0);
  throw Exception("Bad colour setting " + name);
}

}  // namespace

void ApplyLook(QWidget& widget, const ControlSpec& spec) {
  if (spec.Has("font")) widget.setFont(ParseFont(spec.Option("font")));
  // A fresh palette resolves no role: the widget keeps inheriting the roles not set here.
  QPalette palette;
  bool changed = false;
  if (spec.kind == ControlKind::kRadioGroup && spec.Has("color")) {
    // A frame's colour is its background, not its text.
    palette.setColor(QPalette::Window, ParseColor(spec.Option("color")));
    widget.setAutoFillBackground(true);
    changed = true;
  } else if (spec.Has("color")) {
    QColor color = ParseColor(spec.Option("color"));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
      palette.setColor(role, color);
    changed = true;
  }
  if (IsField(spec.kind) || spec.kind == ControlKind::kCombo) {
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Text, Qt::red);
    // A closed drop-down list is drawn as a button.
    if (spec.kind == ControlKind::kCombo) {
      palette.setColor(QPalette::Button, Qt::black);
      palette.setColor(QPalette::ButtonText, Qt::red);
    }
    // A control the page has disabled is greyed: dark grey behind grey text.
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button})
      palette.setColor(QPalette::Disabled, role, QColor(0x40, 0x40, 0x40));
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText})
      palette.setColor(QPalette::Disabled, role, QColor(0xA0, 0xA0, 0xA0));
    changed = true;
  }
  if (changed) widget.setPalette(palette);
}

}  // namespace vcl
