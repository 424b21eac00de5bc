#include "Platform.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QStringList>
#include <QWidget>

#include <cstdio>

#ifdef Q_OS_WIN
#include <QAbstractNativeEventFilter>

#include <windows.h>
#elif !defined(Q_OS_MACOS)
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <langinfo.h>
#include <locale.h>
#endif

namespace {

#ifdef Q_OS_WIN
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
#endif

} // namespace

void ShowAsStarted(QWidget& window)
{
#ifdef Q_OS_WIN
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
#endif
    // Elsewhere a program has no show command to honour.
    window.show();
}

char32_t SystemDecimalSeparator()
{
#ifdef Q_OS_WIN
    // Read live: the user may have changed it since Qt last looked.
    wchar_t separator[8] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) > 0 && separator[0] != 0)
        return QString::fromWCharArray(separator).toUcs4().front();
    return U'.';
#elif defined(Q_OS_MACOS)
    // The user's settings, which Qt reads from the system.
    const auto codePoints = QLocale::system().decimalPoint().toUcs4();
    return codePoints.isEmpty() ? U'.' : codePoints.front();
#else
    // The numeric setting is the C library's, as the environment names it
    // (LC_ALL, else LC_NUMERIC, else LANG): what `locale decimal_point`
    // prints. Qt's own locale data can differ from it, and a private locale
    // object leaves whatever Qt did to the process locale alone. Its
    // character set is taken from the same locale, to decode the separator.
    const char* name = "C";
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') {
            name = value;
            break;
        }
    }
    const locale_t numeric = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr));
    if (numeric == static_cast<locale_t>(nullptr))
        return U'.'; // not installed: the C library falls back to "C" too
    const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
    // Decoded in the locale's own character set, which need not be UTF-8.
    const locale_t previous = uselocale(numeric);
    std::mbstate_t state{};
    wchar_t first = 0;
    const std::size_t length = radix ? std::mbrtowc(&first, radix, std::strlen(radix), &state) : 0;
    uselocale(previous);
    freelocale(numeric);
    const bool decoded =
        length != 0 && length != static_cast<std::size_t>(-1) && length != static_cast<std::size_t>(-2);
    return decoded ? static_cast<char32_t>(first) : U'.';
#endif
}

void WatchRegionalSettings(QCoreApplication& application)
{
#ifdef Q_OS_WIN
    static RegionalSettingsFilter filter(application);
    application.installNativeEventFilter(&filter);
#else
    // Unix reads the locale from the environment once; macOS changes reach
    // Qt, which sends LocaleChange itself.
    Q_UNUSED(application);
#endif
}

QString DecimalSeparatorSetting()
{
#ifdef Q_OS_WIN
    return QStringLiteral("the decimal symbol of your regional format (Settings, Time & language, Region)");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("the decimal separator of your region (System Settings, Language & Region)");
#else
    return QStringLiteral("the decimal separator of the numeric locale (LC_ALL, LC_NUMERIC, LANG)");
#endif
}

QString DisplayChoice()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return {}; // one display, the system's own
#else
    QStringList described;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const QString value = qEnvironmentVariable(variable);
        described << (value.isEmpty() ? QStringLiteral("%1 not set").arg(QLatin1String(variable))
                                      : QStringLiteral("%1=%2").arg(QLatin1String(variable), value));
    }
    return described.join(QStringLiteral(", "));
#endif
}

QString SystemHelpSwitch()
{
#ifdef Q_OS_WIN
    return QStringLiteral("/?");
#else
    return {};
#endif
}

bool TellUser(const QString& text, Stream stream, const QString& title)
{
#ifdef Q_OS_WIN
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
#else
    Q_UNUSED(title);
    std::FILE* file = stream == Stream::Output ? stdout : stderr;
    std::fputs(text.toLocal8Bit().constData(), file);
    return std::fflush(file) == 0;
#endif
}

void MarkRunning()
{
#ifdef Q_OS_WIN
    // Held until the process ends, however it ends; in the global namespace,
    // so that an installer sees it whichever user's session runs the program.
    static const HANDLE mark = CreateMutexW(nullptr, FALSE, L"" COMPARE_RUNNING_MARK);
    Q_UNUSED(mark);
#endif
}
