// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// macOS: Compare is not built or tested on macOS (README, "Other
// platforms"); every build compiles this file, and none links it. This is
// where a macOS build would start: the user's region as Qt reads it from the
// system.
#include "PlatformRegion.h"
#include "PlatformStart.h"

#include <QLocale>

char32_t SystemDecimalSeparator()
{
    const auto codePoints = QLocale::system().decimalPoint().toUcs4();
    return codePoints.isEmpty() ? U'.' : codePoints.front();
}

void WatchRegionalSettings(QCoreApplication& /*application*/)
{
    // A change of region reaches Qt, which sends LocaleChange itself.
}

QString DecimalSeparatorSetting()
{
    return QStringLiteral("the decimal separator of your region (System Settings, Language & Region)");
}

void PrepareQtEnvironment()
{
    // Qt alone answers screen readers here, and needs no session bus.
}
