// The window as a screen reader and a keyboard user meet it: every control named, the play
// buttons' state in their name, the keys that change pages and the Tab order of each page.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QTabBar>
#include <QTest>
#include <functional>
#include <stdexcept>
#include <vector>

#include "app_test_support.h"
#include "main_window.h"
#include "results_view.h"

using letterloom::testing::BusyUntilStopped;
using letterloom::testing::MakeWindow;
using letterloom::testing::TempDataFolder;

namespace {

// Every interface below `root`, depth first, in the order a screen reader walks them.
void Walk(QAccessibleInterface* root, const std::function<void(QAccessibleInterface*)>& visit) {
    // A null child ends only that branch; the walk goes on with its siblings.
    if (root == nullptr)
        return;
    visit(root);
    for (int i = 0; i < root->childCount(); ++i)
        Walk(root->child(i), visit);
}

// Identifies an interface for failure messages by class, object name and role number; '?' and an
// empty name stand for an interface with no object behind it.
std::string Describe(QAccessibleInterface* iface) {
    QObject* o = iface->object();
    return QString("%1 '%2' (role %3)")
        .arg(o != nullptr ? o->metaObject()->className() : "?",
             o != nullptr ? o->objectName() : QString())
        .arg(iface->role())
        .toStdString();
}

class AccessibilityTest : public ::testing::Test {
  protected:
    // A small dictionary keeps the dictionary list from being empty; the window is then activated
    // and given up to a second, and the keyboard tests skip when it never becomes active.
    void SetUp() override {
        folder.addDictionary("ENGLISH.DIC", {"A", "CAT"});
        w = MakeWindow(folder.path());
        f().activateWindow();
        letterloom::testing::WaitUntil([this] { return f().isActiveWindow(); }, 1000);
    }
    TForm1& f() { return **w; }

    TempDataFolder folder;
    std::unique_ptr<letterloom::testing::TestWindow> w;
};

TEST_F(AccessibilityTest, EveryControlThatTakesInputIsNamed) {
    const std::vector<QAccessible::Role> inputs = {QAccessible::PushButton,   QAccessible::CheckBox,
                                                   QAccessible::EditableText, QAccessible::ComboBox,
                                                   QAccessible::List,         QAccessible::PageTab};
    int seen = 0;
    for (QWidget* top :
         std::initializer_list<QWidget*>{&f(), f().AnagramSettings, f().DictionarySettings}) {
        Walk(QAccessible::queryAccessibleInterface(top), [&](QAccessibleInterface* iface) {
            // Only roles that take input are checked; labels and plain groups may stay unnamed.
            if (std::find(inputs.begin(), inputs.end(), iface->role()) == inputs.end())
                return;
            // A drop-down list's own pop-up list goes by the list's name.
            if (iface->parent() != nullptr && iface->parent()->role() == QAccessible::ComboBox)
                return;
            ++seen;
            EXPECT_FALSE(iface->text(QAccessible::Name).trimmed().isEmpty())
                << Describe(iface) << " has no name";
        });
    }
    // More than 60 named controls shows the walk went down into the pages and dialogs, not just
    // the outer frame.
    EXPECT_GT(seen, 60) << "the walk reached the pages";

    // The results views are texts named after what they show.
    const std::vector<std::pair<letterloom::ResultsView*, QString>> views = {
        {f().stats, "Stats"},
        {f().LexigramResults, "Lexigram sub-words"},
        {f().AnagramResults, "Anagram phrases"},
        {f().Memo1, "Word Search results"},
        {f().Memo2, "Rhyming results"},
        {f().RichEdit1, "Phone results"},
        {f().RichEdit2, "Palindromes results"},
        {f().JumbleStats, "Jumble results"}};
    // Each view must also expose a text interface, so a screen reader can read its lines and not
    // only its name.
    for (const auto& [view, name] : views) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::EditableText) << name.toStdString();
        EXPECT_EQ(iface->text(QAccessible::Name), name);
        EXPECT_NE(iface->textInterface(), nullptr);
    }
    // A label names its field; the hints stay what they were and describe their control.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(f().Edit1)->text(QAccessible::Name),
              "Source phrase");
    // The description keeps all seven lines of the hint, six line breaks between them.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(f().CrosswordEdit)
                  ->text(QAccessible::Description)
                  .count('\n'),
              6);
    // The file list's hint is checked word for word, so accessible names set elsewhere must leave
    // tool tips as they were.
    EXPECT_EQ(f().FileList->toolTip(), "Double-click to open previous results");
}

TEST_F(AccessibilityTest, PlayButtonsAreNamedAfterTheirToolAndStopWhileItRuns) {
    const std::vector<std::pair<QToolButton*, QString>> buttons = {
        {f().AnagramPlay, "Find anagrams"},        {f().wordsearchplay, "Search pattern"},
        {f().rhymingplay, "Find rhymes"},          {f().phoneplay, "Find phone words"},
        {f().palindromesplay, "Find palindromes"}, {f().JumblePlay, "Solve jumble"}};
    for (const auto& [button, name] : buttons) {
        EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name), name);
        EXPECT_FALSE(button->accessibleDescription().isEmpty());
        EXPECT_TRUE(button->text().isEmpty()) << "no caption appears on screen";
    }

    QString during;
    QString other;
    // The stub tool runs inside rhymingplayClick, so the names read here are the ones shown while
    // a tool is busy.
    f().rhymingTool = [&] {
        BusyUntilStopped(f(), [&] {
            during = f().rhymingplay->accessibleName();
            other = f().phoneplay->accessibleName();
            // The stop request lets the loop in BusyUntilStopped end early instead of running to
            // its 3-second limit.
            f().phoneplayClick();  // a stop request
        });
    };
    f().rhymingplayClick();
    EXPECT_EQ(during, "Stop");
    EXPECT_EQ(other, "Find phone words") << "only the running tool's button says Stop";
    EXPECT_EQ(f().rhymingplay->accessibleName(), "Find rhymes");

    // A tool that fails still gives the name back.
    f().phoneTool = [] { throw std::runtime_error("broken"); };
    // The exception goes to the ShowToolError recorder rather than out of the click, hence one
    // entry in toolErrors.
    f().phoneplayClick();
    EXPECT_EQ(f().phoneplay->accessibleName(), "Find phone words");
    EXPECT_EQ(w->toolErrors.size(), 1u);
}

TEST_F(AccessibilityTest, LetterBoxesNameTheirPlaceAndTellTheirLetter) {
    // JumbleBox takes the word number first, then the letter number.
    EXPECT_EQ(f().JumbleBox(2, 5)->accessibleName(), "Circle letter 5 of word 2");
    EXPECT_EQ(f().JumbleBox(4, 1)->accessibleName(), "Circle letter 1 of word 4");
    f().JumbleWord(2)->setText("TNAER");
    EXPECT_TRUE(f().JumbleBox(2, 5)->accessibleDescription().contains("R"));
    EXPECT_TRUE(f().JumbleBox(2, 1)->accessibleDescription().contains("T"));
    // TNAER has five letters, so the sixth box of word 2 holds none and must not report the R.
    EXPECT_FALSE(f().JumbleBox(2, 6)->accessibleDescription().contains("R"));
    EXPECT_TRUE(f().JumbleBox(2, 1)->text().isEmpty()) << "no caption appears on screen";
}

TEST_F(AccessibilityTest, KeysChangeTheOuterPageAndFocusItsField) {
    // Focus checks need an active window, which not every platform grants.
    if (!f().isActiveWindow())
        GTEST_SKIP() << "the platform gives the window no focus";
    QTabWidget* pages = f().tabbednotebook1;
    ASSERT_EQ(pages->currentIndex(), 0);
    ASSERT_TRUE(f().Edit1->hasFocus());

    // Ctrl+PageDown and Ctrl+PageUp step through the seven outer pages and wrap at both ends, each
    // time putting the focus in that page's first field.
    QTest::keyClick(f().Edit1, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_TRUE(f().CrosswordEdit->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), 6) << "round the first page to the last";
    EXPECT_TRUE(f().FileList->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), 0);

    QWidget* const fields[] = {f().Edit1,     f().CrosswordEdit, f().RhymeSrc, f().Edit2,
                               f().ComboBox2, f().word1,         f().FileList};
    // Counting down from the last page, each Alt+digit press leaves the page the previous press
    // chose; Alt+1 to Alt+7 select pages 0 to 6.
    for (int page = 6; page >= 0; --page) {
        // From a results view too, which takes keys of its own.
        f().Memo1->setFocus();
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(Qt::Key_1 + page),
                        Qt::AltModifier);
        EXPECT_EQ(pages->currentIndex(), page);
        EXPECT_EQ(QApplication::focusWidget(), fields[page]) << "page " << page + 1;
    }

    // A page a tool shows leaves the focus where it is.
    f().RichEdit1->setFocus();
    f().Memo2->setFocus();
    QWidget* before = QApplication::focusWidget();
    // Set from code rather than by a key, the page change must not move the focus.
    pages->setCurrentIndex(2);
    EXPECT_EQ(QApplication::focusWidget(), before);

    // Ctrl+C in a view still copies its selection.
    f().tabbednotebook1->setCurrentIndex(1);
    f().Memo1->setLines(QStringList{"ALPHA", "BETA"});
    f().Memo1->selectAll();
    f().Memo1->setFocus();
    QTest::keyClick(f().Memo1, Qt::Key_C, Qt::ControlModifier);
    // Selected lines come out joined by a single newline.
    EXPECT_EQ(QApplication::clipboard()->text(), "ALPHA\nBETA");
}

TEST_F(AccessibilityTest, TabReachesEveryControlOfAPageInReadingOrder) {
    if (!f().isActiveWindow())
        GTEST_SKIP() << "the platform gives the window no focus";
    // Two letters make the letter boxes w1c1c and w1c2c of word 1 reachable by Tab.
    f().JumbleWord(1)->setText("AB");  // two letter boxes to reach
    const std::vector<std::vector<QWidget*>> order = {
        {f().AnagramPlay, f().Edit1, f().TabbedNotebook2->tabBar(), f().stats},
        {f().wordsearchplay, f().CrosswordEdit, f().Memo1},
        {f().rhymingplay, f().RhymeSrc, f().Phonemes, f().Memo2},
        {f().phoneplay, f().Edit2, f().ShowPhoneCombos, f().Include10, f().KeyPadCombo,
         f().RichEdit1},
        {f().palindromesplay, f().ComboBox2, f().RichEdit2},
        {f().JumblePlay, f().word1, f().w1c1c, f().w1c2c, f().word2, f().word3, f().word4,
         f().answerletters, f().JumbleStats},
        {f().ComboBox3, f().Button4, f().Button2, f().Button3, f().FileList}};
    for (int page = 0; page < 7; ++page) {
        f().ShowPage(page);
        const std::vector<QWidget*>& want = order[static_cast<std::size_t>(page)];
        want.front()->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), want.front()) << "page " << page + 1;
        std::vector<QWidget*> reached{want.front()};
        // Up to 40 Tab presses collect only the wanted controls in the order they are reached;
        // anything else the focus passes through is ignored, and a control reached twice in a row
        // counts once. The loop stops once as many controls are collected as wanted, and comparing
        // the lists then checks both that each was reached and in which order.
        for (int i = 0; i < 40 && reached.size() < want.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            if (std::find(want.begin(), want.end(), now) != want.end() && now != reached.back())
                reached.push_back(now);
        }
        EXPECT_EQ(reached, want) << "page " << page + 1;
    }
}

}  // namespace
