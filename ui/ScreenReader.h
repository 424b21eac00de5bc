// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// What screen readers are told of news the user should hear at once,
// wherever the focus is: a verdict, an error. With Qt 6.8 and later an
// announcement on every system (ScreenReader.cpp); before it, on Linux,
// what Orca does with elements (ScreenReader_beforeQt68.cpp).
#pragma once

#include <QAccessible>

class QString;
class QWidget;

// The role of a line that shows results as they come: text; before Qt 6.8
// a notification, which Orca speaks whenever it is shown.
QAccessible::Role AnnouncingLineRole();

// Has screen readers speak what the line now says, also when it says the
// same as before.
void AnnounceLine(QWidget* line, const QString& text);

// Has screen readers speak an alert box's message as it opens; called as it
// is shown. The message follows the box's focused button, which a reader
// speaks first; before Qt 6.8 Orca reads an alert's text when told it
// opened.
void AnnounceAlert(QWidget* box, const QString& message);
