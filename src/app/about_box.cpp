/*
 * A borderless, always-on-top about panel built from Qt widgets: a drawn tile logo, a credits
 * line, a home-page line and a version line stacked in a vertical layout. showAbout sets the
 * opacity to 0 and shows the panel. showEvent redraws the logo for the screen's pixel ratio and
 * starts Timer1, whose tick runs fadeIn, a blocking loop that raises the opacity step by step
 * while pumping events. A left click on the panel runs fadeOut, which lowers it the same way and
 * hides the panel. A press on the link line is caught by the event filter and opens the home page
 * instead. Every opacity set is recorded for tests.
 */
#include "about_box.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "platform.h"

namespace {

// Panel size in pixels: MakeLine shrinks text to fit kWidth less 16, and the logo is drawn kWidth
// less 12 wide, matching the layout's 6-pixel margins.
constexpr int kWidth = 310;
constexpr int kHeight = 138;

QLabel* MakeLine(const QString& text, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    // Smaller type for a line that would not fit across the panel.
    QFont font = label->font();
    // Half a point at a time, stopping at 6 points even if the text is still too wide.
    while (font.pointSizeF() > 6.0 && QFontMetrics(font).horizontalAdvance(text) > kWidth - 16) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    label->setFont(font);
    return label;
}

}  // namespace

const QString& TAboutBox::HomePage() {
    static const QString page = QStringLiteral("https://letterloom.example.org/");
    return page;
}

QPixmap TAboutBox::DrawLogo(int width, int height, qreal devicePixelRatio) {
    // A zero or negative ratio falls back to 1, so the pixmap is never made zero-sized by it.
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    QPixmap pix(static_cast<int>(std::ceil(width * ratio)),
                static_cast<int>(std::ceil(height * ratio)));
    pix.setDevicePixelRatio(ratio);
    pix.fill(Qt::black);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const QString word = QStringLiteral("LETTERLOOM");
    const qreal gap = 3.0;
    const auto count = static_cast<qreal>(word.size());
    // Tiles are square and fit both ways: for the panel's 298 by 56 logo, (298 - 33) / 10 = 26.5
    // against 56 - 6 = 50 gives 26.5. The row is then 292 wide, starting at x 3 and y 14.75.
    const qreal tile = std::min((width - gap * (count + 1)) / count, height - 2 * gap);
    const qreal total = count * tile + (count - 1) * gap;
    qreal x = (width - total) / 2.0;
    const qreal y = (height - tile) / 2.0;
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(static_cast<int>(tile * 0.62));
    QFont small = font;
    small.setPixelSize(std::max(6, static_cast<int>(tile * 0.22)));
    // Letter values as on a word-game tile.
    auto value = [](QChar c) { return c == QLatin1Char('M') ? 3 : 1; };
    for (qsizetype i = 0; i < word.size(); ++i, x += tile + gap) {
        // Odd-placed tiles sit 1.5 pixels lower, staggering the row.
        const QRectF r(x, y + (i % 2 == 0 ? 0.0 : 1.5), tile, tile);
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, QColor(250, 226, 170));
        g.setColorAt(1, QColor(214, 172, 96));
        QPainterPath path;
        path.addRoundedRect(r, tile * 0.14, tile * 0.14);
        p.fillPath(path, g);
        p.setPen(QPen(QColor(120, 84, 30), 1.0));
        p.drawPath(path);
        p.setFont(font);
        p.setPen(QColor(40, 26, 8));
        p.drawText(r, Qt::AlignCenter, QString(word[i]));
        p.setFont(small);
        // The value sits in the tile's bottom-right corner, inset a tenth of a tile from the right
        // and a twenty-fifth from the bottom.
        p.drawText(r.adjusted(0, 0, -tile * 0.1, -tile * 0.04), Qt::AlignRight | Qt::AlignBottom,
                   QString::number(value(word[i])));
    }
    return pix;
}

TAboutBox::TAboutBox(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("AboutBox"));
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    // The panel is black with white and lime text whatever the desktop's theme: every role its
    // parts draw with is set, so that neither a light nor a dark desktop palette shows through.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::Text, Qt::white);
    pal.setColor(QPalette::Link, QColor(50, 205, 50));
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(2);
    Logo = new QLabel(this);
    Logo->setAlignment(Qt::AlignCenter);
    // Drawn at the ratio known now; showEvent redraws it if the screen it opens on differs.
    drawLogo();
    Credits = MakeLine(QStringLiteral("Word games and puzzle helpers by the Letterloom team"),
                       Qt::white, this);
    Link = MakeLine(HomePage(), QColor(50, 205, 50), this);  // lime green
    QFont linkFont = Link->font();
    linkFont.setUnderline(true);
    Link->setFont(linkFont);
    Link->setCursor(Qt::PointingHandCursor);
    // The filter consumes the link line's presses, so they open the page instead of reaching the
    // panel's mousePressEvent and closing it.
    Link->installEventFilter(this);
    Version =
        MakeLine(QStringLiteral("Desktop Edition  \u00b7  version 0.1.0  \u00b7  December 2026"),
                 Qt::white, this);
    layout->addWidget(Logo);
    layout->addWidget(Credits);
    layout->addWidget(Link);
    layout->addWidget(Version);

    // Puts 100 ms between showing and the fade-in; fadeIn stops the timer first, so each start
    // gives one tick.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TAboutBox::fadeIn);
}

void TAboutBox::centre() {
    QScreen* screen = QGuiApplication::primaryScreen();
    // Prefers the parent's screen, so the box opens over the main window on a multi-screen
    // desktop, and falls back to the primary screen otherwise.
    if (parentWidget() != nullptr && parentWidget()->screen() != nullptr) {
        screen = parentWidget()->screen();
    }
    if (screen == nullptr)
        return;
    QRect r(QPoint(0, 0), size());
    r.moveCenter(screen->availableGeometry().center());
    move(r.topLeft());
}

void TAboutBox::showAbout() {
    // Opacity goes to 0 before show(), so the panel does not appear at full opacity before the
    // timer's fade begins.
    setOpacity(0);
    if (isVisible()) {
        // Already up: fade in anew rather than stay invisible on top of the window.
        Timer1->start();
        return;
    }
    centre();
    show();
}

void TAboutBox::drawLogo() {
    Logo->setPixmap(DrawLogo(kWidth - 12, 56, devicePixelRatioF()));
}

void TAboutBox::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The screen it opens on may have another pixel density than the one it was made on.
    if (!qFuzzyCompare(Logo->pixmap().devicePixelRatio(), devicePixelRatioF()))
        drawLogo();
    Timer1->start();
}

void TAboutBox::setOpacity(int value) {
    opacity_ = value;
    steps_.push_back(value);
    // Headless platforms have no window opacity and complain on every step.
    static const bool headless = QGuiApplication::platformName() == QLatin1String("offscreen") ||
                                 QGuiApplication::platformName() == QLatin1String("minimal");
    if (!headless)
        setWindowOpacity(value / 255.0);
}

void TAboutBox::step() {
    QPointer<TAboutBox> self(this);
    // processEvents may deliver an event that deletes this box; the QPointer then turns null, and
    // neither the sleep nor the callers' loops touch the box again.
    QCoreApplication::processEvents();
    if (self && stepDelayMs_ > 0)
        QThread::msleep(static_cast<unsigned long>(stepDelayMs_));
}

void TAboutBox::fadeIn() {
    Timer1->stop();
    QPointer<TAboutBox> self(this);
    // 51 steps from 0 to 250 by 5, then 255; with the default 10 ms pause that is about half a
    // second plus event handling.
    for (int i = 0; i <= 50; ++i) {
        setOpacity(5 * i);
        step();
        if (!self)
            return;
    }
    setOpacity(255);
}

void TAboutBox::fadeOut() {
    Timer1->stop();
    QPointer<TAboutBox> self(this);
    // Down from 250 to 0 by 5, then 0 once more before hiding, so the recorded steps end with two
    // zeros.
    for (int n = 50; n >= 0; --n) {
        setOpacity(5 * n);
        step();
        if (!self)
            return;
    }
    setOpacity(0);
    hide();
}

void TAboutBox::mousePressEvent(QMouseEvent* event) {
    // The panel, the logo, the credits and the version line all close the box.
    if (event->button() == Qt::LeftButton)
        fadeOut();
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    // Presses on the link line are consumed whatever the button, so a right or middle click
    // neither opens the page nor closes the panel.
    if (watched == Link && event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            letterloom::ShellOpen(HomePage());
        }
        return true;
    }
    // All other events, and other watched objects, go through the base class unchanged.
    return QWidget::eventFilter(watched, event);
}
