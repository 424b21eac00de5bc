// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// The program's command line: the two options it answers itself, --help
// and --version, and Qt's own.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The program's name, as its window titles and messages give it: the
// executable's file name without its directory, cut at the first ".",
// every character after the first in lower case. Known before Qt starts.
QString ProgramName(const QString& executable);

// The command line, read once, before Qt starts, by everything that looks at
// it before Qt takes its own options.
struct CommandLine {
    QString program;            // ProgramName of the ExecutableFile
    QStringList arguments;      // as given, the executable first
    QString platform;           // asked for by -platform, else QT_QPA_PLATFORM; empty for Qt's default
    QString platformPluginPath; // by -platformpluginpath, else QT_QPA_PLATFORM_PLUGIN_PATH
};
CommandLine ReadCommandLine(int argc, char** argv);

// Shows the help or the version (on standard output) when asked for and
// returns the exit code; returns nothing otherwise. Needs no display, so it
// runs before the application object exists. Every other argument is left
// to Qt, which takes its own (-style, -platform...) as before.
std::optional<int> AnswerInformationOptions(const CommandLine& commandLine);

// Before Qt starts: refuses, as an unknown option is refused, the options of
// Qt's that name a folder to load code from, where this system's program
// does not let them through (RefusesQtOptionsThatLoadCode), and returns 1;
// returns nothing when there is none.
std::optional<int> RefuseWhatQtMustNotTake(const CommandLine& commandLine);

// Once the application object has taken Qt's own options: says what is
// wrong (on standard error) and returns 1 for anything left, an unknown
// option, a value given to one that takes none, or an argument, since the
// program takes none; returns nothing when nothing is left.
std::optional<int> RefuseUnknownArguments();

// Where no display opened, before Qt could take its own options: what is
// wrong with the command line, that neither the program nor Qt takes (Qt's
// options by their documented names); an empty text when nothing is.
QString ComplaintBeforeQt(const CommandLine& commandLine);

// The complaint, as RefuseUnknownArguments() words it, with where the help
// is, on standard error.
void Complain(const QString& program, const QString& complaint);
