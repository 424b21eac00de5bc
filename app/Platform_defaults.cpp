// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// The defaults of every system but Windows, macOS included: a window shows
// as asked, the command line's words go to the standard streams, Qt takes
// all of its options, and no installer needs to know the program runs.
#include "PlatformCommandLine.h"
#include "PlatformLook.h"
#include "PlatformStart.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QWidget>

#include <cstdio>

void ShowAsStarted(QWidget& window)
{
    // No show command to honour.
    window.show();
}

QString ExecutableFile(const QString& asStarted)
{
    // Linux names it; elsewhere the name it was started by, its links followed.
    const QFileInfo proc(QStringLiteral("/proc/self/exe"));
    const QString file = proc.exists() ? proc.canonicalFilePath() : QFileInfo(asStarted).canonicalFilePath();
    return file.isEmpty() ? asStarted : file;
}

QString SystemHelpSwitch()
{
    return {};
}

bool WriteToConsoleOrBox(const QString& text, Stream stream, const QString& /*title*/)
{
    std::FILE* file = stream == Stream::Output ? stdout : stderr;
    std::fputs(text.toLocal8Bit().constData(), file);
    return std::fflush(file) == 0;
}

QFont ErrorBoxFont(const QWidget* window)
{
    return window ? window->font() : QApplication::font();
}

bool RefusesQtOptionsThatLoadCode()
{
    // Qt's plugins come from the system's own folders, which only an
    // administrator can write, and -platformpluginpath is the user's.
    return false;
}

void HoldRunningMutex()
{
    // No installer here looks for it.
}
