#pragma once

#include <QComboBox>
#include <QDialog>
#include <QPushButton>

// The choice of dictionary and the dictionary maintenance commands. Created once and shown
// without blocking the main window. The commands of Button6, Button7 and Button1 are connected by
// the tools that implement them.
class TDictionarySettings : public QDialog {
    Q_OBJECT
  public:
    explicit TDictionarySettings(QWidget* parent = nullptr);

    QComboBox* Dictionaries = nullptr;
    QPushButton* Button6 = nullptr;  // "View/Edit"
    QPushButton* Button7 = nullptr;  // "Check"
    QPushButton* Button1 = nullptr;  // "Generate Reverse Dictionary"
    QPushButton* Button2 = nullptr;  // "OK"
};
