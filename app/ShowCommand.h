// The one place that asks the platform how the program was started.
#pragma once

class QWidget;

// Shows the main window maximized or minimized when the program was started
// that way (a Windows shortcut's "Run: Maximized", start /min), else normally.
void ShowAsStarted(QWidget& window);
