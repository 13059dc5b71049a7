/*
 * Shows the help guide from compiled-in resources in its own top-level window, with Contents, Back
 * and Forward buttons. The browser does not follow links itself. The anchor handler loads qrc
 * links inside the window and passes any other link to the desktop. Back and Forward follow the
 * browser's history through its availability signals. showHelp goes back to the contents page and
 * brings the window to the front maximized.
 */
#include "help_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "platform.h"

// Qt::Window makes this a separate top-level window even though it has a parent.
HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    // Registers the compiled-in "help" resources, which is needed when they are linked from a
    // static library, before any qrc URL is loaded.
    Q_INIT_RESOURCE(help);
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Letterloom help"));
    resize(760, 600);

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    // With link opening off, the browser only reports clicks, so the handler below decides where
    // every link goes.
    browser_->setOpenLinks(false);
    // Pages of the guide open here; links that leave it go to the desktop's browser.
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        // A relative link resolves against the current page: "page2.html" on qrc:/help/index.html
        // becomes qrc:/help/page2.html.
        const QUrl url = browser_->source().resolved(link);
        if (url.scheme() == QLatin1String("qrc")) {
            browser_->setSource(url);
        } else {
            letterloom::ShellOpen(url.toString());
        }
    });

    auto* contents = new QPushButton(tr("Contents"), this);
    auto* back = new QPushButton(tr("Back"), this);
    auto* forward = new QPushButton(tr("Forward"), this);
    for (QPushButton* b : {contents, back, forward})
        b->setAutoDefault(false);
    // Both start disabled because there is no history yet; the browser's availability signals turn
    // them on.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(contents, &QPushButton::clicked, this, [this] { browser_->setSource(ContentsUrl()); });
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);

    auto* bar = new QHBoxLayout;
    bar->addWidget(contents);
    bar->addWidget(back);
    bar->addWidget(forward);
    bar->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(browser_, 1);
    browser_->setSource(ContentsUrl());
}

QUrl HelpWindow::ContentsUrl() {
    return QUrl(QStringLiteral("qrc:/help/index.html"));
}

void HelpWindow::showHelp() {
    // Every call goes back to the contents page, even if the reader had moved elsewhere.
    browser_->setSource(ContentsUrl());
    showMaximized();
    raise();
    activateWindow();
}
