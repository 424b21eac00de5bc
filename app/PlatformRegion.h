// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// The user's regional settings on each system: the decimal separator, where
// it is set, and word of its change.
#pragma once

#include <QString>

class QCoreApplication;

// The first character of the user's regional decimal separator, "." when
// the setting cannot be read.
char32_t SystemDecimalSeparator();

// Makes a change of the user's regional settings arrive at the application
// as a QEvent::LocaleChange.
void WatchRegionalSettings(QCoreApplication& application);

// Where the separator is set, for the help text: the numeric locale's
// variables on Unix, the regional format's place in the settings elsewhere.
QString DecimalSeparatorSetting();
