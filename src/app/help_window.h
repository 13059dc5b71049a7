#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;

// The program's help: a window titled "Letterloom help" that shows the bundled user guide,
// with links between its pages and Back, Forward and Contents buttons.
class HelpWindow : public QWidget {
    Q_OBJECT
  public:
    explicit HelpWindow(QWidget* parent = nullptr);

    static QUrl ContentsUrl();
    // Shows the contents page, maximized and in front.
    void showHelp();
    QTextBrowser* browser() const { return browser_; }

  private:
    QTextBrowser* browser_;
};
