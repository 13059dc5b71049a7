/*
 * Tests the help window and the guide it shows. The first test shows the window, checks that it is
 * maximized and showing the guide, then reads each bundled page from the ":/help/" resource
 * prefix. The second test records URLs through the platform's shellOpen hook and checks how
 * clicked links are handled: a relative link loads inside the browser, while an outside URL goes
 * to the hook.
 */
#include "help_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTextBrowser>

#include "platform.h"

namespace {

// Every page of the guide is bundled, has a title and links only to pages that exist.
TEST(HelpWindow, ShowsTheBundledGuideMaximized) {
    HelpWindow help;
    EXPECT_EQ(help.windowTitle(), "Letterloom help");
    help.showHelp();
    // Events are processed so the window state set by showHelp has been applied before it is read.
    QApplication::processEvents();
    EXPECT_TRUE(help.isMaximized() || help.windowState().testFlag(Qt::WindowMaximized));
    EXPECT_TRUE(help.browser()->toPlainText().contains("Previous Results"));

    const QStringList pages = {"index",        "anagrams",    "word-search", "rhyming",
                               "phone",        "palindromes", "jumble",      "previous-results",
                               "dictionaries", "data-folder"};
    // The capture stops at a quote or '#', so "jumble.html#top" checks "jumble.html"; an href that
    // starts with '#' does not match, so in-page anchors are skipped.
    const QRegularExpression link(R"(href="([^"#]+))");
    for (const QString& page : pages) {
        QFile file(":/help/" + page + ".html");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
        const QString html = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(html.contains("<h1>")) << page.toStdString();
        for (auto it = link.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            EXPECT_TRUE(QFile::exists(":/help/" + target))
                << page.toStdString() << " links to " << target.toStdString();
        }
    }
}

TEST(HelpWindow, FollowsLinksWithinTheGuide) {
    QStringList opened;
    // The lambda holds a reference to the local list, so ResetPlatform must run before the list
    // goes out of scope.
    letterloom::Platform().shellOpen = [&](const QString& url) { opened.push_back(url); };
    HelpWindow help;
    emit help.browser()->anchorClicked(QUrl("jumble.html"));
    EXPECT_EQ(help.browser()->source(), QUrl("qrc:/help/jumble.html"));
    EXPECT_TRUE(help.browser()->toPlainText().contains("Letters Per Word In Answer"));
    // An outside URL goes only to the hook, and the browser stays on the jumble page.
    emit help.browser()->anchorClicked(QUrl("https://www.example.org/"));
    EXPECT_EQ(opened, QStringList{"https://www.example.org/"});
    EXPECT_EQ(help.browser()->source(), QUrl("qrc:/help/jumble.html"));
    letterloom::ResetPlatform();
}

}  // namespace
