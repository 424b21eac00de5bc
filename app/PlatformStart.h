// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// How the program starts on each system: what Qt must find in the
// environment, the mark an installer looks for, the window's first show.
#pragma once

class QWidget;

// Sets in the process's environment, before the application object is made,
// what Qt and the libraries it loads must find there. On Unix: that on GNOME
// Qt takes the X display where there is one, before Wayland; that the
// libraries loaded for the desktop's look (GTK, under Qt's GTK theme) leave
// the accessibility bus to Qt's own entry, and that no session bus is
// started for the program alone when none is running. On Windows: that Qt
// loads no plugin from a folder a variable names, and obeys only the user's
// own logging rules.
void PrepareQtEnvironment();

// Holds the mutex that marks the program as running (COMPARE_RUNNING_MARK)
// for as long as the process lives: its installer and uninstaller look for
// it and leave a running program alone (Windows; nothing elsewhere).
void HoldRunningMutex();

// Shows the main window maximized or minimized when the program was started
// that way (a Windows shortcut's "Run: Maximized", start /min), else normally.
void ShowAsStarted(QWidget& window);
