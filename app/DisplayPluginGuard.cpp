// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

#include "DisplayPluginGuard.h"

#include "CommandLine.h"
#include "PlatformCommandLine.h"

#include <QCoreApplication>
#include <QDir>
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
    CommandLine commandLine;
    QStringList available; // the platforms Qt has
    // Qt may log from a thread of its own while the application is made.
    std::mutex heldLock;
    std::vector<HeldMessage> held;
};

// Static, not made and freed with the guard: a thread may still be inside
// Hold() as the guard goes.
State state;

// The platforms asked for, or Qt's default.
QString TriedPlatforms()
{
    return state.commandLine.platform.isEmpty() ? QStringLiteral("the default") : state.commandLine.platform;
}

// The platforms asked for, in the order Qt tries them ("wayland;xcb"),
// without their options ("windows:darkmode=1").
QStringList AskedPlatforms()
{
    QStringList asked;
    for (const QString& entry : state.commandLine.platform.split(u';', Qt::SkipEmptyParts))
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

// The platform keys in a plugin's metadata, for the platform interface.
QStringList PlatformKeys(const QJsonObject& metaData)
{
    const QString platformInterface = QStringLiteral("org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface");
    QStringList keys;
    if (!metaData.value(QLatin1String("IID")).toString().startsWith(platformInterface))
        return keys;
    for (const QJsonValue key :
        metaData.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray())
        keys << key.toString();
    return keys;
}

// The platforms Qt has, known before it starts: those built into the
// program (Qt linked statically, as the Windows delivery has it), and, where
// Qt loads plugins, those in the folders it looks in, read from each
// plugin's metadata without loading it.
QStringList KnownPlatforms([[maybe_unused]] const CommandLine& commandLine)
{
    QStringList keys;
    for (const QStaticPlugin& plugin : QPluginLoader::staticPlugins())
        keys << PlatformKeys(plugin.metaData());
#ifdef QT_STATIC
    return keys; // a static Qt loads no plugin from a folder
#else
    QStringList folders;
    if (!RefusesQtOptionsThatLoadCode() && !commandLine.platformPluginPath.isEmpty())
        folders << commandLine.platformPluginPath;
    for (const QString& path : QCoreApplication::libraryPaths())
        folders << path + QStringLiteral("/platforms");
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList(QDir::Files)) {
            for (const QString& key : PlatformKeys(QPluginLoader(dir.filePath(file)).metaData())) {
                if (!keys.contains(key))
                    keys << key;
            }
        }
    }
    return keys;
#endif
}

// The one line, and exit status 1. Called with heldLock held. What is wrong
// with the command line comes first, whatever the display; then a platform
// that Qt does not have; else what was tried.
[[noreturn]] void GiveUp()
{
    const QString& program = state.commandLine.program;
    if (const QString complaint = ComplaintBeforeQt(state.commandLine); !complaint.isEmpty()) {
        Complain(program, complaint);
        std::_Exit(1);
    }
    if (NoneOfTheAskedThere(state.available)) {
        const QStringList asked = AskedPlatforms();
        WriteToConsoleOrBox(
            QStringLiteral("%1: there is no platform '%2'; there are: %3\n")
                .arg(program, asked.join(QStringLiteral("', '")), state.available.join(QStringLiteral(", "))),
            Stream::Error, program);
        std::_Exit(1);
    }
    const QString chosenBy = DisplayVariables();
    const QString line =
        QStringLiteral("%1: no display could be opened (platform %2%3)\n")
            .arg(program, TriedPlatforms(), chosenBy.isEmpty() ? QString() : QStringLiteral("; ") + chosenBy);
    WriteToConsoleOrBox(line, Stream::Error, program);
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
    GiveUp();
}

} // namespace

DisplayPluginGuard::DisplayPluginGuard(const CommandLine& commandLine)
{
    state.commandLine = commandLine;
    state.available = KnownPlatforms(commandLine);
    // A platform Qt does not have is said before Qt starts: on Windows, Qt
    // would first show a box of its own.
    if (NoneOfTheAskedThere(state.available)) {
        const std::lock_guard lock(state.heldLock);
        GiveUp();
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
