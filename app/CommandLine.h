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

// Shows the help or the version (on standard output) when asked for and
// returns the exit code; returns nothing otherwise. Needs no display, so it
// runs before the application object exists. Every other argument is left
// to Qt, which takes its own (-style, -platform...) as before.
std::optional<int> AnswerInformationOptions(int argc, char** argv);

// Before Qt starts: refuses, as an unknown option is refused, the options of
// Qt's that this system's program does not let through (RefusedQtOptions),
// and returns 1; returns nothing when there is none.
std::optional<int> RefuseWhatQtMustNotTake(int argc, char** argv);

// Once the application object has taken Qt's own options: says what is
// wrong (on standard error) and returns 1 for anything left, an unknown
// option, a value given to one that takes none, or an argument, since the
// program takes none; returns nothing when nothing is left.
std::optional<int> RefuseUnknownArguments();

// Where no display opened, before Qt could take its own options: what is
// wrong with arguments, the program's full command line, that neither the
// program nor Qt takes (Qt's options by their documented names); an empty
// text when nothing is.
QString ComplaintBeforeQt(const QStringList& arguments);

// The complaint, as RefuseUnknownArguments() words it, with where the help
// is, on standard error.
void Complain(const QString& program, const QString& complaint);
