// The results view as a screen reader reads it: its text, lines, words, caret and selection
// through Qt's accessibility interfaces, and the change events it sends.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "results_view.h"
#include "results_view_accessible.h"

namespace letterloom {
namespace {

// Three passes give work posted during an earlier pass a chance to run as well.
void Settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Returns null when Qt has no interface for the view or the interface offers no text interface.
QAccessibleTextInterface* TextOf(ResultsView& view) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&view);
    return iface != nullptr ? iface->textInterface() : nullptr;
}

// What an accessibility client was told, recorded while a test runs.
struct Told {
    QAccessible::Event type;
    QObject* object;
    // Stays -1 for event types that carry no offset.
    int position = -1;
    QString inserted;
    QString removed;
};

// A global, because the listener is a plain function with no room for context. It is null when
// nobody records.
std::vector<Told>* g_told = nullptr;

// Casts by event type to copy the offset and texts that type carries; other types keep only their
// type and object.
void Record(QAccessibleEvent* event) {
    if (g_told == nullptr)
        return;
    Told t{event->type(), event->object(), -1, QString(), QString()};
    if (event->type() == QAccessible::TextInserted) {
        auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
        t.position = e->changePosition();
        t.inserted = e->textInserted();
    } else if (event->type() == QAccessible::TextUpdated) {
        auto* e = static_cast<QAccessibleTextUpdateEvent*>(event);
        t.position = e->changePosition();
        t.inserted = e->textInserted();
        t.removed = e->textRemoved();
    } else if (event->type() == QAccessible::TextCaretMoved) {
        t.position = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
    }
    g_told->push_back(t);
}

// Turns accessibility on, as a screen reader does, and records the events meant for `view`.
class Listening {
  public:
    // Points the recorder at this object's list before installing the listener; the destructor
    // undoes both in reverse order.
    Listening() {
        g_told = &events_;
        SetAccessibilityListener(Record);
    }
    ~Listening() {
        SetAccessibilityListener(nullptr);
        g_told = nullptr;
    }
    // Filters by sender and type, keeping the order in which the events came.
    std::vector<Told> of(const QObject* object, QAccessible::Event type) const {
        std::vector<Told> out;
        for (const Told& t : events_) {
            if (t.object == object && t.type == type)
                out.push_back(t);
        }
        return out;
    }
    void clear() { events_.clear(); }

  private:
    std::vector<Told> events_;
};

TEST(ResultsViewAccessible, ReadsTheTextItsLinesAndWords) {
    ResultsView view;
    view.setObjectName("AnagramResults");
    view.setAccessibleName("Anagram phrases");
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 units
    // The text is SILENT, TIN LES, an empty line, CAFÉ with the emoji, and the line with leading
    // blanks. The empty line sits at offset 15 and CAFÉ starts at 16.
    view.setLines(QStringList{"SILENT", "TIN LES", QString(),
                              QString::fromUtf8("CAF\u00c9 ") + emoji, "  LEADING BLANKS"});
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::EditableText);
    EXPECT_EQ(iface->text(QAccessible::Name), "Anagram phrases");
    EXPECT_EQ(iface->childCount(), 0);
    // Read-only and multi-line, although the role is editable text.
    EXPECT_TRUE(iface->state().readOnly);
    EXPECT_TRUE(iface->state().multiLine);
    QAccessibleTextInterface* text = iface->textInterface();
    ASSERT_NE(text, nullptr);

    const QString whole = view.toPlainText();
    const int size = static_cast<int>(whole.size());
    EXPECT_EQ(text->characterCount(), size);
    // An end of -1 asks for the whole text.
    EXPECT_EQ(text->text(0, -1), whole);
    // Every pair a ≤ b up to two past the end is compared with QString::mid, so ends past the text
    // are cut off the way mid cuts them.
    for (int a = 0; a <= size; ++a) {
        for (int b = a; b <= size + 2; ++b)
            ASSERT_EQ(text->text(a, b), whole.mid(a, b - a)) << a << ".." << b;
    }

    int start = -1;
    int end = -1;
    // A line comes with its line end; the offset of a line end belongs to that line.
    EXPECT_EQ(text->textAtOffset(9, QAccessible::LineBoundary, &start, &end), "TIN LES\n");
    EXPECT_EQ(start, 7);
    EXPECT_EQ(end, 15);
    EXPECT_EQ(text->textAtOffset(14, QAccessible::LineBoundary, &start, &end), "TIN LES\n");
    // Offset 15 is the empty line, which consists only of its line end.
    EXPECT_EQ(text->textAtOffset(15, QAccessible::LineBoundary, &start, &end), "\n");
    // At the very end the last line is returned, without a line end.
    EXPECT_EQ(text->textAtOffset(size, QAccessible::LineBoundary, &start, &end),
              "  LEADING BLANKS");
    EXPECT_EQ(text->textBeforeOffset(9, QAccessible::LineBoundary, &start, &end), "SILENT\n");
    EXPECT_EQ(text->textAfterOffset(9, QAccessible::LineBoundary, &start, &end), "\n");
    // Asking for the line before the first one gives empty text.
    EXPECT_EQ(text->textBeforeOffset(2, QAccessible::LineBoundary, &start, &end), QString());
    EXPECT_EQ(text->textAfterOffset(size - 1, QAccessible::LineBoundary, &start, &end), QString());
    // With nothing after, start is set to the length of the text.
    EXPECT_EQ(start, whole.size());

    // Words: a word with the blanks after it.
    EXPECT_EQ(text->textAtOffset(8, QAccessible::WordBoundary, &start, &end), "TIN ");
    EXPECT_EQ(text->textAfterOffset(8, QAccessible::WordBoundary, &start, &end), "LES\n");
    EXPECT_EQ(text->textAtOffset(size - 3, QAccessible::WordBoundary, &start, &end), "BLANKS");
    const int blanks = static_cast<int>(whole.lastIndexOf("  LEADING"));
    // Blanks at the start of a line form a word of their own.
    EXPECT_EQ(text->textAtOffset(blanks, QAccessible::WordBoundary, &start, &end), "  ");

    // Characters: a pair of surrogates is one character.
    const int pair = static_cast<int>(whole.indexOf(emoji));
    EXPECT_EQ(text->textAtOffset(pair, QAccessible::CharBoundary, &start, &end), emoji);
    EXPECT_EQ(end - start, 2);
    // NoBoundary returns the whole text whatever the offset.
    EXPECT_EQ(text->textAtOffset(0, QAccessible::NoBoundary, &start, &end), whole);

    // An empty view still has a text interface, which answers zero and empty text.
    ResultsView empty;
    QAccessibleTextInterface* none = TextOf(empty);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->characterCount(), 0);
    EXPECT_EQ(none->text(0, -1), QString());
    EXPECT_EQ(none->textAtOffset(0, QAccessible::LineBoundary, &start, &end), QString());
    // A client may move the caret or select in an empty view.
    none->setCursorPosition(3);
    none->setSelection(0, 0, 5);
    none->scrollToSubstring(0, 2);
    // The caret stays at 0, no selection appears, and no character has a box.
    EXPECT_EQ(none->cursorPosition(), 0);
    EXPECT_EQ(none->selectionCount(), 0);
    EXPECT_TRUE(none->characterRect(0).isEmpty());
}

TEST(ResultsViewAccessible, OffsetsHoldAcrossManyLinesAppendsAndBrokenText) {
    ResultsView view;
    LineList lines;
    // Every seventh line holds multi-byte UTF-8 characters, so UTF-8 and UTF-16 lengths drift
    // apart along the text.
    for (int i = 0; i < 10000; ++i)
        lines.push_back(i % 7 == 0 ? "\xC3\x89T\xC3\x89 " + std::to_string(i) : std::to_string(i));
    view.setLines(std::move(lines));
    QAccessibleTextInterface* text = TextOf(view);
    ASSERT_NE(text, nullptr);
    QString whole = view.toPlainText();
    ASSERT_EQ(text->characterCount(), whole.size());
    // Around the ends of the index blocks and the last line.
    for (const qsizetype line : {0, 255, 256, 257, 4095, 4096, 4097, 8191, 8192, 9998, 9999}) {
        // offsetOf and positionAt map a line and column to a text offset and back; column 1 checks
        // the round trip inside a line.
        const qint64 at = view.offsetOf(line, 1);
        EXPECT_EQ(view.positionAt(at), std::make_pair(line, qsizetype{1}));
        int start = -1;
        int end = -1;
        const QString shown =
            text->textAtOffset(static_cast<int>(at), QAccessible::LineBoundary, &start, &end);
        // Every line but the last comes with its line end.
        EXPECT_EQ(shown, view.line(line) + (line < 9999 ? "\n" : "")) << line;
        EXPECT_EQ(whole.mid(start, end - start), shown);
    }
    EXPECT_EQ(text->text(20000, 20100), whole.mid(20000, 100));

    // Appends after the length was asked for keep it right; so do lines that are no UTF-8.
    view.appendLine(std::string_view("NEW LINE"));
    // Bytes that are not valid UTF-8 still give a text whose length matches characterCount.
    view.appendLine(std::string_view("BAD \xFF\x80 BYTES \xE2\x82"));
    view.appendLine(std::string_view("LAST"));
    whole = view.toPlainText();
    EXPECT_EQ(text->characterCount(), text->text(0, -1).size());
    EXPECT_TRUE(text->text(0, -1).endsWith("\nLAST"));
    // The text before the broken line is unchanged.
    EXPECT_TRUE(text->text(0, -1).startsWith(whole.left(whole.indexOf("BAD"))));
    int start = -1;
    int end = -1;
    EXPECT_EQ(
        text->textAtOffset(text->characterCount() - 1, QAccessible::LineBoundary, &start, &end),
        "LAST");

    // Blocks of lines, as the palindrome search appends them, keep the length right as well.
    LineList block;
    block.push_back("BLOCK ONE");
    block.push_back("\xC3\x89T\xC3\x89");
    view.appendLines(block);
    EXPECT_EQ(text->characterCount(), text->text(0, -1).size());
    EXPECT_TRUE(
        text->text(0, -1).endsWith(QString::fromUtf8("\nLAST\nBLOCK ONE\n\xC3\x89T\xC3\x89")));
    EXPECT_EQ(
        text->textAtOffset(text->characterCount() - 1, QAccessible::LineBoundary, &start, &end),
        QString::fromUtf8("\xC3\x89T\xC3\x89"));
}

TEST(ResultsViewAccessible, CaretAndSelectionFollowTheClientAndTheView) {
    ResultsView view;
    view.resize(200, 120);
    view.show();
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines.append(QString("LINE %1").arg(i));
    view.setLines(lines);
    Settle();
    QAccessibleTextInterface* text = TextOf(view);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->selectionCount(), 0);

    text->setSelection(0, 5, 13);  // "0\nLINE 1"
    EXPECT_TRUE(view.hasSelection());
    EXPECT_EQ(view.selectedText(), "0\nLINE 1");
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 5);
    EXPECT_EQ(end, 13);
    // Setting a selection puts the caret at its end.
    EXPECT_EQ(text->cursorPosition(), 13);

    // Moving the caret to a far line clears the selection and brings that line into view.
    const int far = static_cast<int>(view.offsetOf(250, 2));
    text->setCursorPosition(far);
    EXPECT_EQ(text->selectionCount(), 0);
    EXPECT_EQ(text->cursorPosition(), far);
    EXPECT_LE(view.firstVisibleLine(), 250);
    EXPECT_GT(view.firstVisibleLine(), 200);
    const QRect box = text->characterRect(far);
    EXPECT_FALSE(box.isEmpty());
    // characterRect and offsetAtPoint agree: the box's centre maps back to the same offset.
    EXPECT_EQ(text->offsetAtPoint(box.center()), far);
    EXPECT_TRUE(text->characterRect(0).isEmpty()) << "line 0 is scrolled away";

    view.selectAll();
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, text->characterCount());
    // Removing the selection through the client clears it in the view.
    text->removeSelection(0);
    EXPECT_FALSE(view.hasSelection());
    text->scrollToSubstring(0, 4);
    EXPECT_EQ(view.firstVisibleLine(), 0);
}

TEST(ResultsViewAccessible, TellsAListeningClientOfNewAndReplacedLinesOnly) {
    ResultsView view;
    view.resize(200, 120);
    view.show();
    Settle();
    {
        // Nobody listens: nothing is even worked out.
        view.appendLine(std::string_view("QUIET"));
        Settle();
        // Without a listener the listening check stays false.
        EXPECT_FALSE(AccessibilityListening());
    }

    Listening client;
    // Lines added in one pass of the event loop make one insertion.
    view.appendLine(std::string_view("ONE"));
    view.appendLine(std::string_view("TWO"));
    Settle();
    auto inserted = client.of(&view, QAccessible::TextInserted);
    ASSERT_EQ(inserted.size(), 1u);
    // The text so far is QUIET, 5 characters long, so the insertion starts at 5 with a line end in
    // front.
    EXPECT_EQ(inserted[0].position, 5);
    EXPECT_EQ(inserted[0].inserted, "\nONE\nTWO");

    client.clear();
    // A replacement followed by an append in the same pass comes out as one update covering the
    // old and the new text.
    view.setLines(QStringList{"NEW", "LIST"});
    view.appendLine(std::string_view("MORE"));
    Settle();
    auto updated = client.of(&view, QAccessible::TextUpdated);
    ASSERT_EQ(updated.size(), 1u);
    EXPECT_EQ(updated[0].position, 0);
    // Compared by size: the removed text has the same length as the text that was there.
    EXPECT_EQ(updated[0].removed.size(), QString("QUIET\nONE\nTWO").size());
    EXPECT_EQ(updated[0].inserted, "NEW\nLIST\nMORE");
    EXPECT_TRUE(client.of(&view, QAccessible::TextInserted).empty());

    // A whole large list is announced without its text.
    client.clear();
    LineList big;
    for (int i = 0; i < 20000; ++i)
        big.push_back("PHRASE NUMBER " + std::to_string(i));
    view.setLines(std::move(big));
    Settle();
    EXPECT_TRUE(client.of(&view, QAccessible::TextUpdated).empty());
    EXPECT_TRUE(client.of(&view, QAccessible::TextInserted).empty());
    // Only one general change is sent for the whole list.
    EXPECT_EQ(client.of(&view, QAccessible::VisibleDataChanged).size(), 1u);

    // Selecting tells where the caret went.
    client.clear();
    view.setSelection(0, 0, 1, 3);
    EXPECT_EQ(client.of(&view, QAccessible::TextSelectionChanged).size(), 1u);
    auto caret = client.of(&view, QAccessible::TextCaretMoved);
    ASSERT_EQ(caret.size(), 1u);
    EXPECT_EQ(caret[0].position, view.offsetOf(1, 3));
}

TEST(ResultsViewAccessible, NamesNoViewThatIsGoneOrBeingTornDown) {
    Listening client;
    auto view = std::make_unique<ResultsView>();
    view->show();
    Settle();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view.get());
    ASSERT_NE(iface, nullptr);
    // The interface is cached under an id, and while the view lives the id finds the same
    // interface.
    const QAccessible::Id id = QAccessible::uniqueId(iface);
    EXPECT_EQ(QAccessible::accessibleInterface(id), iface);

    // Lines still waiting to be announced when the view goes are never announced.
    view->appendLine(std::string_view("PENDING"));
    const QObject* gone = view.get();
    client.clear();
    view.reset();
    // Settling after the reset gives any queued announcement its chance to run.
    Settle();
    EXPECT_TRUE(client.of(gone, QAccessible::TextInserted).empty());
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr) << "the cached interface went too";

    // A new view at the same address gets an interface of its own.
    auto again = std::make_unique<ResultsView>();
    QAccessibleInterface* fresh = QAccessible::queryAccessibleInterface(again.get());
    ASSERT_NE(fresh, nullptr);
    // The fresh interface answers like the first: editable-text role and a text interface.
    EXPECT_EQ(fresh->role(), QAccessible::EditableText);
    EXPECT_NE(fresh->textInterface(), nullptr);
}

}  // namespace
}  // namespace letterloom
