#include "platform/qt/glyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace vcl {
namespace {

// Every glyph is drawn on a 32-unit square, scaled to the pixels it is wanted at.
constexpr qreal kUnits = 32;

QPixmap Canvas(int size, qreal pixel_ratio) {
  QPixmap pixmap(QSize(size, size) * pixel_ratio);
  pixmap.setDevicePixelRatio(pixel_ratio);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

void StartPainting(QPainter& painter, int size) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / kUnits, size / kUnits);
}

QPen RoundPen(const QColor& color, qreal width) {
  return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void DrawDisc(QPainter& painter, const QColor& color) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  painter.drawEllipse(QRectF(1, 1, 30, 30));
}

}  // namespace

QIcon OkGlyph() {
  constexpr int kSize = 32;  // drawn large and scaled down, so that it is sharp at any scale
  QPixmap pixmap = Canvas(kSize, 1);
  QPainter painter(&pixmap);
  StartPainting(painter, kSize);
  QPainterPath tick;
  tick.moveTo(5, 17);
  tick.lineTo(13, 25);
  tick.lineTo(27, 7);
  painter.setPen(RoundPen(QColor(0x00, 0x80, 0x00), 5));
  painter.drawPath(tick);
  painter.end();
  return QIcon(pixmap);
}

QPixmap InformationSign(int size, qreal pixel_ratio) {
  QPixmap pixmap = Canvas(size, pixel_ratio);
  QPainter painter(&pixmap);
  StartPainting(painter, size);
  DrawDisc(painter, QColor(0x1E, 0x64, 0xC8));
  painter.setBrush(Qt::white);
  painter.drawEllipse(QPointF(16, 9), 2.5, 2.5);
  painter.setPen(RoundPen(Qt::white, 4.5));
  painter.drawLine(QPointF(16, 15), QPointF(16, 24));
  painter.end();
  return pixmap;
}

QPixmap ErrorSign(int size, qreal pixel_ratio) {
  QPixmap pixmap = Canvas(size, pixel_ratio);
  QPainter painter(&pixmap);
  StartPainting(painter, size);
  DrawDisc(painter, QColor(0xD0, 0x1C, 0x1C));
  painter.setPen(RoundPen(Qt::white, 4.5));
  painter.drawLine(QPointF(10.5, 10.5), QPointF(21.5, 21.5));
  painter.drawLine(QPointF(21.5, 10.5), QPointF(10.5, 21.5));
  painter.end();
  return pixmap;
}

}  // namespace vcl
