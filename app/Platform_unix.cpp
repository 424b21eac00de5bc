// Linux and the other Unix systems: the numeric locale is the C library's, as
// the environment names it, and the display is the one the environment
// names.
#include "Platform.h"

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

QString DisplayChoice()
{
    QStringList described;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const QString value = qEnvironmentVariable(variable);
        described << (value.isEmpty() ? QStringLiteral("%1 not set").arg(QLatin1String(variable))
                                      : QStringLiteral("%1=%2").arg(QLatin1String(variable), value));
    }
    return described.join(QStringLiteral(", "));
}
