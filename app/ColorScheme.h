// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// The program's colours, light or dark as the desktop asks.
#pragma once

#include "PlatformLook.h"

#include <QPalette>

class QApplication;

// The dark colours: GNOME's own (Adwaita's dark style).
QPalette DarkPalette();

// Follows the desktop's colour scheme (PlatformLook.h) from its construction:
// dark colours where it asks for dark and the platform's own colours are
// light (GNOME's); a desktop that gives dark colours of its own (KDE) keeps
// them, and light or no preference brings back the platform's colours
// exactly.
class ColorSchemeFollower {
public:
    explicit ColorSchemeFollower(QApplication& application);

    void follow(ColorScheme scheme);

private:
    bool darkPaletteSet_ = false;
};
