#include "run_protocol.h"

#include <exception>

namespace letterloom {

namespace {

// Puts the window back to idle however the run ends.
class RunEnd {
  public:
    RunEnd(RunFlags flags, std::unique_ptr<TagList>& tags, QAbstractButton* button,
           const QIcon& playGlyph)
        : flags_(flags), tags_(tags), button_(button), playGlyph_(playGlyph) {}
    RunEnd(const RunEnd&) = delete;
    RunEnd& operator=(const RunEnd&) = delete;
    ~RunEnd() {
        tags_.reset();
        if (button_ != nullptr)
            button_->setIcon(playGlyph_);
        flags_.toolRunning = 0;
    }

  private:
    RunFlags flags_;
    std::unique_ptr<TagList>& tags_;
    QAbstractButton* button_;
    const QIcon& playGlyph_;
};

}  // namespace

bool PlayButtonClick(RunFlags flags, std::unique_ptr<TagList>& tags, const QIcon& playGlyph,
                     const QIcon& stopGlyph, const PlayRequest& request,
                     const std::function<void(const QString&)>& onError) {
    if (flags.toolRunning != 0) {
        flags.stopRequested = 1;
        return false;
    }
    if (request.button != nullptr)
        request.button->setIcon(stopGlyph);
    flags.stopRequested = 0;
    flags.toolRunning = 1;

    QString failure;
    {
        RunEnd end(flags, tags, request.button, playGlyph);
        if (request.ownsTagList)
            tags = std::make_unique<TagList>();
        try {
            const bool go = request.prepare ? request.prepare() : true;
            if (go && request.run)
                request.run();
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
            if (failure.isEmpty())
                failure = "The tool failed.";
        } catch (...) {
            failure = "The tool failed.";
        }
    }
    if (!failure.isEmpty() && onError)
        onError(failure);
    return true;
}

}  // namespace letterloom
