// What screen readers are told of news the user should hear at once,
// wherever the focus is: a verdict, an error. Their bridges listen for
// different things, so this is the one place in the window that knows which
// system it runs on.
#pragma once

#include <QAccessible>

class QString;
class QWidget;

// The role of a line that shows results as they come. On Linux a
// notification, which Orca (AT-SPI) speaks whenever it is shown; on Windows
// text, since UI Automation has no notification element and would make it
// a Custom one, which screen readers do not read as text.
QAccessible::Role AnnouncingLineRole();

// Has screen readers speak what the line now says, also when it says the
// same as before. Orca speaks the shown notification; Narrator and NVDA (UI
// Automation) speak a notification event with the text, which Qt raises for
// a value change that carries text.
void AnnounceLine(QWidget* line, const QString& text);

// Has screen readers speak an alert box as it opens, with its message; called
// as it is shown. Orca reads an alert's text when told it opened; on Windows
// the message goes as a notification event, as for a line, once the box has
// the focus, since UI Automation readers read a dialog's title and its
// focused button only.
void AnnounceAlert(QWidget* box, const QString& message);
