// Draws the program's icon, a word-game tile with an L, as an SVG file and as PNG files of the
// usual sizes. One description of the shapes serves both, so they always agree.
//
// Usage: make_icon OUTPUT-FOLDER
// Writes letterloom.svg and letterloom-N.png for N in 16, 22, 24, 32, 48, 64, 128, 256.
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The shapes, on a 256 by 256 grid.
constexpr double kTileX = 16, kTileY = 16, kTileSize = 224, kTileRadius = 34;
// The tile's gradient runs from kTileTop down to kTileBottom; kTileEdge is its 6-unit outline, and
// kLetter fills both the L and the value bar.
const QColor kTileTop(250, 226, 170);
const QColor kTileBottom(214, 172, 96);
const QColor kTileEdge(120, 84, 30);
const QColor kLetter(40, 26, 8);
// The L's six corners, going right, down, right, down, left and back up. Svg writes them as whole
// numbers, so they must stay integers for the SVG and the PNGs to agree.
const std::vector<QPointF> kLetterL = {{82, 56},   {126, 56},  {126, 158},
                                       {184, 158}, {184, 200}, {82, 200}};
// The tile's value, a small bar in the lower right corner.
constexpr double kValueX = 196, kValueY = 176, kValueW = 12, kValueH = 40;

// HexRgb gives "#rrggbb" with no alpha, the form SVG's stop-color and fill accept.
std::string Hex(const QColor& c) {
    return c.name(QColor::HexRgb).toStdString();
}

std::string Svg() {
    std::string points;
    for (const QPointF& p : kLetterL)
        points += std::to_string(static_cast<int>(p.x())) + "," +
                  std::to_string(static_cast<int>(p.y())) + " ";
    // Drops the space after the last point; this needs kLetterL to have at least one point.
    points.pop_back();
    const auto n = [](double v) { return std::to_string(static_cast<int>(v)); };
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
           "viewBox=\"0 0 256 256\">\n"
           "  <defs>\n"
           "    <linearGradient id=\"tile\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">\n"
           "      <stop offset=\"0\" stop-color=\"" +
           Hex(kTileTop) +
           "\"/>\n"
           "      <stop offset=\"1\" stop-color=\"" +
           Hex(kTileBottom) +
           "\"/>\n"
           "    </linearGradient>\n"
           "  </defs>\n"
           "  <rect x=\"" +
           n(kTileX) + "\" y=\"" + n(kTileY) + "\" width=\"" + n(kTileSize) + "\" height=\"" +
           n(kTileSize) + "\" rx=\"" + n(kTileRadius) + "\" fill=\"url(#tile)\" stroke=\"" +
           Hex(kTileEdge) + "\" stroke-width=\"6\"/>\n  <polygon points=\"" + points +
           "\" fill=\"" + Hex(kLetter) + "\"/>\n  <rect x=\"" + n(kValueX) + "\" y=\"" +
           n(kValueY) + "\" width=\"" + n(kValueW) + "\" height=\"" + n(kValueH) + "\" fill=\"" +
           Hex(kLetter) + "\"/>\n</svg>\n";
}

// Paints on the same 256 grid and scales it to the size asked for; e.g. size 16 gives a factor of
// 0.0625, so the 6-unit edge comes out 0.375 pixels wide.
QImage Png(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; clearing it keeps the corners outside the rounded tile
    // transparent, like the SVG's background.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
    const QRectF tile(kTileX, kTileY, kTileSize, kTileSize);
    // Top to bottom of the tile, matching the SVG gradient's x1=0 y1=0 x2=0 y2=1 over the
    // rectangle's box.
    QLinearGradient gradient(tile.topLeft(), tile.bottomLeft());
    gradient.setColorAt(0, kTileTop);
    gradient.setColorAt(1, kTileBottom);
    QPainterPath path;
    // Absolute radii in grid units, matching the SVG rect's rx, which SVG also uses as ry.
    path.addRoundedRect(tile, kTileRadius, kTileRadius);
    p.fillPath(path, gradient);
    // The pen is centred on the path, as an SVG stroke is, so half of it falls outside the tile.
    p.setPen(QPen(kTileEdge, 6.0));
    p.drawPath(path);
    // The letter and the bar are filled without an outline.
    p.setPen(Qt::NoPen);
    p.setBrush(kLetter);
    p.drawPolygon(QPolygonF(QList<QPointF>(kLetterL.begin(), kLetterL.end())));
    p.drawRect(QRectF(kValueX, kValueY, kValueW, kValueH));
    return image;
}

}  // namespace

// Exits with 2 on wrong usage, 1 on the first file that fails to be written and 0 otherwise; the
// SVG is written first, so a failed PNG leaves the earlier files in place.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon OUTPUT-FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    // Truncates any old file; binary mode keeps the "\n" line ends as written.
    std::ofstream svg(folder + "/letterloom.svg", std::ios::binary | std::ios::trunc);
    svg << Svg();
    // flush returns the stream, and its failed state also covers a file that could not be opened,
    // e.g. a missing folder.
    if (!svg.flush()) {
        std::fprintf(stderr, "make_icon: cannot write %s/letterloom.svg\n", folder.c_str());
        return 1;
    }
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString file =
            QString::fromStdString(folder) + "/letterloom-" + QString::number(size) + ".png";
        // QImage::save chooses the PNG format from the file's ".png" suffix.
        if (!Png(size).save(file)) {
            std::fprintf(stderr, "make_icon: cannot write %s\n", file.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
