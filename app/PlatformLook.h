// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// How the system looks: light or dark, and the error box's font and place.
#pragma once

#include <functional>
#include <optional>

class QCoreApplication;
class QFont;
class QPalette;
class QWidget;

enum class ColorScheme { Unknown, Light, Dark };

// Calls changed with the desktop's choice of light or dark windows where Qt
// does not follow it by itself: the desktop portal's setting on Unix, which
// GNOME keeps. Called at once if the choice is known, then on every change.
// Windows' and macOS's styles follow their desktops by themselves: there it
// is never called.
void WatchColorScheme(QCoreApplication& application, std::function<void(ColorScheme)> changed);

// The colours of the desktop's own colour scheme as it now is, where the
// desktop has one that Qt does not follow as it changes: KDE's, on Unix
// (KdeColorScheme.cpp). Nothing elsewhere, or where none is chosen.
std::optional<QPalette> DesktopSchemePalette();

// The error box's font: on Windows the system's message font, as Windows'
// own boxes have it; elsewhere the window's own, whatever font the
// platform theme offers.
QFont ErrorBoxFont(const QWidget* window);

// Places the error box, sized and not yet shown, over its window. On Windows
// Qt's own placing; elsewhere the box's frame centred over the window's,
// where the window manager takes the program's place for it (on X); a
// Wayland compositor, and mutter, place it themselves.
void PlaceErrorBox(QWidget& box, const QWidget& window);
