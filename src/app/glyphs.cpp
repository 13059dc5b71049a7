#include "glyphs.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace letterloom {

namespace {

QPixmap BlankGlyph() {
    QPixmap pixmap(kGlyphSize, kGlyphSize);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

}  // namespace

QPixmap DrawPlayGlyph() {
    QPixmap pixmap = BlankGlyph();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(6.5, 3.5);
    triangle.lineTo(19.5, 11.5);
    triangle.lineTo(6.5, 19.5);
    triangle.closeSubpath();
    QLinearGradient fill(0, 3, 0, 20);
    fill.setColorAt(0.0, QColor(120, 215, 110));
    fill.setColorAt(1.0, QColor(30, 140, 40));
    painter.setPen(QPen(QColor(20, 90, 25), 1.0));
    painter.setBrush(fill);
    painter.drawPath(triangle);
    return pixmap;
}

QPixmap DrawStopGlyph() {
    QPixmap pixmap = BlankGlyph();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 5, 0, 18);
    fill.setColorAt(0.0, QColor(240, 110, 100));
    fill.setColorAt(1.0, QColor(180, 30, 25));
    painter.setPen(QPen(QColor(110, 20, 15), 1.0));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(5.5, 5.5, 12.0, 12.0), 1.5, 1.5);
    return pixmap;
}

}  // namespace letterloom
