#pragma once

#include <QIcon>
#include <QPalette>
#include <QPixmap>

class QPainter;
class QRectF;

namespace letterloom {

// The 23 x 23 pictures of the play buttons: a green triangle while a tool is idle, a red square
// while its run is in progress. They are drawn as shapes, so they stay sharp at any device pixel
// ratio, and their outline follows the palette: dark on a light desktop, light on a dark one.
inline constexpr int kGlyphSize = 23;

enum class Glyph { Play, Stop };

// Paints the glyph into `box` (any size; the shapes scale with it).
void PaintGlyph(QPainter& painter, const QRectF& box, Glyph glyph, const QPalette& palette,
                bool disabled = false);

// An icon that paints the glyph anew whenever it is shown, with the application's palette of
// that moment and at the device pixel ratio of the screen it is shown on.
QIcon GlyphIcon(Glyph glyph);

// The glyph as a picture at `devicePixelRatio`, with `palette`.
QPixmap DrawPlayGlyph(qreal devicePixelRatio = 1.0, const QPalette& palette = QPalette());
QPixmap DrawStopGlyph(qreal devicePixelRatio = 1.0, const QPalette& palette = QPalette());

// True when text of the palette is lighter than its window: a dark desktop theme.
bool IsDarkPalette(const QPalette& palette);

}  // namespace letterloom
