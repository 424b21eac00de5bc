// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// What the command line meets on each system: the help switch, Qt's options
// that are refused, the variables that name a display, and where the words
// for the user who started the program go.
#pragma once

#include <QString>

// The file the program runs from, its links followed, as Qt's
// applicationFilePath() gives it once Qt has started: the one its name is
// made from, however it was started. asStarted is argv[0], for a system that
// has no other way to tell.
QString ExecutableFile(const QString& asStarted);

// The system's own spelling of the help switch, besides -h and --help ("/?"
// on Windows), or nothing.
QString SystemHelpSwitch();

// Whether the program refuses Qt's options that name a folder to load Qt's
// plugins from (-platformpluginpath), as it refuses one it does not know: on
// Windows, where a folder others can write may be named; not elsewhere.
bool RefusesQtOptionsThatLoadCode();

// What chose the display Qt tried to open, for the line that says none
// opened: the variables that name it on Unix, nothing on Windows and macOS.
QString DisplayVariables();

enum class Stream { Output, Error };

// Shows text for the user who started the program: on its standard output
// or error. A Windows program with a window has neither unless they were
// redirected; it writes to the console it was started from, if any, else
// shows the text in a message box with the title. False if it could not be
// written.
bool WriteToConsoleOrBox(const QString& text, Stream stream, const QString& title);
