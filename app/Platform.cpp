#include "Platform.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QWidget>

#ifdef Q_OS_WIN
#include <QAbstractNativeEventFilter>

#include <windows.h>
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

char32_t SystemDecimalSeparator()
{
#ifdef Q_OS_WIN
    // Read live: the user may have changed it since Qt last looked.
    wchar_t separator[8] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) > 0 && separator[0] != 0)
        return QString::fromWCharArray(separator).toUcs4().front();
    return U'.';
#else
    // Qt reads LC_ALL, LC_NUMERIC and LANG on Unix, the user's settings on macOS.
    return DecimalSeparatorOf(QLocale::system());
#endif
}

char32_t DecimalSeparatorOf(const QLocale& locale)
{
    const auto codePoints = locale.decimalPoint().toUcs4();
    return codePoints.isEmpty() ? U'.' : codePoints.front();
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
