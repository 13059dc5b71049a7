/*
 * Draws the play and stop glyphs as vector shapes. PaintGlyph is the single drawing routine. It
 * takes its gradient and outline from ColoursOf, which chooses them by glyph, palette darkness and
 * enabled state. GlyphEngine wraps PaintGlyph as an icon engine that repaints with the
 * application's current palette whenever Qt asks it for a picture. Draw renders a fixed pixmap at
 * a given pixel ratio. Every shape is laid out on a grid of kGlyphSize units and scaled evenly
 * into its box.
 */
#include "glyphs.h"

#include <QColor>
#include <QGuiApplication>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace letterloom {

namespace {

// Green and red keep their meaning on either theme; only the outline and the shading change.
struct Colours {
    QColor top;
    QColor bottom;
    QColor outline;
};

Colours ColoursOf(Glyph glyph, const QPalette& palette, bool disabled) {
    // The top colour is lighter than the bottom, so the vertical gradient shades each shape from
    // light to dark.
    Colours c = glyph == Glyph::Play
                    ? Colours{QColor(120, 215, 110), QColor(30, 140, 40), QColor(20, 90, 25)}
                    : Colours{QColor(240, 110, 100), QColor(180, 30, 25), QColor(110, 20, 15)};
    if (IsDarkPalette(palette)) {
        // A dark outline would vanish into a dark button: a light one sets the shape off.
        c.outline = glyph == Glyph::Play ? QColor(190, 245, 180) : QColor(255, 190, 180);
    }
    // Comes after the dark-theme step, so a disabled glyph always gets a flat fill of the disabled
    // button colour with a disabled-text outline, whatever the theme.
    if (disabled) {
        const QColor text = palette.color(QPalette::Disabled, QPalette::WindowText);
        c.top = c.bottom = palette.color(QPalette::Disabled, QPalette::Button);
        c.outline = text;
    }
    return c;
}

class GlyphEngine : public QIconEngine {
  public:
    explicit GlyphEngine(Glyph glyph) : glyph_(glyph) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // The palette is read at paint time, so a theme change shows at the next repaint without a
        // new icon.
        PaintGlyph(*painter, QRectF(rect), glyph_, QGuiApplication::palette(),
                   mode == QIcon::Disabled);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    // `size` is in device pixels already; QIcon gives the picture its pixel ratio.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        QPixmap pixmap(size);
        // A transparent fill lets the button's own background show around the shape.
        pixmap.fill(Qt::transparent);
        {
            // The painter lives in its own block so that it finishes before the pixmap is given a
            // ratio and returned.
            QPainter painter(&pixmap);
            paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        }
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }
    // The shapes scale to any size, so every requested size can be given exactly.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new GlyphEngine(glyph_); }
    QString key() const override { return QStringLiteral("letterloom-glyph"); }

  private:
    Glyph glyph_;
};

QPixmap Draw(Glyph glyph, qreal devicePixelRatio, const QPalette& palette) {
    // A zero or negative ratio is treated as 1.
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Rounded up to whole device pixels: a ratio of 1.5 gives ceil(34.5) = 35 pixels on each side.
    const int side = static_cast<int>(std::ceil(kGlyphSize * ratio));
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        PaintGlyph(painter, QRectF(0, 0, side, side), glyph, palette);
    }
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

}  // namespace

bool IsDarkPalette(const QPalette& palette) {
    // A light theme with black text (lightness 0) on a light grey window (about 240) gives false.
    return palette.color(QPalette::WindowText).lightness() >
           palette.color(QPalette::Window).lightness();
}

void PaintGlyph(QPainter& painter, const QRectF& box, Glyph glyph, const QPalette& palette,
                bool disabled) {
    const Colours c = ColoursOf(glyph, palette, disabled);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn on the 23 x 23 grid of the classic picture, scaled to the box.
    const qreal scale = std::min(box.width(), box.height()) / kGlyphSize;
    // Centres the scaled square in the box. In the 46 x 30 example the square is 30 wide, so it
    // starts 8 units in from the left.
    painter.translate(box.center() - QPointF(kGlyphSize * scale / 2.0, kGlyphSize * scale / 2.0));
    painter.scale(scale, scale);
    // The pen width is in grid units, so the outline grows with the scale.
    painter.setPen(QPen(c.outline, 1.0));
    if (glyph == Glyph::Play) {
        QPainterPath triangle;
        // At scale 1, half-unit corners put the one-unit outline on pixel centres, so each edge
        // covers whole pixels and stays crisp.
        triangle.moveTo(6.5, 3.5);
        triangle.lineTo(19.5, 11.5);
        triangle.lineTo(6.5, 19.5);
        triangle.closeSubpath();
        // The gradient spans about the triangle's height, from 3.5 to 19.5, so both end colours
        // show.
        QLinearGradient fill(0, 3, 0, 20);
        fill.setColorAt(0.0, c.top);
        fill.setColorAt(1.0, c.bottom);
        painter.setBrush(fill);
        painter.drawPath(triangle);
    } else {
        QLinearGradient fill(0, 5, 0, 18);
        fill.setColorAt(0.0, c.top);
        fill.setColorAt(1.0, c.bottom);
        painter.setBrush(fill);
        // A 12-unit square with corners rounded by 1.5 units. Like the triangle, it sits on half
        // units.
        painter.drawRoundedRect(QRectF(5.5, 5.5, 12.0, 12.0), 1.5, 1.5);
    }
    // The save and restore pair returns the caller's transform, pen, brush and render hints to
    // what they were.
    painter.restore();
}

QIcon GlyphIcon(Glyph glyph) {
    return QIcon(new GlyphEngine(glyph));
}

QPixmap DrawPlayGlyph(qreal devicePixelRatio, const QPalette& palette) {
    return Draw(Glyph::Play, devicePixelRatio, palette);
}

QPixmap DrawStopGlyph(qreal devicePixelRatio, const QPalette& palette) {
    return Draw(Glyph::Stop, devicePixelRatio, palette);
}

}  // namespace letterloom
