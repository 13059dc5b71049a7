#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <filesystem>
#include <functional>

class QComboBox;
class QListWidget;
class QPushButton;

namespace letterloom {

// The "Previous Results" page: lists the saved result files of one kind and opens, prints and
// deletes them. The window owns the widgets; this class fills the list and handles the buttons,
// the double-click and the Delete key.
class ResultsBrowser : public QObject {
    Q_OBJECT
  public:
    ResultsBrowser(QComboBox* kinds, QListWidget* list, QPushButton* open, QPushButton* del,
                   QPushButton* print, std::filesystem::path dataFolder, QWidget* dialogParent);

    // The folder of kind `index` of ComboBox3 ("Anagrams", "Lexigrams", "Palindromes",
    // "Phone Anagrams"); an empty path for any other index.
    static std::filesystem::path KindFolder(const std::filesystem::path& dataFolder, int index);
    // The names of the plain files of `folder` (no folders, no hidden files), sorted without
    // regard to case. A missing folder has none.
    static QStringList ListFiles(const std::filesystem::path& folder);
    static QString ConfirmText(const QString& name);

    // Lists the folder of kind `index` and keeps it as the listed folder.
    void listKind(int index);
    // Reads the listed folder again; the selected name stays selected while it exists.
    void refresh();

    const std::filesystem::path& folder() const { return folder_; }
    QString selectedName() const;  // empty when nothing is selected

    void Button4Click();          // "Open"
    void FileListDblClick();      // as "Open"; without a selection, an empty editor
    void Button3Click();          // "Print"
    void Button2Click();          // "Delete"
    void FileListKeyUp(int key);  // Delete released while the list has the focus

    // Asks the question of a delete; true for Yes. Replaceable so tests can answer it.
    std::function<bool(const QString& text)> confirm;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QString fullPath(const QString& name) const;
    void fill(const QString& keepSelected, bool keepIfUnchanged);
    void deleteSelectedAfterConfirm();
    bool askYesNo(const QString& text) const;

    QComboBox* kinds_;
    QListWidget* list_;
    // Kept from construction: the list may be half destroyed when its last events arrive.
    QPointer<QWidget> listViewport_;
    std::filesystem::path dataFolder_;
    std::filesystem::path folder_;
    QWidget* dialogParent_;
};

}  // namespace letterloom
