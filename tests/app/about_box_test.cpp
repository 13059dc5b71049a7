/*
 * Tests the about panel: its frameless, always-on-top black look, the opacity fade that a 100 ms
 * timer starts and the box records as a list of steps, the link that opens the home page through
 * the platform hook, and clicks elsewhere that fade it out and hide it. The fixture swaps that
 * hook for a recorder and zeroes the step delay so each fade can be awaited briefly.
 */
#include "about_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <vector>

#include "platform.h"

namespace {

// Lists values from `from` to `to` in steps of 5, both ends included, matching the fade's step
// size; it stops only on an exact hit of `to`, so the ends passed here are always multiples of 5
// apart. Ramp(0, 250) gives 51 values.
std::vector<int> Ramp(int from, int to) {
    std::vector<int> out;
    const int dir = from <= to ? 5 : -5;
    for (int v = from;; v += dir) {
        out.push_back(v);
        if (v == to)
            break;
    }
    return out;
}

std::vector<int> Concat(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Sends only a press, at the widget's centre and synchronously; the checks after each call show
// the box acts on the press alone.
void Click(QWidget* w) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

class AboutBox : public ::testing::Test {
  protected:
    void SetUp() override {
        // Clicks on the link reach this recorder instead of the desktop's browser, and a zero step
        // delay lets the fades run without pauses between steps.
        letterloom::Platform().shellOpen = [this](const QString& url) { opened.push_back(url); };
        box.setStepDelay(0);
    }
    void TearDown() override { letterloom::ResetPlatform(); }

    void WaitForFadeIn() {
        QElapsedTimer clock;
        clock.start();
        // Gives up after five seconds without failing by itself; the checks that follow then
        // report the unfinished fade.
        while (box.opacity() != 255 && clock.elapsed() < 5000)
            QApplication::processEvents();
    }

    TAboutBox box;
    QStringList opened;
};

TEST_F(AboutBox, IsABorderlessBlackPanelOnTop) {
    EXPECT_TRUE(box.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(box.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(box.size(), QSize(310, 138));
    EXPECT_EQ(box.palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_TRUE(box.Link->font().underline());
    EXPECT_EQ(box.Link->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(box.Timer1->interval(), 100);
    EXPECT_FALSE(box.Timer1->isActive());
}

TEST_F(AboutBox, FadesInOnTheFirstTickAndOutWhenClicked) {
    box.showAbout();
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.opacity(), 0) << "transparent until the timer fires";
    EXPECT_TRUE(box.Timer1->isActive());
    WaitForFadeIn();
    EXPECT_FALSE(box.Timer1->isActive()) << "the timer runs once per showing";
    // One 0 from showing, 51 ramp values from 0 to 250, then 255: 53 steps, the count checked
    // again at the second showing.
    EXPECT_EQ(box.opacitySteps(), Concat(Concat({0}, Ramp(0, 250)), {255}));

    box.clearOpacitySteps();
    Click(box.Link);
    EXPECT_EQ(opened, QStringList{TAboutBox::HomePage()});
    EXPECT_TRUE(box.isVisible()) << "the link line does not close the box";
    EXPECT_TRUE(box.opacitySteps().empty());

    Click(box.Credits);  // any other part of the panel closes it
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.opacitySteps(), Concat(Ramp(250, 0), {0}));

    // Shown again: the fade runs anew.
    box.clearOpacitySteps();
    box.showAbout();
    WaitForFadeIn();
    EXPECT_EQ(box.opacitySteps().size(), 53u);
}

TEST_F(AboutBox, AClickDuringTheFadeInHidesTheBoxForGood) {
    box.showAbout();
    box.Timer1->stop();
    box.clearOpacitySteps();
    // Queued before fadeIn is called, so the click can only land while fadeIn lets events through
    // mid-fade.
    QTimer::singleShot(0, &box, [this] { Click(&box); });
    box.fadeIn();
    EXPECT_FALSE(box.isVisible());
    const std::vector<int>& steps = box.opacitySteps();
    // The first fade-in step, the full 52-step fade-out the click starts, then the remaining
    // fade-in steps ending at 255: 1 + 52 + 51 = 104.
    ASSERT_EQ(steps.size(), 51u + 52u + 1u);
    EXPECT_EQ(steps.front(), 0);
    EXPECT_EQ(std::vector<int>(steps.begin() + 1, steps.begin() + 53), Concat(Ramp(250, 0), {0}));
    EXPECT_EQ(steps.back(), 255);
}

TEST_F(AboutBox, AboutWhileShownFadesInAgain) {
    box.showAbout();
    WaitForFadeIn();
    box.clearOpacitySteps();
    box.showAbout();
    EXPECT_EQ(box.opacity(), 0);
    WaitForFadeIn();
    EXPECT_EQ(box.opacity(), 255) << "not left invisible on top of the window";
    EXPECT_TRUE(box.isVisible());
}

}  // namespace
