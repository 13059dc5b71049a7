#pragma once

#include <QAccessibleWidget>
#include <functional>

namespace letterloom {

class ResultsView;

// What a screen reader sees of a ResultsView: a read-only multi-line text with its lines, the
// caret and the selection. Every call first checks that the view still lives; a view that is
// gone answers with nothing. The interface has no children: the text is the whole content.
class ResultsViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit ResultsViewAccessible(ResultsView* view);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

  private:
    ResultsView* view() const;  // null once the view is gone or being destroyed
    // The range [start, end) of the unit of `boundaryType` that holds `offset`.
    void unitAt(int offset, QAccessible::TextBoundaryType boundaryType, int* start, int* end) const;
};

// Makes Qt's accessibility use ResultsViewAccessible for every ResultsView; safe to call often.
void InstallResultsViewAccessibility();

// Where the views' accessibility events go: to Qt's accessibility bridge while a client listens
// there, and to a listener of the program's own while one is set (the tests, whose offscreen
// platform has no bridge).
using AccessibilityListener = std::function<void(QAccessibleEvent* event)>;
void SetAccessibilityListener(AccessibilityListener listener);
bool AccessibilityListening();
void Announce(QAccessibleEvent* event);

}  // namespace letterloom
