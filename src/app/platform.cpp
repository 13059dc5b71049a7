/*
 * Keeps one process-wide PlatformHooks value for starting the text editor, opening documents or
 * addresses, and printing. It starts out as the desktop implementations, and tests may replace it.
 * The wrappers call a hook only when it is set; otherwise they do nothing or return false.
 * StartTextEditor chooses its launcher per operating system. PrintOnDefaultPrinter prefers the
 * spooler named in the hooks, found through the search path, and otherwise falls back to toolkit
 * printing on the default printer.
 */
#include "platform.h"

#include <QDesktopServices>
#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <memory>

#include "text_print.h"

namespace letterloom {

namespace {

PlatformHooks DesktopHooks() {
    // "lp" is the spooler name the desktop setup searches for; an empty name would skip spooling
    // and go straight to toolkit printing.
    return PlatformHooks{&StartTextEditor, &OpenWithDesktop, &PrintOnDefaultPrinter,
                         QStringLiteral("lp")};
}

}  // namespace

PlatformHooks& Platform() {
    static PlatformHooks hooks = DesktopHooks();
    return hooks;
}

void ResetPlatform() {
    // Overwrites every hook at once, including printSpooler, undoing any replacement a test made.
    Platform() = DesktopHooks();
}

void RunCommandLine(const QString& file) {
    if (Platform().runCommandLine)
        Platform().runCommandLine(file);
}

void ShellOpen(const QString& target) {
    if (Platform().shellOpen)
        Platform().shellOpen(target);
}

bool PrintFile(const QString& file) {
    // With no print hook, nothing is printed and false is reported.
    return Platform().printFile ? Platform().printFile(file) : false;
}

void StartTextEditor(const QString& file) {
    QStringList args;
    // With an empty name, args stays empty, and each branch below then starts the editor without a
    // file.
    if (!file.isEmpty())
        args << QDir::toNativeSeparators(file);
#if defined(Q_OS_WIN)
    QProcess::startDetached(QStringLiteral("notepad.exe"), args);
#elif defined(Q_OS_MACOS)
    if (args.isEmpty()) {
        QProcess::startDetached(QStringLiteral("open"),
                                {QStringLiteral("-a"), QStringLiteral("TextEdit")});
    } else {
        // "-t" makes open use the default text editor rather than the file's own handler.
        QProcess::startDetached(QStringLiteral("open"), QStringList{QStringLiteral("-t")} + args);
    }
#else
    // The desktop's handler of plain text is the text editor; start it by its desktop entry so
    // that it also opens without a file, and fall back to the generic opener. The file name is
    // passed as an argument of the script, never as part of it.
    static const QString script = QStringLiteral(
        "d=$(xdg-mime query default text/plain 2>/dev/null); "
        "if [ -n \"$d\" ] && command -v gtk-launch >/dev/null 2>&1; then "
        "exec gtk-launch \"${d%.desktop}\" \"$@\"; fi; "
        "[ $# -gt 0 ] && exec xdg-open \"$1\"");
    // The "sh" argument becomes $0, so the file name lands in $1 and "$@". For a file /tmp/x the
    // shell sees $1 = /tmp/x, and no quoting of the name is needed.
    QProcess::startDetached(QStringLiteral("/bin/sh"),
                            QStringList{QStringLiteral("-c"), script, QStringLiteral("sh")} + args);
#endif
}

void OpenWithDesktop(const QString& target) {
    // fromUserInput turns a local path into a file URL and other text into a web address; an
    // invalid result is dropped without a message.
    const QUrl url = QUrl::fromUserInput(target);
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

bool PrintTextFile(const QString& file, QPrinter* printer) {
    TextPrintJob job(file, printer);
    if (!job.begin())
        return false;
    // printPage is called until it returns false, so every page is printed before this returns.
    while (job.printPage()) {
    }
    return true;
}

bool SpoolFile(const QString& program, const QString& file) {
    QProcess spooler;
    spooler.setProgram(program);
    // "--" ends the spooler's options, so a file name that starts with "-" is still read as a
    // file.
    spooler.setArguments({QStringLiteral("--"), file});
    // Its complaints (no printer, say) have nowhere to go: printing reports nothing.
    spooler.setStandardInputFile(QProcess::nullDevice());
    spooler.setStandardOutputFile(QProcess::nullDevice());
    spooler.setStandardErrorFile(QProcess::nullDevice());
    // Detached start: the QProcess object may be destroyed at once, and false means only that the
    // program could not be started.
    return spooler.startDetached();
}

bool PrintOnDefaultPrinter(const QString& file) {
    // findExecutable returns an empty string when the program is not found, which selects the
    // printer path below. A full path is checked as it stands.
    const QString spooler = Platform().printSpooler.isEmpty()
                                ? QString()
                                : QStandardPaths::findExecutable(Platform().printSpooler);
    if (!spooler.isEmpty())
        return SpoolFile(spooler, file);
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // No default printer and no spooler: nothing will be printed.
    if (info.isNull())
        return false;
    // Ownership of the printer passes to StartTextPrint, which prints over later turns of the
    // event loop.
    return StartTextPrint(file, std::make_unique<QPrinter>(info, QPrinter::HighResolution));
}

}  // namespace letterloom
