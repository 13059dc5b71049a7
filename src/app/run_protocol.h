#pragma once

#include <QAbstractButton>
#include <QIcon>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "wordlist/word_list.h"

namespace letterloom {

// The run flags shared by every tool of the window. There is one pair for the whole program: a
// click on any play button while any tool runs only asks the running tool to stop.
struct RunFlags {
    std::uint8_t& toolRunning;
    std::uint8_t& stopRequested;
};

// What one play button starts.
struct PlayRequest {
    QAbstractButton* button = nullptr;  // shows the stop glyph while its run is in progress
    bool ownsTagList = true;            // a fresh, empty tag list lives for the run
    std::function<bool()> prepare;      // the button's preparation; false: do not run the tool
    std::function<void()> run;          // the tool call; returns when finished or stopped
};

// The start/stop protocol of a play button (and of Enter in a tool's field):
//  - while a tool runs, only sets the stop request and returns false;
//  - otherwise shows the stop glyph, clears the stop request, marks a tool as running, gives the
//    run its own empty tag list, prepares, runs the tool (unless the preparation says not to), then
//    releases the tag list, shows the play glyph again and marks the window idle. Returns true.
// An exception escaping the tool ends the run the same way and is handed to `onError`, so that a
// failing tool never leaves the window stuck in the running state.
bool PlayButtonClick(RunFlags flags, std::unique_ptr<TagList>& tags, const QIcon& playGlyph,
                     const QIcon& stopGlyph, const PlayRequest& request,
                     const std::function<void(const QString&)>& onError);

}  // namespace letterloom
