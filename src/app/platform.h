#pragma once

#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace letterloom {

// The few desktop services the window asks for. Each goes through a replaceable hook so that
// tests capture the request instead of starting programs or printing.
struct PlatformHooks {
    // Opens `file` in the desktop's text editor; an empty text starts the editor without a file.
    std::function<void(const QString& file)> runCommandLine;
    // Hands a web address or document to the desktop's default handler.
    std::function<void(const QString& target)> shellOpen;
    // Hands a text file to the printer and returns at once; false when nothing will be printed.
    std::function<bool(const QString& file)> printFile;
    // The print spooler that the desktop print gives files to: started without a shell, with
    // "--" and the file's path as its arguments. Found through the program search path unless
    // it is a full path.
    QString printSpooler;
};

// The hooks in use; they start out as the desktop implementations below.
PlatformHooks& Platform();
// Puts the desktop implementations back.
void ResetPlatform();

// Starts the text editor on `file` and returns at once. Nothing is reported when the editor
// cannot be started.
void RunCommandLine(const QString& file);
// Opens a web address or document with the desktop's default handler; nothing is reported.
void ShellOpen(const QString& target);
// Prints `file` on the system's default printer and returns at once; false when nothing will be
// printed.
bool PrintFile(const QString& file);

// The desktop implementations behind the hooks.
void StartTextEditor(const QString& file);
void OpenWithDesktop(const QString& target);
// Gives the file to the print spooler, which prints it on the default printer (and does nothing
// without one). Where no spooler is installed, the toolkit's printing prints it on the default
// printer a page per turn of the event loop. False when there is neither spooler nor printer,
// or the spooler cannot be started.
bool PrintOnDefaultPrinter(const QString& file);
// Starts the spooler `program` on `file` without waiting for it; false when it cannot start.
bool SpoolFile(const QString& program, const QString& file);
// Prints a text file on `printer` in one go, without returning to the event loop between pages;
// false when the file cannot be read or the printer cannot be used.
bool PrintTextFile(const QString& file, QPrinter* printer);

}  // namespace letterloom
