/*
 * Tests ResultsView, a line-based results widget: holding appended and replaced lines, taking over
 * a large list by move, selecting and copying by API, keys and mouse, following the newest line,
 * hit testing over wrapped rows and switching off the context menu. Most tests resize and show the
 * view, then call Settle so layout and painting have run before positions are checked. The mouse
 * and hit-test checks take text to start 3 pixels from the viewport's left edge.
 */
#include "results_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <string>

namespace letterloom {
namespace {

// Three passes of processEvents let queued layout, resize and scroll work finish, since one pass
// can queue further events.
void Settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Sends only the key press, which is all the view's key handling needs here; sendEvent delivers it
// synchronously, so checks can follow at once.
void Press(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
}

TEST(ResultsView, HoldsLinesAppendedAndReplaced) {
    ResultsView view;
    int changes = 0;
    QObject::connect(&view, &ResultsView::linesChanged, [&] { ++changes; });
    view.appendLine(std::string_view("CAT DOG"));
    view.appendLine(QString::fromUtf8("CAF\u00c9 \u00dcBER"));
    view.appendLine(QString());
    EXPECT_EQ(view.lineCount(), 3);
    EXPECT_EQ(view.line(1), QString::fromUtf8("CAF\u00c9 \u00dcBER"));
    EXPECT_EQ(view.line(2), QString());
    EXPECT_EQ(view.line(3), QString()) << "out of range gives an empty line";
    // Lines are joined with single line breaks and no trailing one, so the empty third line shows
    // only as the final "\n".
    EXPECT_EQ(view.toPlainText(), QString::fromUtf8("CAT DOG\nCAF\u00c9 \u00dcBER\n"));
    // Each of the three appends, the empty one included, emits linesChanged once.
    EXPECT_EQ(changes, 3);

    view.setLines(QStringList{"ONE", "TWO"});
    EXPECT_EQ(view.toPlainText(), "ONE\nTWO");
    view.clear();
    EXPECT_EQ(view.lineCount(), 0);
    EXPECT_EQ(view.toPlainText(), QString());
    // Two more signals, one for setLines and one for clear, on top of the three appends.
    EXPECT_EQ(changes, 5);
}

TEST(ResultsView, TakesOverALargeListWithinThreeTimesItsText) {
    LineList list;
    list.reserve(200000, 200000 * 20);
    for (int i = 0; i < 200000; ++i)
        list.push_back("WORDS " + std::to_string(1000000 + i) + " ANAGRAM");
    // Each line is 21 characters, because every number from 1000000 to 1199999 has seven digits,
    // so the list holds about 4.2 million characters of text.
    const std::size_t text = list.text_bytes();
    ResultsView view;
    view.resize(300, 200);
    view.show();
    // The list is moved in, so the view can keep its storage instead of copying 200000 strings.
    view.setLines(std::move(list));
    Settle();
    EXPECT_EQ(view.lineCount(), 200000);
    EXPECT_EQ(view.line(199999), "WORDS 1199999 ANAGRAM");
    // The view's whole footprint, including anything it builds for painting, must stay within
    // three times that text.
    EXPECT_LE(view.memoryBytes(), 3 * text);
    view.scrollToLine(150000);
    // scrollToLine puts the requested line in the top row when there are enough lines below it.
    EXPECT_EQ(view.firstVisibleLine(), 150000);
    // grab renders the widget off screen, so painting rows deep in the list is exercised.
    view.grab();  // paints the middle of the list
}

TEST(ResultsView, CopiesTheSelectionWithLineBreaks) {
    ResultsView view;
    view.setLines(QStringList{"ALPHA BETA", "GAMMA", "DELTA EPSILON"});
    EXPECT_FALSE(view.hasSelection());
    // Arguments are start line, start column, end line, end column; column 6 of "ALPHA BETA" is
    // the B after the space.
    view.setSelection(0, 6, 2, 5);
    EXPECT_EQ(view.selectedText(), "BETA\nGAMMA\nDELTA");
    view.setSelection(2, 5, 0, 6);  // backwards selects the same
    EXPECT_EQ(view.selectedText(), "BETA\nGAMMA\nDELTA");
    view.setSelection(1, 1, 1, 3);
    EXPECT_EQ(view.selectedText(), "AM");
    view.setSelection(0, 99, 9, 99);  // clamped to the text
    EXPECT_EQ(view.selectedText(), "\nGAMMA\nDELTA EPSILON");

    QApplication::clipboard()->clear();
    // Ctrl+A selects all three lines and Ctrl+C puts them on the clipboard joined with line
    // breaks.
    Press(&view, Qt::Key_A, Qt::ControlModifier);
    Press(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "ALPHA BETA\nGAMMA\nDELTA EPSILON");

    view.setLines(QStringList{"NEW"});
    EXPECT_FALSE(view.hasSelection()) << "new lines drop the old selection";
}

TEST(ResultsView, MouseDragSelects) {
    ResultsView view;
    view.resize(300, 200);
    view.show();
    view.setLines(QStringList{"ALPHA BETA", "GAMMA"});
    Settle();
    const QFontMetrics fm(view.font());
    // Vertical centres of the first and second rows, one line spacing apart.
    const int y0 = fm.lineSpacing() / 2;
    const int y1 = fm.lineSpacing() + fm.lineSpacing() / 2;
    QWidget* vp = view.viewport();
    // The 3-pixel margin plus the width of "ALPHA " lands on the boundary before column 6; the
    // extra pixel keeps the point just right of it so it maps to 6, not 5.
    const QPointF from(3 + fm.horizontalAdvance("ALPHA ") + 1, y0);
    const QPointF to(3 + fm.horizontalAdvance("GAM") + 1, y1);
    // Mouse input for a scroll area arrives at its viewport, so the events go there rather than to
    // the view.
    QMouseEvent down(QEvent::MouseButtonPress, from, vp->mapToGlobal(from), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &down);
    // During the move the buttons state still holds LeftButton, which is what makes the move a
    // drag.
    QMouseEvent move(QEvent::MouseMove, to, vp->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QMouseEvent up(QEvent::MouseButtonRelease, to, vp->mapToGlobal(to), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &up);
    EXPECT_EQ(view.selectedText(), "BETA\nGAM");
}

TEST(ResultsView, FollowsTheNewestLineOnlyWhenAsked) {
    ResultsView follow;
    ResultsView still;
    for (ResultsView* v : {&follow, &still}) {
        v->resize(200, 120);
        v->show();
    }
    // Only this view follows; the other takes the same 500 appends and must stay at the top.
    follow.setFollowNewest(true);
    for (int i = 0; i < 500; ++i) {
        follow.appendLine("line " + std::to_string(i));
        still.appendLine("line " + std::to_string(i));
    }
    Settle();
    EXPECT_EQ(still.firstVisibleLine(), 0);
    EXPECT_GT(follow.firstVisibleLine(), 400);
    const QFontMetrics fm(follow.font());
    const int rows = follow.viewport()->height() / fm.lineSpacing();
    EXPECT_EQ(follow.firstVisibleLine(), 500 - rows) << "the last line is the bottom row";

    // Keyboard scrolling on the still view.
    Press(&still, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(still.firstVisibleLine(), 500 - rows);
    Press(&still, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(still.firstVisibleLine(), 0);
    // Down moves one line; PageDown moves by more than one.
    Press(&still, Qt::Key_Down);
    EXPECT_EQ(still.firstVisibleLine(), 1);
    Press(&still, Qt::Key_PageDown);
    EXPECT_GT(still.firstVisibleLine(), 2);
}

TEST(ResultsView, HitTestCountsWrappedRowsAsDisplayed) {
    ResultsView view;
    // A 160-pixel width makes the long line wrap into several displayed rows.
    view.resize(160, 200);
    view.show();
    const QString longLine = "ONE TWO THREE FOUR FIVE SIX SEVEN EIGHT NINE TEN ELEVEN TWELVE";
    view.setLines(QStringList{"AB", longLine});
    Settle();
    const QFontMetrics fm(view.font());
    const int lh = fm.lineSpacing();

    // rowStart and charIndex are offsets into the whole text, where the second line begins at 3:
    // the two letters of "AB" plus its line break.
    const auto first = view.hitTest(QPoint(3, lh / 2));
    ASSERT_TRUE(first.valid);
    EXPECT_EQ(first.charIndex, 0);
    EXPECT_EQ(first.rowStart, 0);
    EXPECT_EQ(first.rowText, "AB");

    const auto right = view.hitTest(QPoint(150, lh / 2));  // right of the line's end
    // A point right of a row's text maps to the row's end, here past both letters.
    EXPECT_EQ(right.charIndex, 2);

    // Second displayed row of the long line: it starts after a space, not at the line start.
    const auto second = view.hitTest(QPoint(3, 2 * lh + lh / 2));
    ASSERT_TRUE(second.valid);
    EXPECT_EQ(second.row, 1);
    // Displayed row 1 of the long line starts past the line's own start at 3, right after a space,
    // and its left edge hits exactly that row start.
    EXPECT_GT(second.rowStart, 3);
    EXPECT_EQ(second.charIndex, second.rowStart);
    EXPECT_TRUE(longLine.mid(second.rowStart - 3).startsWith(second.rowText));
    EXPECT_EQ(longLine[second.rowStart - 3 - 1], QLatin1Char(' '));
    EXPECT_LT(second.rowText.size(), longLine.size());

    // Below the last row: the last displayed row.
    const auto below = view.hitTest(QPoint(3, 190));
    // A point under the last row clamps to it, which holds the tail of the long line.
    EXPECT_TRUE(longLine.endsWith(below.rowText));

    // Without wrapping the long line is a single displayed row starting at the line's own start.
    view.setWordWrap(false);
    Settle();
    const auto unwrapped = view.hitTest(QPoint(3, lh + lh / 2));
    EXPECT_EQ(unwrapped.rowText, longLine);
    EXPECT_EQ(unwrapped.rowStart, 3);

    ResultsView empty;
    // A view with no lines has nothing to hit, so the result is marked invalid.
    EXPECT_FALSE(empty.hitTest(QPoint(1, 1)).valid);
}

TEST(ResultsView, ContextMenuCanBeSwitchedOff) {
    ResultsView view;
    // PreventContextMenu keeps the menu event from both the view and its parents, unlike the
    // default policy the view starts with.
    EXPECT_EQ(view.contextMenuPolicy(), Qt::DefaultContextMenu);
    view.setContextMenuEnabled(false);
    EXPECT_EQ(view.contextMenuPolicy(), Qt::PreventContextMenu);
}

}  // namespace
}  // namespace letterloom
