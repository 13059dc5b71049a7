/*
 * Starts the program. It settles the data folder before the application object exists, builds the
 * main window and installs the anagram and jumble tools. It then checks, in turn, the result
 * folders, the switch into the data folder and the dictionary list. Any failing check shows a
 * modal error box and returns exit code 1 before the window is shown; otherwise the Qt event loop
 * runs and its result is returned.
 */
#include "startup.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <algorithm>
#include <system_error>

#include "anagram_tool.h"
#include "common/data_folder.h"
#include "common/strings.h"
#include "jumble_tool.h"
#include "main_window.h"

namespace letterloom {

namespace {

void ShowStartupError(const QString& text) {
    QMessageBox box(QMessageBox::Critical, "Letterloom", text, QMessageBox::Ok);
    box.exec();
}

}  // namespace

bool FillDictionaryList(TForm1& window, const std::vector<std::string>& names) {
    std::vector<std::string> sorted = names;
    // stable_sort keeps names that compare equal under TextLess in the order they were listed.
    std::stable_sort(sorted.begin(), sorted.end(), TextLess);
    QComboBox* list = window.DictionarySettings->Dictionaries;
    list->clear();
    for (const std::string& name : sorted)
        list->addItem(QString::fromStdString(name));
    // An empty list gets -1, meaning no selection.
    list->setCurrentIndex(list->count() > 0 ? 0 : -1);
    return list->count() > 0;
}

std::filesystem::path StartupDataFolder() {
    const std::filesystem::path exeDir = ExecutableFolder();
    const bool portable = ReadPortableFlag(exeDir);
    return DecideDataFolder(exeDir, portable, UserDocumentsFolder());
}

int RunLetterloom(int argc, char** argv) {
    const std::filesystem::path dataFolder = StartupDataFolder();

    QApplication app(argc, argv);
    QApplication::setApplicationName("Letterloom");
    QApplication::setApplicationDisplayName("Letterloom");

    TForm1 window(dataFolder);
    InstallAnagramTool(window);
    InstallJumbleTool(window);
    if (!window.ResultFoldersReady()) {
        ShowStartupError(window.CreationError() + "\n\nProgram will abort.");
        return 1;
    }

    std::error_code ec;
    // The error_code overload reports failure in ec instead of throwing. On success, later
    // relative paths resolve against the data folder.
    std::filesystem::current_path(dataFolder, ec);
    if (ec) {
        ShowStartupError("Cannot use the data folder " +
                         QString::fromStdString(dataFolder.string()) + ": " +
                         QString::fromStdString(ec.message()));
        return 1;
    }

    if (!FillDictionaryList(window, ListDictionaries(dataFolder))) {
        ShowStartupError(QString::fromUtf8(kNoDictionaryMessage.data(),
                                           static_cast<qsizetype>(kNoDictionaryMessage.size())));
        return 1;
    }

    window.show();
    return QApplication::exec();
}

}  // namespace letterloom
