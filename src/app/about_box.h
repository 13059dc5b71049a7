#pragma once

#include <QPixmap>
#include <QWidget>
#include <vector>

class QLabel;
class QTimer;

// The about box: a borderless black panel, always on top, that fades in a moment after it is
// shown and fades out when clicked. The link line opens the home page and leaves it open.
class TAboutBox : public QWidget {
    Q_OBJECT
  public:
    explicit TAboutBox(QWidget* parent = nullptr);

    static const QString& HomePage();

    // The menu item "About": opacity 0, then shown; the fade in starts on the timer's tick.
    void showAbout();
    void fadeIn();
    void fadeOut();

    // The opacity last set, 0 to 255, and every value set so far (for tests).
    int opacity() const { return opacity_; }
    const std::vector<int>& opacitySteps() const { return steps_; }
    void clearOpacitySteps() { steps_.clear(); }
    // The pause after each fade step, 10 ms unless changed.
    void setStepDelay(int ms) { stepDelayMs_ = ms; }

    QTimer* Timer1 = nullptr;
    QLabel* Logo = nullptr;
    QLabel* Credits = nullptr;
    QLabel* Link = nullptr;
    QLabel* Version = nullptr;

    // The logo at `devicePixelRatio` device pixels per pixel, sharp on a high-density screen.
    static QPixmap DrawLogo(int width, int height, qreal devicePixelRatio = 1.0);

  protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void setOpacity(int value);
    void step();
    void centre();
    void drawLogo();

    int opacity_ = 255;
    int stepDelayMs_ = 10;
    std::vector<int> steps_;
};
