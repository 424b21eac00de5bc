/*
 * Turns the show command in the process's Windows startup information into the main window's first
 * state; on other systems the window is simply shown.
 */
#include "ShowCommand.h"

#include <QWidget>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

void ShowAsStarted(QWidget& window)
{
#ifdef Q_OS_WIN
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    // Without this flag wShowWindow carries no request and must not be read.
    if (startup.dwFlags & STARTF_USESHOWWINDOW) {
        if (startup.wShowWindow == SW_SHOWMAXIMIZED) {
            window.showMaximized();
            return;
        }
        if (startup.wShowWindow == SW_SHOWMINNOACTIVE) {
            window.setAttribute(Qt::WA_ShowWithoutActivating);
            window.showMinimized();
            return;
        }
    }
#endif
    // Elsewhere a program has no show command to honour.
    window.show();
}
