#include "platform/qt/qt_controls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QValidator>

#include "platform/qt/memo_widget.h"

namespace vcl {
namespace {

// Cuts what the user types or pastes into a single-line field to the maximum length. It sees
// the text after the change with the cursor just behind the inserted characters, so the excess
// is the tail of the insertion. A text already too long (set by the program) takes no input.
class MaxLengthValidator final : public QValidator {
 public:
  MaxLengthValidator(int max_length, QObject* parent)
      : QValidator(parent), max_length_(max_length) {}

  bool setting = false;

  State validate(QString& input, int& pos) const override {
    int before = length_;
    if (setting || max_length_ <= 0 || input.size() <= max_length_) {
      length_ = static_cast<int>(input.size());
      return Acceptable;
    }
    if (before > max_length_) return Invalid;
    int excess = static_cast<int>(input.size()) - max_length_;
    input.remove(pos - excess, excess);
    pos -= excess;
    length_ = max_length_;
    return Acceptable;
  }

 private:
  int max_length_;
  mutable int length_ = 0;  // of the last text accepted
};

}  // namespace

QtEdit::QtEdit(const std::string& name, QLineEdit* edit, int max_length, bool utf8)
    : TEdit(name), edit_(edit), utf8_(utf8) {
  auto* validator = new MaxLengthValidator(max_length, edit);
  edit->setValidator(validator);
  setting_ = &validator->setting;
}

QString AccessibleNameOf(const QString& caption) {
  QString name = caption.trimmed();
  if (name.endsWith(u':')) name.chop(1);
  return name.trimmed();
}

std::string QtLabel::Text() const {
  return ToLatin1(label_->text());
}

void QtLabel::SetText(const std::string& text) {
  label_->setText(FromLatin1(text));
  if (QWidget* field = label_->buddy()) field->setAccessibleName(AccessibleNameOf(label_->text()));
}

std::string QtEdit::Text() const {
  return ToField(edit_->text(), utf8_);
}

void QtEdit::SetText(const std::string& text) {
  *setting_ = true;
  edit_->setText(FromField(text, utf8_));
  *setting_ = false;
}

std::string QtMemo::Text() const {
  // The raw text keeps every character (toPlainText turns a no-break space into a blank).
  QString text = memo_->document()->toRawText();
  text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
  return ToField(text.replace(u'\n', QLatin1String("\r\n")), utf8_);
}

void QtMemo::SetText(const std::string& text) {
  QString lines = FromField(text, utf8_);
  lines.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
  memo_->SetTextFromProgram(lines);
}

void QtEdit::ShowEnabled(bool enabled) {
  edit_->setEnabled(enabled);
}
void QtMemo::ShowEnabled(bool enabled) {
  memo_->setEnabled(enabled);
}
void QtCombo::ShowEnabled(bool enabled) {
  combo_->setEnabled(enabled);
}
void QtRadio::ShowEnabled(bool enabled) {
  radio_->setEnabled(enabled);
}

std::vector<std::string> QtCombo::Items() const {
  std::vector<std::string> items;
  for (int i = 0; i < combo_->count(); ++i) items.push_back(ToLatin1(combo_->itemText(i)));
  return items;
}

int QtCombo::ItemIndex() const {
  return combo_->currentIndex();
}

void QtCombo::SetItemIndex(int index) {
  if (index >= -1 && index < combo_->count()) combo_->setCurrentIndex(index);
}

std::string QtRadio::Text() const {
  return ToLatin1(radio_->text());
}
void QtRadio::SetText(const std::string& text) {
  radio_->setText(FromLatin1(text));
}
bool QtRadio::Checked() const {
  return radio_->isChecked();
}

void QtRadio::SetChecked(bool checked) {
  // Qt refuses to uncheck the checked button of an exclusive set; the control allows it.
  radio_->setAutoExclusive(checked);
  radio_->setChecked(checked);
  radio_->setAutoExclusive(true);
}

QtWindow::QtWindow(const std::string& name, QWidget* window) : TForm(name), window_(window) {
  SetBorderIcons(biSystemMenu | biMinimize | biMaximize);
}

std::string QtWindow::Text() const {
  return ToLatin1(window_->windowTitle());
}
void QtWindow::SetText(const std::string& text) {
  window_->setWindowTitle(FromLatin1(text));
}

void QtWindow::SetBorderIcons(unsigned icons) {
  icons_ = icons;
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (icons & biSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (icons & biMinimize) flags |= Qt::WindowMinimizeButtonHint;
  if (icons & biMaximize) flags |= Qt::WindowMaximizeButtonHint;
  bool visible = window_->isVisible();
  window_->setWindowFlags(flags);  // hides a shown window
  if (visible) window_->show();
}

std::string QtPage::Text() const {
  return ToLatin1(tabs_->tabText(tabs_->indexOf(page_)));
}

void QtPage::SetText(const std::string& text) {
  tabs_->setTabText(tabs_->indexOf(page_), FromLatin1(text));
}

}  // namespace vcl
