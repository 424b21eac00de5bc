// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// What Windows and macOS share: one display, the system's own, and styles
// that follow the system's light or dark appearance themselves.
#include "PlatformCommandLine.h"
#include "PlatformLook.h"

#include <QPalette>

QString DisplayVariables()
{
    return {};
}

void WatchColorScheme(QCoreApplication& /*application*/, std::function<void(ColorScheme)> /*changed*/)
{
    // The style follows the system's light or dark appearance itself.
}

std::optional<QPalette> DesktopSchemePalette()
{
    return std::nullopt;
}
