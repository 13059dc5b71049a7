/*
 * Lists the saved result files of one kind and opens, prints or deletes the selected one. The
 * index of the kinds box picks a folder under the data folder's "Output" through KindFolder.
 * listKind rebuilds the list for that folder, while refresh re-reads it and keeps the selection.
 * The buttons, Delete key releases on the list and left double clicks on its viewport all lead to
 * the handlers. Opening and printing go through the platform hooks, and deleting first asks
 * through the confirm hook or a Yes/No box.
 */
#include "results_browser.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <string_view>

#include "common/strings.h"
#include "platform.h"

namespace letterloom {

namespace {

// The folders under "Output", in the order of the kinds of ComboBox3.
constexpr std::array<std::string_view, 4> kKindFolders = {"Anagrams", "Lexigrams", "Palindromes",
                                                          "PhoneAnagrams"};

QString FromPath(const std::filesystem::path& p) {
    return QString::fromStdU16String(p.u16string());
}

}  // namespace

// Parented to the list, so the browser is destroyed together with it.
ResultsBrowser::ResultsBrowser(QComboBox* kinds, QListWidget* list, QPushButton* open,
                               QPushButton* del, QPushButton* print,
                               std::filesystem::path dataFolder, QWidget* dialogParent)
    : QObject(list),
      kinds_(kinds),
      list_(list),
      dataFolder_(std::move(dataFolder)),
      dialogParent_(dialogParent) {
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSortingEnabled(false);
    connect(kinds_, &QComboBox::currentIndexChanged, this, [this](int index) { listKind(index); });
    connect(open, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(del, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(print, &QPushButton::clicked, this, [this] { Button3Click(); });
    list_->installEventFilter(this);
    // Mouse events reach the list's viewport, not the list itself, so double clicks are caught
    // there while keys are caught on the list.
    listViewport_ = list_->viewport();
    listViewport_->installEventFilter(this);
}

std::filesystem::path ResultsBrowser::KindFolder(const std::filesystem::path& dataFolder,
                                                 int index) {
    // Covers -1, which the kinds box reports when nothing is chosen; the empty path then lists no
    // files.
    if (index < 0 || index >= static_cast<int>(kKindFolders.size()))
        return {};
    return dataFolder / "Output" / kKindFolders[static_cast<std::size_t>(index)];
}

QStringList ResultsBrowser::ListFiles(const std::filesystem::path& folder) {
    if (folder.empty())
        return {};
    // Files only: no folders, and hidden and system entries (broken links) stay out.
    const QDir dir(FromPath(folder));
    QStringList names = dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const QByteArray ua = a.toUtf8();
        const QByteArray ub = b.toUtf8();
        const int c =
            CompareText(std::string_view(ua.constData(), static_cast<std::size_t>(ua.size())),
                        std::string_view(ub.constData(), static_cast<std::size_t>(ub.size())));
        // Names that CompareText rates equal fall back to QString ordering, so the order is total
        // and the same on every read.
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

QString ResultsBrowser::ConfirmText(const QString& name) {
    return QStringLiteral("Are you sure you want to delete ") + name + QStringLiteral(" ?");
}

void ResultsBrowser::listKind(int index) {
    folder_ = KindFolder(dataFolder_, index);
    fill(QString(), false);
}

void ResultsBrowser::refresh() {
    fill(selectedName(), true);
}

void ResultsBrowser::fill(const QString& keepSelected, bool keepIfUnchanged) {
    const QStringList names = ListFiles(folder_);
    // Compares name by name; a difference at any row, or a different count, rebuilds the list.
    if (keepIfUnchanged && names.size() == list_->count()) {
        // Page changes and resizes re-read often; an unchanged folder keeps its scroll position.
        bool same = true;
        for (int i = 0; i < list_->count() && same; ++i)
            same = list_->item(i)->text() == names[i];
        if (same)
            return;
    }
    list_->clear();
    list_->addItems(names);
    // Reselects by name, so a row that moved is still found; a missing name leaves nothing
    // selected.
    if (!keepSelected.isEmpty()) {
        const auto row = names.indexOf(keepSelected);
        if (row >= 0)
            list_->setCurrentRow(static_cast<int>(row));
    }
}

QString ResultsBrowser::selectedName() const {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? QString() : selected.front()->text();
}

QString ResultsBrowser::fullPath(const QString& name) const {
    // Joins in UTF-16 so that non-Latin names survive, then converts to native separators for the
    // launched program.
    return QDir::toNativeSeparators(FromPath(folder_ / name.toStdU16String()));
}

void ResultsBrowser::Button4Click() {
    const QString name = selectedName();
    if (!name.isEmpty())
        RunCommandLine(fullPath(name));
}

void ResultsBrowser::FileListDblClick() {
    const QString name = selectedName();
    // Unlike the Open button, a double click with nothing selected still starts the editor,
    // without a file.
    RunCommandLine(name.isEmpty() ? QString() : fullPath(name));
}

void ResultsBrowser::Button3Click() {
    const QString name = selectedName();
    // The print result is not reported to the user.
    if (!name.isEmpty())
        PrintFile(fullPath(name));
}

void ResultsBrowser::Button2Click() {
    deleteSelectedAfterConfirm();
}

void ResultsBrowser::FileListKeyUp(int key) {
    if (key == Qt::Key_Delete)
        deleteSelectedAfterConfirm();
}

bool ResultsBrowser::askYesNo(const QString& text) const {
    if (confirm)
        return confirm(text);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text,
                    QMessageBox::Yes | QMessageBox::No, dialogParent_);
    // No is the default, so pressing Enter does not delete.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void ResultsBrowser::deleteSelectedAfterConfirm() {
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    if (!askYesNo(ConfirmText(name)))
        return;
    // The row is kept so that the next file takes its place. For example, with rows 0 to 2,
    // deleting row 1 selects the former row 2, while deleting row 2 leaves 2 rows and no
    // selection.
    const int position = list_->currentRow();
    // A failed delete is not reported: the file simply stays in the list.
    QFile::remove(fullPath(name));
    fill(QString(), false);
    if (position >= 0 && position < list_->count())
        list_->setCurrentRow(position);
}

bool ResultsBrowser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeat releases are ignored, so holding Delete asks only once.
        if (!key->isAutoRepeat())
            FileListKeyUp(key->key());
    } else if (watched == listViewport_ && event->type() == QEvent::MouseButtonDblClick) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            FileListDblClick();
    }
    // Always passes the event on, so the list still handles its keys and clicks itself.
    return QObject::eventFilter(watched, event);
}

}  // namespace letterloom
