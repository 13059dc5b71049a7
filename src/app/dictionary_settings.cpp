/*
 * Builds the dictionary settings dialog. It has a labelled, non-editable dictionary list,
 * View/Edit and Check side by side, the reverse-dictionary button below them, and a centred OK.
 * Only OK is connected here; it accepts and so hides the dialog.
 */
#include "dictionary_settings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

TDictionarySettings::TDictionarySettings(QWidget* parent) : QDialog(parent) {
    setObjectName("DictionarySettings");
    setWindowTitle("Dictionary Settings");
    setModal(false);

    auto* label = new QLabel("Dictionary file", this);
    Dictionaries = new QComboBox(this);
    Dictionaries->setObjectName("Dictionaries");
    Dictionaries->setEditable(false);
    // Pairs the label with the list, so the label moves focus to it and serves as its name for
    // assistive tools.
    label->setBuddy(Dictionaries);

    auto makeButton = [this](const char* name, const char* caption) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        // With autoDefault off, a focused command button does not take Enter, so Enter still
        // presses OK rather than starting a command.
        button->setAutoDefault(false);
        return button;
    };
    Button6 = makeButton("Button6", "View/Edit");
    Button7 = makeButton("Button7", "Check");
    Button1 = makeButton("Button1", "Generate Reverse Dictionary");
    Button2 = makeButton("Button2", "OK");
    Button2->setDefault(true);
    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);

    auto* commands = new QHBoxLayout;
    commands->addWidget(Button6);
    commands->addWidget(Button7);

    auto* ok = new QHBoxLayout;
    ok->addStretch();
    ok->addWidget(Button2);
    ok->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(Dictionaries);
    layout->addLayout(commands);
    layout->addWidget(Button1);
    layout->addStretch();
    layout->addLayout(ok);

    const QSize hint = sizeHint();
    // Same rule as the anagram dialog: the size hint, but never smaller than 172 x 161.
    setFixedSize(std::max(hint.width(), 172), std::max(hint.height(), 161));
}
