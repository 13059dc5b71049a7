/*
 * Builds the anagram settings dialog and announces each hide that does not come from the window
 * system through the hidden signal. The constructor puts items only into the word-count list; the
 * two size lists start empty here. The anagram run reads all three lists by position, not by text,
 * and reads both check boxes.
 */
#include "anagram_settings.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QVBoxLayout>
#include <algorithm>

TAnagramSettings::TAnagramSettings(QWidget* parent) : QDialog(parent) {
    setObjectName("AnagramSettings");
    setWindowTitle("Anagram Settings");
    setModal(false);

    // The lists are read by current index, so the user must not be able to type a value of their
    // own.
    auto makeList = [this](const char* name) {
        auto* list = new QComboBox(this);
        list->setObjectName(name);
        list->setEditable(false);
        return list;
    };
    minsize = makeList("minsize");
    maxsize = makeList("maxsize");
    maxwords = makeList("maxwords");
    // Position 0 holds "1", so the position a run reads is one less than the word count shown: "3"
    // is position 2.
    maxwords->addItems({"1", "2", "3", "4", "5"});

    ShowAnagramProgress = new QCheckBox("Show search progress (slower)", this);
    ShowAnagramProgress->setObjectName("ShowAnagramProgress");
    addlexigrams = new QCheckBox("Save lexigram results with anagrams", this);
    addlexigrams->setObjectName("addlexigrams");
    Button1 = new QPushButton("OK", this);
    Button1->setObjectName("Button1");
    // As the default button, OK takes Enter from anywhere in the dialog, and accepting hides the
    // dialog.
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    auto* form = new QFormLayout;
    // Keeps the lists at their natural width instead of stretching them across the dialog.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow("Minimum subword size", minsize);
    form->addRow("Maximum subword size", maxsize);
    form->addRow("Max words in anagrams", maxwords);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(ShowAnagramProgress);
    layout->addWidget(addlexigrams);
    layout->addStretch();
    layout->addLayout(buttons);

    // A fixed dialog border: at least the classic 209 x 169, larger when the UI font needs it.
    const QSize hint = sizeHint();
    // The size hint is taken after the layout is set, so it counts every row. A hint of 180 x 200
    // gives 209 x 200.
    setFixedSize(std::max(hint.width(), 209), std::max(hint.height(), 169));
}

// Spontaneous hides come from the window system, for example when the parent is minimized, rather
// than from a close. Only the others emit hidden.
void TAnagramSettings::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        emit hidden();
}
