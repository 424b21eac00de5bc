// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// Windows: the show command, the regional settings, the console or a message
// box for what is told on the command line, the mark the installer looks
// for, and what Qt may load or read from outside the program.
#include "PlatformCommandLine.h"
#include "PlatformLook.h"
#include "PlatformRegion.h"
#include "PlatformStart.h"

#include "LoggingRules.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QWidget>

#include <string>

#include <windows.h>

namespace {

// Windows broadcasts WM_SETTINGCHANGE with "intl" when the regional settings
// change; pass it on as the event the application already handles.
class RegionalSettingsFilter : public QAbstractNativeEventFilter {
public:
    explicit RegionalSettingsFilter(QCoreApplication& application) : application_(application) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "windows_generic_MSG")
            return false;
        const auto* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_SETTINGCHANGE && msg->lParam != 0
            && lstrcmpW(reinterpret_cast<LPCWSTR>(msg->lParam), L"intl") == 0)
            QCoreApplication::postEvent(&application_, new QEvent(QEvent::LocaleChange));
        return false;
    }

private:
    QCoreApplication& application_;
};

} // namespace

void ShowAsStarted(QWidget& window)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    if (startup.dwFlags & STARTF_USESHOWWINDOW) {
        if (startup.wShowWindow == SW_SHOWMAXIMIZED) {
            window.showMaximized();
            return;
        }
        // 7 is what a shortcut set to "Minimized" and cmd's start /min give;
        // other starters ask with 2 or 6, and mean the same.
        if (startup.wShowWindow == SW_SHOWMINNOACTIVE || startup.wShowWindow == SW_SHOWMINIMIZED
            || startup.wShowWindow == SW_MINIMIZE) {
            // Not with WA_ShowWithoutActivating: Qt's Windows plugin then
            // shows the window normal, dropping the minimized state. A
            // minimized window takes no keys either way.
            window.showMinimized();
            return;
        }
    }
    window.show();
}

char32_t SystemDecimalSeparator()
{
    // Read live: the user may have changed it since Qt last looked.
    wchar_t separator[8] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) > 0 && separator[0] != 0)
        return QString::fromWCharArray(separator).toUcs4().front();
    return U'.';
}

void WatchRegionalSettings(QCoreApplication& application)
{
    static RegionalSettingsFilter filter(application);
    application.installNativeEventFilter(&filter);
}

QString DecimalSeparatorSetting()
{
    return QStringLiteral("the decimal symbol of your regional format (Settings, Time & language, Region)");
}

QString ExecutableFile(const QString& asStarted)
{
    // argv[0] is as typed ("compare", without ".exe"); the module's file is
    // the one on the disk.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return asStarted;
        if (length < path.size())
            return QString::fromWCharArray(path.data(), length);
        path.resize(path.size() * 2);
    }
}

QString SystemHelpSwitch()
{
    return QStringLiteral("/?");
}

bool WriteToConsoleOrBox(const QString& text, Stream stream, const QString& title)
{
    // Redirected to a file or a pipe: written there, in the code page other
    // programs read it in.
    const HANDLE handle = GetStdHandle(stream == Stream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN) {
        const QByteArray bytes = text.toLocal8Bit();
        DWORD written = 0;
        return WriteFile(handle, bytes.constData(), static_cast<DWORD>(bytes.size()), &written, nullptr)
               && written == static_cast<DWORD>(bytes.size());
    }
    // Started from a console (cmd, PowerShell): written there, after the
    // prompt, since the console does not wait for a program with a window.
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
            nullptr, OPEN_EXISTING, 0, nullptr);
        DWORD written = 0;
        const bool ok = console != INVALID_HANDLE_VALUE
                        && WriteConsoleW(console, reinterpret_cast<const wchar_t*>(text.utf16()),
                            static_cast<DWORD>(text.size()), &written, nullptr);
        if (console != INVALID_HANDLE_VALUE)
            CloseHandle(console);
        FreeConsole();
        return ok;
    }
    // Started from Explorer, a shortcut or Run.
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(text.trimmed().utf16()),
        reinterpret_cast<const wchar_t*>(title.utf16()),
        MB_OK | (stream == Stream::Error ? MB_ICONERROR : MB_ICONINFORMATION));
    return true;
}

void HoldRunningMutex()
{
    // Held until the process ends, however it ends; in the global namespace,
    // so that an installer sees it whichever user's session runs the program.
    static const HANDLE mark = CreateMutexW(nullptr, FALSE, L"" COMPARE_RUNNING_MARK);
    Q_UNUSED(mark);
}

void PrepareQtEnvironment()
{
    // Qt would load a platform or platform-theme plugin from any folder these
    // name, and run its code; its plugins are built into the program, which
    // loads none from a folder. (Qt for Windows ignores QT_PLUGIN_PATH when
    // it is built into a program; cleared all the same.)
    qunsetenv("QT_QPA_PLATFORM_PLUGIN_PATH");
    qunsetenv("QT_PLUGIN_PATH");
    // Qt also takes its logging rules from C:\ProgramData and from the
    // program's folder, which other users may write.
    ObeyOnlyTheUsersLoggingRules();
}

bool RefusesQtOptionsThatLoadCode()
{
    return true;
}

QFont ErrorBoxFont(const QWidget* /*window*/)
{
    // The application's font is the system's message font here.
    return QApplication::font();
}

void PlaceErrorBox(QWidget& /*box*/, const QWidget& /*window*/)
{
    // Qt centres it over the window, on that window's monitor.
}
