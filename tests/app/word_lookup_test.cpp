/*
 * Tests the word lookup behind the results view. WordInRow picks the space-delimited word around a
 * caret in one displayed row, and the installed lookup maps a right-click point to that word and
 * opens its definition URL. Before each test the fixture replaces the platform's shell-open hook
 * with a recorder, so clicks add URLs to `opened` instead of launching anything.
 */
#include "word_lookup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <string>

#include "platform.h"
#include "results_view.h"

namespace letterloom {
namespace {

TEST(WordInRow, PicksTheWordAroundTheCaret) {
    const QString row = "CAT DOG HEN";
    EXPECT_EQ(WordInRow(row, 5), "DOG");
    EXPECT_EQ(WordInRow(row, 7), "DOG") << "caret right after the word";
    EXPECT_TRUE(WordInRow(row, 4).isNull()) << "a space is just left of the caret";
    EXPECT_EQ(WordInRow(row, 0), "CAT");
    EXPECT_EQ(WordInRow(row, 11), "HEN");
    // 12 is one past the end of the 11-character row, so it and -1 fall outside the row and give
    // null, as does an empty row.
    EXPECT_TRUE(WordInRow(row, 12).isNull());
    EXPECT_TRUE(WordInRow(row, -1).isNull());
    EXPECT_TRUE(WordInRow("", 0).isNull());
}

TEST(WordInRow, OnlySpacesSeparateWords) {
    EXPECT_EQ(WordInRow("DOG, CAT", 2), "DOG,");
    EXPECT_EQ(WordInRow("ROCK-AND-ROLL", 6), "ROCK-AND-ROLL");
    EXPECT_EQ(WordInRow("\tCAT\tDOG", 2), "CAT\tDOG") << "tabs belong to the word, ends trimmed";
    const QString leading = WordInRow(" CAT", 0);
    EXPECT_FALSE(leading.isNull());
    EXPECT_TRUE(leading.isEmpty()) << "a caret before a leading space picks an empty word";
}

class LookupView : public ::testing::Test {
  protected:
    void SetUp() override {
        // Recording instead of opening keeps right-clicks from launching a browser; TearDown's
        // ResetPlatform restores the hook so later tests get the real one.
        Platform().shellOpen = [this](const QString& url) { opened.push_back(url); };
        view.resize(220, 300);
        view.show();
    }
    void TearDown() override { ResetPlatform(); }

    // A point a quarter into character `column` of displayed row `row`.
    QPoint At(int row, const QString& rowText, int column) const {
        const QFontMetrics fm(view.font());
        // Example: with 8-pixel characters, column 5 of "CAT DOG HEN" gives x = 3 + 40 + 2 = 45.
        // The quarter-character step keeps the point inside the character rather than on its left
        // boundary.
        const int x = 3 + fm.horizontalAdvance(rowText.left(column)) +
                      fm.horizontalAdvance(rowText.mid(column, 1)) / 4;
        // y is the vertical middle of the displayed row; for example, row 2 with 16-pixel spacing
        // gives 32 + 8 = 40.
        return QPoint(x, row * fm.lineSpacing() + fm.lineSpacing() / 2);
    }
    void RightClick(QPoint pos) {
        QWidget* vp = view.viewport();
        // The press goes to the viewport rather than to the view itself, and no release follows
        // it.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(pos), vp->mapToGlobal(QPointF(pos)),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &press);
    }

    ResultsView view;
    QStringList opened;
};

TEST_F(LookupView, RightClickOpensTheDefinitionOfTheWord) {
    InstallDefinitionLookup(&view);
    EXPECT_EQ(view.toolTip(), "Right-click a word to open its definition at www.dictionary.com");
    EXPECT_EQ(view.contextMenuPolicy(), Qt::PreventContextMenu);
    EXPECT_TRUE(DefinitionUrlPrefix.endsWith("browse/"));
    view.setLines(QStringList{"CAT DOG HEN", "", "APPLE, PEAR"});
    // Processing events lets the view lay out the new lines before any point is mapped to a
    // character.
    QApplication::processEvents();

    RightClick(At(0, "CAT DOG HEN", 5));
    RightClick(At(1, "", 0));  // empty line: nothing
    // Only spaces end a word, so the comma stays in the looked-up word.
    RightClick(At(2, "APPLE, PEAR", 2));
    EXPECT_EQ(opened, (QStringList{DefinitionUrlPrefix + "DOG", DefinitionUrlPrefix + "APPLE,"}));
    EXPECT_EQ(WordAtPoint(view, At(0, "CAT DOG HEN", 0)), "CAT");
}

TEST_F(LookupView, PositionsPastSixteenBitsPickTheRightWord) {
    InstallDefinitionLookup(&view);
    LineList lines;
    for (int i = 0; i < 10000; ++i)
        lines.push_back("L" + std::to_string(10000 + i) + " W" + std::to_string(i));
    view.setLines(std::move(lines));
    QApplication::processEvents();
    view.scrollToLine(9000);
    QApplication::processEvents();
    const QString row = "L19000 W9000";
    const auto hit = view.hitTest(At(0, row, 8));
    EXPECT_GT(hit.charIndex, 65535);
    // The offset within the row must stay correct even though the absolute index no longer fits in
    // 16 bits.
    EXPECT_EQ(hit.charIndex - hit.rowStart, 8);
    RightClick(At(0, row, 8));
    EXPECT_EQ(opened, QStringList{DefinitionUrlPrefix + "W9000"});
}

TEST_F(LookupView, WrappedRowsCountAsLines) {
    view.resize(120, 300);
    const QString line = "ZERO ONE TWO THREE FOUR FIVE SIX SEVEN EIGHT";
    view.setLines(QStringList{line});
    QApplication::processEvents();
    // This point is half-way down the second displayed row, at 1.5 line spacings.
    const auto second = view.hitTest(QPoint(3, QFontMetrics(view.font()).lineSpacing() * 3 / 2));
    ASSERT_TRUE(second.valid);
    ASSERT_GT(second.rowStart, 0) << "the line wraps in a narrow view";
    const QString firstWord = second.rowText.section(' ', 0, 0);
    // Column 1 of the wrapped row lies inside that row's first word, which must come back whole.
    EXPECT_EQ(WordAtPoint(view, At(1, second.rowText, 1)), firstWord);
}

}  // namespace
}  // namespace letterloom
