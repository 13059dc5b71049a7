#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>

// The anagram limits and options. Created once, shown without blocking the main window and
// hidden by "OK" or the close box; its controls are the only store of these settings.
class TAnagramSettings : public QDialog {
    Q_OBJECT
  public:
    explicit TAnagramSettings(QWidget* parent = nullptr);

    QComboBox* minsize = nullptr;
    QComboBox* maxsize = nullptr;
    QComboBox* maxwords = nullptr;
    QCheckBox* ShowAnagramProgress = nullptr;
    QCheckBox* addlexigrams = nullptr;
    QPushButton* Button1 = nullptr;

  signals:
    // Emitted whenever the dialog is hidden, by "OK", the close box, Escape or the program.
    void hidden();

  protected:
    void hideEvent(QHideEvent* event) override;
};
