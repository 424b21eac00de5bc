// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// KDE's colour scheme, as Plasma writes the one chosen into the user's
// kdeglobals: read again at every change, since Qt 6.4 reads it once, as the
// program starts, and no KDE platform theme for Qt 6 is there to follow it.
#include "PlatformLook.h"

#include <QPalette>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace {

bool OnKde()
{
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':').contains(QStringLiteral("KDE"), Qt::CaseInsensitive);
}

// A colour as kdeglobals writes it: "r,g,b", read by QSettings as a list.
std::optional<QColor> Colour(const QSettings& settings, const QString& set, const QString& key)
{
    const QStringList parts = settings.value(QStringLiteral("Colors:%1/%2").arg(set, key)).toStringList();
    if (parts.size() < 3)
        return std::nullopt;
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        rgb[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || rgb[i] < 0 || rgb[i] > 255)
            return std::nullopt;
    }
    return QColor(rgb[0], rgb[1], rgb[2]);
}

} // namespace

std::optional<QPalette> DesktopSchemePalette()
{
    if (!OnKde())
        return std::nullopt;
    const QString file =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/kdeglobals");
    const QSettings settings(file, QSettings::IniFormat);
    const auto window = Colour(settings, QStringLiteral("Window"), QStringLiteral("BackgroundNormal"));
    const auto button = Colour(settings, QStringLiteral("Button"), QStringLiteral("BackgroundNormal"));
    if (!window || !button)
        return std::nullopt;            // no scheme chosen: Qt's reading at the start stands
    QPalette palette(*button, *window); // the bevels' shades follow the button's
    // KDE's colour sets, and the roles each gives.
    const struct {
        const char* set;
        const char* key;
        QPalette::ColorRole role;
    } roles[] = {
        {"Window", "BackgroundNormal", QPalette::Window},
        {"Window", "ForegroundNormal", QPalette::WindowText},
        {"View", "BackgroundNormal", QPalette::Base},
        {"View", "BackgroundAlternate", QPalette::AlternateBase},
        {"View", "ForegroundNormal", QPalette::Text},
        {"View", "ForegroundInactive", QPalette::PlaceholderText},
        {"View", "ForegroundLink", QPalette::Link},
        {"View", "ForegroundVisited", QPalette::LinkVisited},
        {"Button", "BackgroundNormal", QPalette::Button},
        {"Button", "ForegroundNormal", QPalette::ButtonText},
        {"Selection", "BackgroundNormal", QPalette::Highlight},
        {"Selection", "ForegroundNormal", QPalette::HighlightedText},
        {"Tooltip", "BackgroundNormal", QPalette::ToolTipBase},
        {"Tooltip", "ForegroundNormal", QPalette::ToolTipText},
    };
    for (const auto& entry : roles) {
        if (const auto colour = Colour(settings, QLatin1String(entry.set), QLatin1String(entry.key)))
            palette.setColor(entry.role, *colour);
    }
    // What cannot be used is written in the scheme's inactive text colour.
    if (const auto inactive = Colour(settings, QStringLiteral("Window"), QStringLiteral("ForegroundInactive"))) {
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(QPalette::Disabled, role, *inactive);
    }
    return palette;
}
