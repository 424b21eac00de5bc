// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

#include "ColorScheme.h"

#include <QApplication>

// Keeps the application's palette in step with the reported colour scheme. Each report that
// WatchColorScheme() passes on goes to follow(), which prefers a palette from
// DesktopSchemePalette() and otherwise switches between the platform's colours and DarkPalette().
// darkPaletteSet_ remembers that the dark set was applied here, so a light report resets the
// palette only then.
ColorSchemeFollower::ColorSchemeFollower(QApplication& application)
{
    WatchColorScheme(application, [this](ColorScheme scheme) { follow(scheme); });
}

void ColorSchemeFollower::follow(ColorScheme scheme)
{
    // A desktop's scheme of its own (KDE's), light or dark, as it now is.
    if (const auto own = DesktopSchemePalette()) {
        QApplication::setPalette(*own);
        // Left true, this would make a later dark report without a desktop palette look already
        // handled.
        darkPaletteSet_ = false;
        return;
    }
    constexpr int kLightest = 255;
    // Integer division gives 127, so a window of lightness 128 counts as light, while
    // DarkPalette()'s own window (0x24, 36) counts as dark.
    const bool platformIsLight = QApplication::palette().color(QPalette::Window).lightness() > kLightest / 2;
    if (scheme == ColorScheme::Dark && !darkPaletteSet_ && platformIsLight) {
        QApplication::setPalette(DarkPalette());
        darkPaletteSet_ = true;
    } else if (scheme != ColorScheme::Dark && darkPaletteSet_) {
        QApplication::setPalette(QPalette()); // nothing of ours: the platform's colours again
        darkPaletteSet_ = false;
    }
}

QPalette DarkPalette()
{
    const QColor window(0x24, 0x24, 0x24);
    const QColor view(0x1e, 0x1e, 0x1e);
    const QColor button(0x3a, 0x3a, 0x3a);
    const QColor text(0xff, 0xff, 0xff);
    const QColor dimmed(0x91, 0x91, 0x91);
    const QColor accent(0x35, 0x84, 0xe4);
    // Roles the loop below doesn't set keep what this constructor derives from the two colours.
    QPalette dark(button, window); // the bevels' shades follow the button's
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::Base, view);
        dark.setColor(group, QPalette::AlternateBase, window);
        dark.setColor(group, QPalette::Button, button);
        dark.setColor(group, QPalette::WindowText, disabled ? dimmed : text);
        dark.setColor(group, QPalette::Text, disabled ? dimmed : text);
        dark.setColor(group, QPalette::ButtonText, disabled ? dimmed : text);
        dark.setColor(group, QPalette::PlaceholderText, dimmed);
        // A disabled selection drops the accent for the button's grey, on which the white
        // HighlightedText still shows.
        dark.setColor(group, QPalette::Highlight, disabled ? button : accent);
        dark.setColor(group, QPalette::HighlightedText, text);
        dark.setColor(group, QPalette::ToolTipBase, window);
        dark.setColor(group, QPalette::ToolTipText, text);
        dark.setColor(group, QPalette::Link, QColor(0x78, 0xae, 0xed));
    }
    return dark;
}
