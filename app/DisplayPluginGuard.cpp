// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

#include "DisplayPluginGuard.h"

#include "CommandLine.h"
#include "Platform.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QScreen>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

struct State {
    QtMessageHandler previous = nullptr;
    QString program;
    QStringList arguments;     // as given, before Qt takes its own
    QString requestedPlatform; // from -platform or QT_QPA_PLATFORM
    // Qt may log from a thread of its own while the application is made.
    std::mutex heldLock;
    std::vector<HeldMessage> held;
};

// Static, not made and freed with the guard: a thread may still be inside
// Hold() as the guard goes.
State state;

// The plugins Qt tried, as its warnings name them ("the Qt platform plugin
// \"xcb\""), else the one asked for.
QString TriedPlatforms()
{
    const QString before = QStringLiteral("platform plugin \"");
    QStringList tried;
    for (const HeldMessage& message : state.held) {
        const QString& text = message.text;
        for (qsizetype at = text.indexOf(before); at >= 0; at = text.indexOf(before, at)) {
            at += before.size();
            const qsizetype end = text.indexOf(u'"', at);
            if (end < 0)
                break;
            const QString name = text.mid(at, end - at);
            if (!name.isEmpty() && !tried.contains(name))
                tried << name;
        }
    }
    if (tried.isEmpty() && !state.requestedPlatform.isEmpty())
        tried << state.requestedPlatform;
    return tried.isEmpty() ? QStringLiteral("the default") : tried.join(QStringLiteral(", "));
}

// The platforms Qt has, as its last word names them ("Available platform
// plugins are: xcb, wayland."); none where it said nothing of them.
QStringList AvailablePlatforms(const QString& lastWord)
{
    const QString before = QStringLiteral("Available platform plugins are: ");
    QString text = lastWord;
    for (const HeldMessage& message : state.held)
        text += QLatin1Char('\n') + message.text;
    const qsizetype at = text.lastIndexOf(before);
    if (at < 0)
        return {};
    QString names = text.mid(at + before.size()).section(QLatin1Char('\n'), 0, 0).trimmed();
    if (names.endsWith(u'.'))
        names.chop(1);
    return names.split(QStringLiteral(", "), Qt::SkipEmptyParts);
}

// The platforms asked for, in the order Qt tries them ("wayland;xcb"),
// without their options ("windows:darkmode=1").
QStringList AskedPlatforms()
{
    QStringList asked;
    for (const QString& entry : state.requestedPlatform.split(u';', Qt::SkipEmptyParts))
        asked << entry.section(u':', 0, 0);
    return asked;
}

// Whether some platform was asked for and none of them is there. Qt matches
// the names regardless of case.
bool NoneOfTheAskedThere(const QStringList& available)
{
    const QStringList asked = AskedPlatforms();
    return !available.isEmpty() && !asked.isEmpty()
           && std::none_of(asked.cbegin(), asked.cend(),
               [&](const QString& name) { return available.contains(name, Qt::CaseInsensitive); });
}

// The platforms built into the program, where Qt is linked statically (as
// the Windows delivery has it): known before Qt starts.
QStringList BuiltInPlatforms()
{
    const QString platformInterface = QStringLiteral("org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface");
    QStringList keys;
    for (const QStaticPlugin& plugin : QPluginLoader::staticPlugins()) {
        const QJsonObject metaData = plugin.metaData();
        if (!metaData.value(QLatin1String("IID")).toString().startsWith(platformInterface))
            continue;
        for (const QJsonValue key :
            metaData.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray())
            keys << key.toString();
    }
    return keys;
}

// The one line, and exit status 1. Called with heldLock held. What is wrong
// with the command line comes first, whatever the display; then a platform
// that Qt does not have; else what was tried.
[[noreturn]] void GiveUp(const QString& lastWord = {}, QStringList available = {})
{
    if (const QString complaint = ComplaintBeforeQt(state.arguments); !complaint.isEmpty()) {
        Complain(state.program, complaint);
        std::_Exit(1);
    }
    if (available.isEmpty())
        available = AvailablePlatforms(lastWord);
    if (NoneOfTheAskedThere(available)) {
        const QStringList asked = AskedPlatforms();
        WriteToConsoleOrBox(
            QStringLiteral("%1: there is no platform '%2'; there are: %3\n")
                .arg(state.program, asked.join(QStringLiteral("', '")), available.join(QStringLiteral(", "))),
            Stream::Error, state.program);
        std::_Exit(1);
    }
    const QString chosenBy = DisplayVariables();
    const QString line =
        QStringLiteral("%1: no display could be opened (platform %2%3)\n")
            .arg(state.program, TriedPlatforms(), chosenBy.isEmpty() ? QString() : QStringLiteral("; ") + chosenBy);
    WriteToConsoleOrBox(line, Stream::Error, state.program);
    std::_Exit(1);
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const std::lock_guard lock(state.heldLock);
    if (type != QtFatalMsg) {
        state.held.push_back({type, context.file, context.function, context.category, context.line, text});
        return;
    }
    // Qt gives up on the platform with a fatal message, which aborts and
    // leaves a core file for what is an ordinary start-up failure.
    GiveUp(text);
}

} // namespace

DisplayPluginGuard::DisplayPluginGuard(int argc, char** argv)
{
    state.program = ProgramName(QString::fromLocal8Bit(argc > 0 ? argv[0] : "Compare"));
    for (int i = 0; i < argc; ++i)
        state.arguments << QString::fromLocal8Bit(argv[i]);
    state.requestedPlatform = qEnvironmentVariable("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "-platform") == 0 || qstrcmp(argv[i], "--platform") == 0)
            state.requestedPlatform = QString::fromLocal8Bit(argv[i + 1]);
    }
    // Qt, finding none of the platforms asked for, shows a box of its own on
    // Windows before it gives up: built-in platforms are checked before it
    // starts, so that the user gets one word.
    if (const QStringList builtIn = BuiltInPlatforms(); NoneOfTheAskedThere(builtIn)) {
        const std::lock_guard lock(state.heldLock);
        GiveUp({}, builtIn);
    }
    state.previous = qInstallMessageHandler(Hold);
}

void DisplayPluginGuard::requireScreen()
{
    // A platform that started without a screen (linuxfb with no
    // framebuffer) would abort at the first window.
    if (QGuiApplication::primaryScreen())
        return;
    const std::lock_guard lock(state.heldLock);
    GiveUp();
}

DisplayPluginGuard::~DisplayPluginGuard()
{
    qInstallMessageHandler(state.previous);
    std::vector<HeldMessage> held;
    {
        const std::lock_guard lock(state.heldLock);
        held.swap(state.held);
    }
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(
            message.file.constData(), message.line, message.function.constData(), message.category.constData());
        state.previous(message.type, context, message.text);
    }
}
