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
    // Prints a text file on the default printer; false when nothing was printed.
    std::function<bool(const QString& file)> printFile;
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
// Prints `file` on the system's default printer; false (and nothing printed) when there is no
// printer or the file cannot be read.
bool PrintFile(const QString& file);

// The desktop implementations behind the hooks.
void StartTextEditor(const QString& file);
void OpenWithDesktop(const QString& target);
bool PrintOnDefaultPrinter(const QString& file);
// Lays out a text file (decoded like every text file the program reads) and prints it on
// `printer`; false when the file cannot be read or the printer cannot be used.
bool PrintTextFile(const QString& file, QPrinter* printer);

}  // namespace letterloom
