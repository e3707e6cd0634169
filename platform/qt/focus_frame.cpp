#include "platform/qt/focus_frame.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QTabBar>
#include <QWidget>

namespace vcl {
namespace {

constexpr int kWidth = 2;  // pixels

// Drawn over the focused control, as its sibling; it paints the ring only, so that the control
// shows through, and lets the mouse through.
class FocusRing final : public QWidget {
 public:
  FocusRing(QWidget& window, const QColor& colour) : QWidget(&window), colour_(colour) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    QObject::connect(qApp, &QApplication::focusChanged, this,
                     [this, &window](QWidget*, QWidget* now) { Follow(window, now); });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(QPen(colour_, kWidth));
    painter.drawRect(
        QRectF(rect()).adjusted(kWidth / 2.0, kWidth / 2.0, -kWidth / 2.0, -kWidth / 2.0));
  }

 private:
  void Follow(QWidget& window, QWidget* focus) {
    if (bar_ != nullptr) QObject::disconnect(bar_, nullptr, this, nullptr);
    bar_ = nullptr;
    if (focus == nullptr || !window.isAncestorOf(focus) || focus->parentWidget() == nullptr) {
      hide();
      return;
    }
    target_ = focus;
    if (auto* bar = qobject_cast<QTabBar*>(focus)) {
      bar_ = bar;
      QObject::connect(bar, &QTabBar::currentChanged, this, [this] { Place(); });
    }
    setParent(focus->parentWidget());
    Place();
  }

  // Around the control, or around the current tab of a tab bar.
  void Place() {
    if (target_ == nullptr) return;
    QRect area = target_->rect();
    if (bar_ != nullptr && bar_->currentIndex() >= 0) area = bar_->tabRect(bar_->currentIndex());
    setGeometry(QRect(target_->mapTo(parentWidget(), area.topLeft()), area.size()));
    raise();
    show();
    update();
  }

  QColor colour_;
  QPointer<QWidget> target_;
  QPointer<QTabBar> bar_;
};

}  // namespace

void ShowFocusFrame(QWidget& window, const QColor& colour) {
  new FocusRing(window, colour);
}

}  // namespace vcl
