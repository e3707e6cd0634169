#include "platform/qt/page_grid.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace vcl {
namespace {

constexpr int kMargin = 6;         // pixels around a page's controls
constexpr int kColumnSpacing = 4;  // between columns
constexpr int kRowSpacing = 3;     // between rows

// The width of a line edit that shows `chars` digits of its font whole: worked out as QLineEdit
// works out its own size hint, with its 2-pixel margin each side of the text.
int EditWidthFor(const QLineEdit& edit, int chars) {
  const qreal digits = QFontMetricsF(edit.font()).horizontalAdvance(QString(chars, u'0'));
  const QMargins text = edit.textMargins();
  const QMargins contents = edit.contentsMargins();
  const int inner = static_cast<int>(std::ceil(digits)) + 2 * 2 + text.left() + text.right() +
                    contents.left() + contents.right() + 1;
  QStyleOptionFrame option;
  option.initFrom(&edit);
  option.lineWidth =
      edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
  return edit.style()
      ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, edit.sizeHint().height()),
                         &edit)
      .width();
}

// The height of a memo that shows `lines` lines of its font.
int MemoHeightFor(const QPlainTextEdit& memo, int lines) {
  const qreal line = QFontMetricsF(memo.font()).lineSpacing();
  const qreal margins = 2 * memo.document()->documentMargin() + 2 * memo.frameWidth();
  return static_cast<int>(std::ceil(lines * line + margins));
}

// Resizes a child with its parent: the child keeps its offset and fills the rest.
class Filler final : public QObject {
 public:
  Filler(QWidget& child, QPoint offset) : QObject(&child), child_(child), offset_(offset) {
    child.parentWidget()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize && watched == child_.parentWidget()) {
      const QSize parent = child_.parentWidget()->size();
      child_.setGeometry(offset_.x(), offset_.y(), parent.width() - offset_.x(),
                         parent.height() - offset_.y());
    }
    return false;
  }

 private:
  QWidget& child_;
  QPoint offset_;
};

}  // namespace

QWidget* MakeGridPage(QTabWidget& tabs, const QString& caption, QGridLayout*& grid) {
  auto* page = new QWidget;
  tabs.addTab(page, caption);
  auto* scroll = new QScrollArea(page);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setFocusPolicy(Qt::NoFocus);
  auto* content = new QWidget;
  content->setAutoFillBackground(false);
  grid = new QGridLayout(content);
  grid->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  grid->setHorizontalSpacing(kColumnSpacing);
  grid->setVerticalSpacing(kRowSpacing);
  scroll->setWidget(content);
  scroll->viewport()->setAutoFillBackground(false);
  auto* whole = new QVBoxLayout(page);
  whole->setContentsMargins(0, 0, 0, 0);
  whole->addWidget(scroll);
  return page;
}

void PlaceInGrid(QGridLayout& grid, QWidget& widget, const ControlSpec& spec) {
  if (auto* edit = qobject_cast<QLineEdit*>(&widget); edit != nullptr && spec.Has("chars"))
    edit->setMinimumWidth(EditWidthFor(*edit, spec.IntOption("chars")));
  if (auto* memo = qobject_cast<QPlainTextEdit*>(&widget)) {
    const int height = MemoHeightFor(*memo, spec.IntOption("lines", 2));
    if (spec.Has("grow")) {
      memo->setMinimumHeight(height);
      memo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    } else {
      memo->setFixedHeight(height);
    }
  }
  grid.addWidget(&widget, spec.y, spec.x, std::max(spec.height, 1), std::max(spec.width, 1));
  if (spec.Has("grow"))
    for (int row = spec.y; row < spec.y + std::max(spec.height, 1); ++row)
      grid.setRowStretch(row, 1);
}

void FinishGrid(QGridLayout& grid, bool has_growing_row) {
  for (int column = 0; column < grid.columnCount(); ++column) grid.setColumnStretch(column, 1);
  if (!has_growing_row) grid.setRowStretch(grid.rowCount(), 1);
}

void FillParent(QWidget& widget, const ControlSpec& spec) {
  new Filler(widget, QPoint(spec.x, spec.y));
}

}  // namespace vcl
