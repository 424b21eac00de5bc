// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

#include "CommandLine.h"

#include "PlatformCommandLine.h"
#include "PlatformRegion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

QString ProgramName(const QString& executable)
{
    const QString name = QFileInfo(executable).fileName();
    const QString stem = name.left(name.indexOf(QLatin1Char('.')));
    return stem.left(1) + stem.mid(1).toLower();
}

namespace {

// Qt's own options, as QGuiApplication's and QApplication's documentation
// and the X11 platform's list them: with a display, Qt takes them itself.
struct QtOption {
    const char* name;
    bool takesValue;
    bool loadsCode; // names a folder Qt loads plugins from
};
constexpr QtOption kQtOptions[] = {
    {"platform", true, false},
    {"platformpluginpath", true, true},
    {"platformtheme", true, false},
    {"plugin", true, false},
    {"qmljsdebugger", true, false},
    {"qwindowgeometry", true, false},
    {"qwindowicon", true, false},
    {"qwindowtitle", true, false},
    {"session", true, false},
    {"style", true, false},
    {"stylesheet", true, false},
    {"display", true, false},
    {"geometry", true, false},
    {"name", true, false},
    {"title", true, false},
    {"visual", true, false},
    {"reverse", false, false},
    {"widgetcount", false, false},
    {"nograb", false, false},
    {"dograb", false, false},
    {"sync", false, false},
};

// The option an argument names as Qt reads it, with one dash or two
// ("-platform", "--platform"); empty for what is no option.
QString QtOptionName(const QString& argument)
{
    if (!argument.startsWith(u'-'))
        return {};
    return argument.mid(argument.startsWith(QLatin1StringView("--")) ? 2 : 1);
}

// Our short options may be run together (-vh); anything else that starts
// with one dash is left whole for Qt.
bool IsRunOfOwnShortOptions(const QString& argument)
{
    const auto own = [](QChar option) { return option == u'h' || option == u'v' || option == u'?'; };
    return argument.size() >= 3 && argument.front() == u'-' && std::all_of(argument.begin() + 1, argument.end(), own);
}

// The options of our own, read as Qt reads its own: single-dash words
// (-style, -reverse) as words, so that -reverse is not taken for -r -e -v...
struct OwnOptions {
    OwnOptions()
    {
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOption(help);
        parser.addOption(version);
    }

    // Not Qt's built-in help: its --help-all lists the window system's
    // options, which only an application with a display knows.
    const QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
        QStringLiteral("Displays this help and exits.")};
    const QCommandLineOption version{
        {QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Displays the version and exits.")};
    QCommandLineParser parser;

    // Whether the argument gives one of our options a value.
    bool takesValue(const QString& argument) const
    {
        const qsizetype equals = argument.indexOf(u'=');
        if (equals < 0 || !argument.startsWith(u'-'))
            return false;
        QString name = argument.left(equals).mid(1);
        if (name.startsWith(u'-'))
            name.remove(0, 1);
        return help.names().contains(name) || version.names().contains(name);
    }
};

} // namespace

CommandLine ReadCommandLine(int argc, char** argv)
{
    CommandLine commandLine;
    for (int i = 0; i < argc; ++i)
        commandLine.arguments << QString::fromLocal8Bit(argv[i]);
    commandLine.program = ProgramName(ExecutableFile(argc > 0 ? commandLine.arguments.front() : QString()));
    commandLine.platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    commandLine.platformPluginPath = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    // As Qt reads them: the last one given wins.
    for (qsizetype i = 1; i + 1 < commandLine.arguments.size(); ++i) {
        const QString option = QtOptionName(commandLine.arguments.at(i));
        if (option == QLatin1StringView("platform"))
            commandLine.platform = commandLine.arguments.at(i + 1);
        else if (option == QLatin1StringView("platformpluginpath"))
            commandLine.platformPluginPath = commandLine.arguments.at(i + 1);
    }
    return commandLine;
}

std::optional<int> AnswerInformationOptions(const CommandLine& commandLine)
{
    QStringList arguments;
    for (qsizetype i = 0; i < commandLine.arguments.size(); ++i) {
        const QString& argument = commandLine.arguments.at(i);
        if (i > 0 && !SystemHelpSwitch().isEmpty() && argument == SystemHelpSwitch()) {
            arguments << QStringLiteral("-?");
        } else if (i > 0 && IsRunOfOwnShortOptions(argument)) {
            for (const QChar option : argument.mid(1))
                arguments << QStringLiteral("-") + option;
        } else {
            arguments << argument;
        }
    }

    OwnOptions options;
    QCommandLineParser& parser = options.parser;
    parser.setApplicationDescription(
        QStringLiteral("Compares two numbers at double precision. Type a number into each box and press Compare or "
                       "Enter;\nnumbers are written with %1.")
            .arg(DecimalSeparatorSetting()));
    // Unknown options may be Qt's, which the application object takes and
    // RefuseUnknownArguments() then looks at what is left.
    parser.parse(arguments);
    if (!parser.isSet(options.help) && !parser.isSet(options.version))
        return std::nullopt;
    // A value given to one of them (--version=3) is a mistake, which
    // RefuseUnknownArguments() reports.
    if (std::any_of(arguments.cbegin() + 1, arguments.cend(),
            [&options](const QString& argument) { return options.takesValue(argument); }))
        return std::nullopt;

    // A core application needs no display. Made with the program's file
    // name alone, it names the program in the help as a user types it, not
    // with the folder it was started from.
    QByteArray name = QFileInfo(commandLine.arguments.value(0, commandLine.program)).fileName().toLocal8Bit();
    char* nameAlone[] = {name.data(), nullptr};
    int one = 1;
    QCoreApplication application(one, nameAlone);
    QCoreApplication::setApplicationName(commandLine.program);
    QCoreApplication::setApplicationVersion(QStringLiteral(COMPARE_VERSION));
    // The version as GNU's conventions give it: name and version, then
    // copyright and licence.
    const QString text =
        parser.isSet(options.help)
            ? parser.helpText()
            : QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion()
                  + QLatin1Char('\n')
                  + QStringLiteral(COMPARE_COPYRIGHT ".\n"
                                                     "License MIT: <https://opensource.org/license/mit>.\n"
                                                     "This is free software: you are free to change and "
                                                     "redistribute it.\n"
                                                     "There is NO WARRANTY, to the extent permitted by law.\n");
    return WriteToConsoleOrBox(text, Stream::Output, QCoreApplication::applicationName()) ? 0 : 1;
}

namespace {

QString Complaint(QCommandLineParser& parser, const QStringList& arguments)
{
    if (!parser.parse(arguments))
        return parser.errorText();
    if (!parser.positionalArguments().isEmpty())
        return QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst());
    return {};
}

} // namespace

void Complain(const QString& program, const QString& complaint)
{
    WriteToConsoleOrBox(QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(program, complaint),
        Stream::Error, program);
}

std::optional<int> RefuseUnknownArguments()
{
    OwnOptions options;
    const QString complaint = Complaint(options.parser, QCoreApplication::arguments());
    if (complaint.isEmpty())
        return std::nullopt;
    Complain(QCoreApplication::applicationName(), complaint);
    return 1;
}

std::optional<int> RefuseWhatQtMustNotTake(const CommandLine& commandLine)
{
    if (!RefusesQtOptionsThatLoadCode())
        return std::nullopt;
    for (const QString& argument : commandLine.arguments.mid(1)) {
        const QString name = QtOptionName(argument);
        const auto* option = std::find_if(std::begin(kQtOptions), std::end(kQtOptions),
            [&](const QtOption& candidate) { return name == QLatin1StringView(candidate.name); });
        if (option == std::end(kQtOptions) || !option->loadsCode)
            continue;
        // In the words an option we do not know is refused with.
        OwnOptions options;
        Complain(commandLine.program, Complaint(options.parser, {commandLine.arguments.front(), u'-' + name}));
        return 1;
    }
    return std::nullopt;
}

QString ComplaintBeforeQt(const CommandLine& commandLine)
{
    OwnOptions options;
    for (const QtOption& option : kQtOptions) {
        options.parser.addOption(
            option.takesValue ? QCommandLineOption(QString::fromLatin1(option.name), QString(), QStringLiteral("value"))
                              : QCommandLineOption(QString::fromLatin1(option.name)));
    }
    return Complaint(options.parser, commandLine.arguments);
}
