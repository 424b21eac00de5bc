// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// What differs from one system to another, behind one interface: each
// system has a file of its own (Platform_win.cpp, Platform_unix.cpp,
// Platform_mac.cpp); Platform_defaults.cpp holds the defaults of every
// system but Windows, which the last two share, and Platform_native.cpp
// what Windows and macOS share (one display, styles that follow the
// system's appearance).
#pragma once

#include <QString>

#include <functional>

class QCoreApplication;
class QFont;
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
QString DisplayVariables();

// The system's own spelling of the help switch, besides -h and --help ("/?"
// on Windows), or nothing.
QString SystemHelpSwitch();

enum class Stream { Output, Error };

// Shows text for the user who started the program: on its standard output
// or error. A Windows program with a window has neither unless they were
// redirected; it writes to the console it was started from, if any, else
// shows the text in a message box with the title. False if it could not be
// written.
bool WriteToConsoleOrBox(const QString& text, Stream stream, const QString& title);

// Holds the mutex that marks the program as running (COMPARE_RUNNING_MARK)
// for as long as the process lives: its installer and uninstaller look for
// it and leave a running program alone (Windows; nothing elsewhere).
void HoldRunningMutex();

// Whether the program refuses Qt's options that name a folder to load Qt's
// plugins from (-platformpluginpath), as it refuses one it does not know: on
// Windows, where a folder others can write may be named; not elsewhere.
bool RefusesQtOptionsThatLoadCode();

// Sets in the process's environment, before the application object is made,
// what Qt and the libraries it loads must find there. On Unix: that the
// libraries loaded for the desktop's look (GTK, under Qt's GTK theme) leave
// the accessibility bus to Qt's own entry, and that no session bus is
// started for the program alone when none is running. On Windows: that Qt
// loads no plugin from a folder a variable names, and obeys only the user's
// own logging rules.
void PrepareQtEnvironment();

enum class ColorScheme { Unknown, Light, Dark };

// Calls changed with the desktop's choice of light or dark windows where Qt
// does not follow it by itself: the desktop portal's setting on Unix, which
// GNOME keeps. Called at once if the choice is known, then on every change.
// Windows' and macOS's styles follow their desktops by themselves: there it
// is never called.
void WatchColorScheme(QCoreApplication& application, std::function<void(ColorScheme)> changed);

// The error box's font: on Windows the system's message font, as Windows'
// own boxes have it; elsewhere the window's own, whatever font the
// platform theme offers.
QFont ErrorBoxFont(const QWidget* window);
