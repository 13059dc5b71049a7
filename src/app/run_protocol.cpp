/*
 * Implements the start/stop protocol shared by the play buttons. PlayButtonClick either flags a
 * stop for the tool already running or starts a new run. A scoped RunEnd undoes the run's window
 * state when its block is left, whether the tool returned or threw. Exceptions are caught inside
 * that block and reported only after RunEnd has put the window back to idle.
 */
#include "run_protocol.h"

#include <QPointer>
#include <exception>
#include <utility>

#include "accessible_names.h"

namespace letterloom {

namespace {

// Puts the window back to idle however the run ends: the button gets its play glyph and its
// own name back (a screen reader hears "Stop" while the run is in progress).
class RunEnd {
  public:
    RunEnd(RunFlags flags, std::unique_ptr<TagList>& tags, QAbstractButton* button,
           const QIcon& playGlyph, QString idleName)
        : flags_(flags),
          tags_(tags),
          button_(button),
          playGlyph_(playGlyph),
          idleName_(std::move(idleName)) {}
    RunEnd(const RunEnd&) = delete;
    RunEnd& operator=(const RunEnd&) = delete;
    // Runs when the block in PlayButtonClick ends, so the tag list is released and toolRunning is
    // cleared even after an exception; toolRunning is cleared last.
    ~RunEnd() {
        tags_.reset();
        if (button_ != nullptr) {
            button_->setIcon(playGlyph_);
            button_->setAccessibleName(idleName_);
        }
        flags_.toolRunning = 0;
    }

  private:
    // RunFlags holds references, so this copy still clears the shared flag.
    RunFlags flags_;
    std::unique_ptr<TagList>& tags_;
    // A QPointer becomes null if the button is destroyed during the run, which the destructor
    // tests before restoring it.
    QPointer<QAbstractButton> button_;
    // Held by reference, so the caller's icon must outlive the run.
    const QIcon& playGlyph_;
    QString idleName_;
};

}  // namespace

bool PlayButtonClick(RunFlags flags, std::unique_ptr<TagList>& tags, const QIcon& playGlyph,
                     const QIcon& stopGlyph, const PlayRequest& request,
                     const std::function<void(const QString&)>& onError) {
    if (flags.toolRunning != 0) {
        flags.stopRequested = 1;
        return false;
    }
    // The button's own name is saved before it is replaced, so RunEnd can put it back.
    QString idleName;
    if (request.button != nullptr) {
        idleName = request.button->accessibleName();
        request.button->setIcon(stopGlyph);
        request.button->setAccessibleName(StopButtonName());
    }
    flags.stopRequested = 0;
    flags.toolRunning = 1;

    QString failure;
    {
        RunEnd end(flags, tags, request.button, playGlyph, std::move(idleName));
        if (request.ownsTagList)
            tags = std::make_unique<TagList>();
        try {
            const bool go = request.prepare ? request.prepare() : true;
            if (go && request.run)
                request.run();
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
            // An exception with an empty message gets a generic text, so that failure stays
            // non-empty and is still reported.
            if (failure.isEmpty())
                failure = "The tool failed.";
        } catch (...) {
            failure = "The tool failed.";
        }
    }
    // onError is called after the block has closed, so the handler already sees the window idle.
    if (!failure.isEmpty() && onError)
        onError(failure);
    return true;
}

}  // namespace letterloom
