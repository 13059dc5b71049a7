#pragma once

// Helpers of the widget tests: a temporary data folder and a main window over it, set up the way
// start-up does, with ending the program and tool error boxes replaced by recorders.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/data_folder.h"
#include "main_window.h"
#include "startup.h"

namespace letterloom::testing {

class TempDataFolder {
  public:
    TempDataFolder() : dir_(QDir::tempPath() + "/letterloom-test-XXXXXX") {}

    std::filesystem::path path() const { return std::filesystem::path(dir_.path().toStdString()); }
    std::filesystem::path file(const std::string& name) const { return path() / name; }

    void write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path target = file(name);
        std::filesystem::create_directories(target.parent_path());
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // A dictionary file of one word per line.
    void addDictionary(const std::string& name, const std::vector<std::string>& words) const {
        std::string text;
        for (const std::string& w : words)
            text += w + "\r\n";
        write(name, text);
    }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

  private:
    QTemporaryDir dir_;
};

// A main window as start-up makes it: the dictionaries of the folder listed, then shown (which
// reads the settings file). Ending the program only counts, and tool failures are recorded.
struct TestWindow {
    std::unique_ptr<TForm1> window;
    int endCalls = 0;
    std::vector<QString> toolErrors;

    TForm1* operator->() const { return window.get(); }
    TForm1& operator*() const { return *window; }
};

inline std::unique_ptr<TestWindow> MakeWindow(const std::filesystem::path& dataFolder,
                                              bool show = true) {
    auto made = std::make_unique<TestWindow>();
    made->window = std::make_unique<TForm1>(dataFolder);
    TestWindow* raw = made.get();
    made->window->EndProgram = [raw] { ++raw->endCalls; };
    made->window->ShowToolError = [raw](const QString& message) {
        raw->toolErrors.push_back(message);
    };
    FillDictionaryList(*made->window, ListDictionaries(dataFolder));
    if (show) {
        made->window->show();
        QCoreApplication::processEvents();
    }
    return made;
}

// Processes events until `done` holds or `timeoutMs` has passed; true when it holds.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 3000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// A tool body that yields until the window asks it to stop (or `timeoutMs` passes); `onFirstYield`
// runs once, from inside the run, so a test can click or type while the tool is busy.
inline void BusyUntilStopped(TForm1& window, const std::function<void()>& onFirstYield = {},
                             int timeoutMs = 3000) {
    if (onFirstYield)
        onFirstYield();
    QElapsedTimer timer;
    timer.start();
    while (window.StopRequested == 0 && timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

}  // namespace letterloom::testing
