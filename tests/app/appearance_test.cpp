// The window's own drawing under the desktop's palette: the results views, the play glyphs and
// the about box stay readable on a dark theme, and the glyphs stay sharp at twice the density.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include "about_box.h"
#include "dark_palette.h"
#include "glyphs.h"
#include "results_view.h"

namespace letterloom {
namespace {

// Restores the application palette when a test ends.
class PaletteScope {
  public:
    explicit PaletteScope(const QPalette& palette) : saved_(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    ~PaletteScope() { QApplication::setPalette(saved_); }

  private:
    QPalette saved_;
};

int Lightness(QRgb rgb) {
    return QColor(rgb).lightness();
}

// The lightest and the darkest pixel of an image.
std::pair<int, int> LightnessRange(const QImage& image) {
    int lo = 255;
    int hi = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int l = Lightness(image.pixel(x, y));
            lo = std::min(lo, l);
            hi = std::max(hi, l);
        }
    }
    return {lo, hi};
}

TEST(Appearance, ResultsViewShowsLightTextOnADarkGround) {
    PaletteScope dark(testing::DarkPalette());
    ResultsView view;
    view.resize(240, 120);
    view.setLines(QStringList{"WWWWWWWW MMMMMMMM", "SECOND LINE"});
    view.show();
    QApplication::processEvents();
    const QImage image = view.viewport()->grab().toImage();
    const QColor ground = image.pixelColor(image.width() - 4, image.height() - 4);
    EXPECT_LT(ground.lightness(), 60) << "the ground is the palette's dark base";
    const auto [lo, hi] = LightnessRange(image.copy(0, 0, image.width(), 20));
    EXPECT_GT(hi, 180) << "the text is light";
    EXPECT_LT(lo, 60);

    // A selection uses the palette's highlight.
    view.selectAll();
    const QImage selected = view.viewport()->grab().toImage();
    bool highlight = false;
    for (int x = 0; x < 60 && !highlight; ++x)
        highlight = selected.pixelColor(x, 8) == testing::DarkPalette().color(QPalette::Highlight);
    EXPECT_TRUE(highlight);
}

TEST(Appearance, GlyphsSetThemselvesOffEitherThemeAndStaySharp) {
    // The outline on the left edge of the triangle: dark on a light theme, light on a dark one.
    QPalette light;
    light.setColor(QPalette::Window, QColor(240, 240, 240));
    light.setColor(QPalette::WindowText, Qt::black);
    const QImage onLight = DrawPlayGlyph(1.0, light).toImage();
    const QImage onDark = DrawPlayGlyph(1.0, testing::DarkPalette()).toImage();
    EXPECT_FALSE(IsDarkPalette(light));
    EXPECT_TRUE(IsDarkPalette(testing::DarkPalette()));
    const QColor lightEdge = onLight.pixelColor(6, 11);
    const QColor darkEdge = onDark.pixelColor(6, 11);
    EXPECT_GT(lightEdge.alpha(), 100);
    EXPECT_LT(lightEdge.lightness(), 90);
    EXPECT_GT(darkEdge.lightness(), 150);

    // At twice the density the glyph has four times the pixels, not a blown-up copy.
    const QIcon icon = GlyphIcon(Glyph::Stop);
    const QPixmap sharp = icon.pixmap(QSize(kGlyphSize, kGlyphSize), 2.0);
    EXPECT_EQ(sharp.size(), QSize(2 * kGlyphSize, 2 * kGlyphSize));
    EXPECT_DOUBLE_EQ(sharp.devicePixelRatio(), 2.0);
    const QImage big = sharp.toImage();
    const QImage small = icon.pixmap(QSize(kGlyphSize, kGlyphSize), 1.0).toImage();
    // The square's corner: the dense picture draws its edge within one device pixel.
    int partial = 0;
    for (int x = 0; x < big.width(); ++x) {
        const int a = big.pixelColor(x, big.height() / 2).alpha();
        partial += (a > 20 && a < 235) ? 1 : 0;
    }
    EXPECT_LE(partial, 4) << "edges are crisp, not smeared over several pixels";
    EXPECT_EQ(small.size(), QSize(kGlyphSize, kGlyphSize));

    // A disabled button's glyph is grey, not green.
    const QPixmap off = GlyphIcon(Glyph::Play).pixmap(QSize(23, 23), 1.0, QIcon::Disabled);
    const QColor inside = off.toImage().pixelColor(10, 11);
    EXPECT_LT(std::abs(inside.red() - inside.green()), 30);
}

TEST(Appearance, AboutBoxKeepsItsColoursOnEitherTheme) {
    for (const QPalette& desktop : {QPalette(QColor(240, 240, 240)), testing::DarkPalette()}) {
        PaletteScope scope(desktop);
        TAboutBox box;
        box.setStepDelay(0);
        box.show();
        QApplication::processEvents();
        EXPECT_EQ(box.palette().color(QPalette::Window), QColor(Qt::black));
        const QImage credits = box.Credits->grab().toImage();
        const auto [lo, hi] = LightnessRange(credits);
        EXPECT_LT(lo, 20) << "black panel";
        EXPECT_GT(hi, 200) << "white credits";
        box.hide();
    }
}

}  // namespace
}  // namespace letterloom
