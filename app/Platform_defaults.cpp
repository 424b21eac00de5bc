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
#include <QScreen>
#include <QWidget>

#include <algorithm>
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

void PlaceErrorBox(QWidget& box, const QWidget& window)
{
    // Qt would place it by the frame of a window already shown, taken for
    // the box's too before the box has one: on KWin the box then lands high,
    // on its window's title bar. The box is framed as its window is.
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
        frame.bottom() - inner.bottom());
    const QSize framed = box.size().grownBy(margins);
    QPoint place = frame.center() - QPoint(framed.width() / 2, framed.height() / 2);
    // Whole on the window's screen, as Qt keeps it.
    if (const QScreen* screen = window.screen()) {
        const QRect available = screen->availableGeometry();
        place.setX(std::max(available.left(), std::min(place.x(), available.right() + 1 - framed.width())));
        place.setY(std::max(available.top(), std::min(place.y(), available.bottom() + 1 - framed.height())));
    }
    box.move(place);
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
