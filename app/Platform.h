// The one place that knows which system the program runs on.
#pragma once

class QCoreApplication;
class QWidget;

// Shows the main window maximized or minimized when the program was started
// that way (a Windows shortcut's "Run: Maximized", start /min), else normally.
void ShowAsStarted(QWidget& window);

// The first character of the user's regional decimal separator, "." when
// the setting cannot be read.
char32_t SystemDecimalSeparator();

// Makes a change of the user's regional settings arrive at the application
// as a QEvent::LocaleChange.
void WatchRegionalSettings(QCoreApplication& application);
