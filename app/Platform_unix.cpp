// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// Linux and the other Unix systems: the numeric locale is the C library's, as
// the environment names it, the display is the one the environment names,
// and light or dark is the desktop portal's setting.
#include "PlatformCommandLine.h"
#include "PlatformLook.h"
#include "PlatformRegion.h"
#include "PlatformStart.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFileInfo>
#include <QStringList>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <langinfo.h>
#include <locale.h>

char32_t SystemDecimalSeparator()
{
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
}

void WatchRegionalSettings(QCoreApplication& /*application*/)
{
    // The locale is read from the environment, which does not change while
    // the program runs.
}

QString DecimalSeparatorSetting()
{
    return QStringLiteral("the decimal separator of the numeric locale (LC_ALL, LC_NUMERIC, LANG)");
}

QString DisplayVariables()
{
    QStringList described;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const QString value = qEnvironmentVariable(variable);
        described << (value.isEmpty() ? QStringLiteral("%1 not set").arg(QLatin1String(variable))
                                      : QStringLiteral("%1=%2").arg(QLatin1String(variable), value));
    }
    return described.join(QStringLiteral(", "));
}

namespace {

QtMessageHandler qtsOwnHandler = nullptr;

// Without XDG_RUNTIME_DIR (a session without a login manager, su), Qt says
// at every start that it takes a folder of its own in /tmp, which it does
// as it should; said on standard error, it made the one line the program
// promises there two. Every other message goes on as Qt would write it.
void LeaveOutRuntimeFolderNotice(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    qtsOwnHandler(type, context, text);
}

} // namespace

namespace {

bool OnGnome()
{
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':');
    return desktops.contains(QStringLiteral("GNOME"), Qt::CaseInsensitive);
}

} // namespace

void PrepareQtEnvironment()
{
    qtsOwnHandler = qInstallMessageHandler(LeaveOutRuntimeFolderNotice);

    // On GNOME, the X display (XWayland) before Wayland, as Qt 5 chose there:
    // mutter frames an X window itself, in the desktop's light or dark as it
    // changes, and keeps a box with its window, centred over it and listed
    // with it. To a Wayland window mutter offers neither: Qt draws the frame,
    // in the colours the program started with and with buttons a box must
    // not have, and mutter places the box anywhere and lists it on its own.
    // The user's -platform or QT_QPA_PLATFORM still wins.
    if (OnGnome() && qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");

    // Qt's GTK theme starts GTK, whose own bridge would register the process
    // a second time, with no window under it. A setting of the user's wins.
    if (!qEnvironmentVariableIsSet("NO_AT_BRIDGE"))
        qputenv("NO_AT_BRIDGE", "1");

    // With no session bus named, and none where a systemd user session
    // keeps it (which libdbus looks for first), libdbus would start one
    // through dbus-launch: a bus daemon left running after the program ends,
    // and, where the home folder cannot be written, a wait of three seconds
    // before the window shows. Such a bus would serve nobody else: no
    // screen reader and no desktop portal is on it. An address that names
    // no transport fails at once, and Qt goes on without the bus.
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus")))
        return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
const QString kKdeGeneral = QStringLiteral("org.kde.kdeglobals.General");
const QString kKdeColorScheme = QStringLiteral("ColorScheme");

// The portal's values: 1 dark, 2 light, 0 (or anything else) no preference.
// Older portals wrap the value in one variant more than they say.
ColorScheme FromPortal(QVariant value)
{
    while (value.canConvert<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    switch (value.toUInt()) {
    case 1: return ColorScheme::Dark;
    case 2: return ColorScheme::Light;
    default: return ColorScheme::Unknown;
    }
}

// Receives the portal's SettingChanged signal (group, key, value), which
// QtDBus delivers to a slot named by its signature; taken as the message,
// the value needs no D-Bus type of its own to match (Qt 6.4 matched none).
class PortalWatcher : public QObject {
    Q_OBJECT

public:
    PortalWatcher(QObject* parent, std::function<void(ColorScheme)> changed)
        : QObject(parent), changed_(std::move(changed))
    {}

public slots:
    void settingChanged(const QDBusMessage& message)
    {
        const QVariantList arguments = message.arguments();
        if (arguments.size() != 3)
            return;
        if (arguments[0] == kAppearance && arguments[1] == kColorScheme)
            changed_(FromPortal(arguments[2]));
        // KDE's portal: another scheme chosen, perhaps as light as the last.
        else if (arguments[0] == kKdeGeneral && arguments[1] == kKdeColorScheme)
            changed_(ColorScheme::Unknown);
    }

private:
    std::function<void(ColorScheme)> changed_;
};

} // namespace

void WatchColorScheme(QCoreApplication& application, std::function<void(ColorScheme)> changed)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    auto* watcher = new PortalWatcher(&application, changed);
    bus.connect(
        kPortal, kPortalPath, kSettings, QStringLiteral("SettingChanged"), watcher, SLOT(settingChanged(QDBusMessage)));
    // Asked before the first window shows, so that it opens in the right
    // colours; only of a portal that runs already (a desktop session starts
    // it), so that a session without one costs the start nothing.
    QDBusMessage read = QDBusMessage::createMethodCall(kPortal, kPortalPath, kSettings, QStringLiteral("Read"));
    read << kAppearance << kColorScheme;
    read.setAutoStartService(false);
    constexpr int kPortalAnswerMs = 500;
    const QDBusMessage answer = bus.call(read, QDBus::Block, kPortalAnswerMs);
    if (answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty())
        changed(FromPortal(answer.arguments().constFirst()));
}

#include "Platform_unix.moc"
