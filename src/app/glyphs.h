#pragma once

#include <QPixmap>

namespace letterloom {

// The 23 x 23 pictures of the play buttons: a green triangle while a tool is idle, a red square
// while its run is in progress.
inline constexpr int kGlyphSize = 23;

QPixmap DrawPlayGlyph();
QPixmap DrawStopGlyph();

}  // namespace letterloom
