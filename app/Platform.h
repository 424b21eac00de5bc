// What differs from one system to another, behind one interface: each
// system has a file of its own (Platform_win.cpp, Platform_unix.cpp,
// Platform_mac.cpp, and Platform_posix.cpp for what the last two share).
#pragma once

#include <QString>

class QCoreApplication;
class QWidget;

// Shows the main window maximized or minimized when the program was started
// that way (a Windows shortcut's "Run: Maximized", start /min), else normally.
void ShowAsStarted(QWidget& window);

// The first character of the user's regional decimal separator, "." when
// the setting cannot be read.
char32_t SystemDecimalSeparator();

// Makes a change of the user's regional settings arrive at the application
// as a QEvent::LocaleChange.
void WatchRegionalSettings(QCoreApplication& application);

// Where the separator is set, for the help text: the numeric locale's
// variables on Unix, the regional format's place in the settings elsewhere.
QString DecimalSeparatorSetting();

// What chose the display Qt tried to open, for the line that says none
// opened: the variables that name it on Unix, nothing on Windows and macOS.
QString DisplayChoice();

// The system's own spelling of the help switch, besides -h and --help ("/?"
// on Windows), or nothing.
QString SystemHelpSwitch();

enum class Stream { Output, Error };

// Shows text for the user who started the program: on its standard output
// or error. A Windows program with a window has neither unless they were
// redirected; it writes to the console it was started from, if any, else
// shows the text in a message box with the title. False if it could not be
// written.
bool TellUser(const QString& text, Stream stream, const QString& title);

// Marks the program as running for as long as the process lives, so that its
// installer and uninstaller leave it alone (Windows; nothing elsewhere).
void MarkRunning();
