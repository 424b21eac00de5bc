// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

#include "LoggingRules.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringTokenizer>

#include <array>
#include <utility>

bool LoggingRule::covers(QLatin1StringView name, QtMsgType messageType) const
{
    if (type && *type != messageType)
        return false;
    switch (match) {
    case Match::Whole: return name == category;
    case Match::Start: return name.startsWith(category);
    // As Qt matches it: where the category first occurs, which for "*a" and
    // "a.b.a" is not at the end.
    case Match::End: {
        const qsizetype at = name.indexOf(category);
        return at >= 0 && at == name.size() - category.size();
    }
    case Match::Anywhere: return name.contains(category);
    }
    return false;
}

namespace {

// "category[.type]", as Qt reads it; nothing where '*' stands inside.
std::optional<LoggingRule> ReadPattern(QStringView pattern, bool enabled)
{
    LoggingRule rule;
    rule.enabled = enabled;
    static constexpr std::array<std::pair<QLatin1StringView, QtMsgType>, 4> kTypes{{
        {QLatin1StringView(".debug"), QtDebugMsg},
        {QLatin1StringView(".info"), QtInfoMsg},
        {QLatin1StringView(".warning"), QtWarningMsg},
        {QLatin1StringView(".critical"), QtCriticalMsg},
    }};
    for (const auto& [suffix, type] : kTypes) {
        if (pattern.endsWith(suffix)) {
            pattern.chop(suffix.size());
            rule.type = type;
            break;
        }
    }
    const bool start = pattern.endsWith(u'*');
    if (start)
        pattern.chop(1);
    const bool end = pattern.startsWith(u'*');
    if (end)
        pattern = pattern.mid(1);
    if (pattern.contains(u'*'))
        return std::nullopt;
    rule.match = start && end ? LoggingRule::Match::Anywhere
                 : start      ? LoggingRule::Match::Start
                 : end        ? LoggingRule::Match::End
                              : LoggingRule::Match::Whole;
    rule.category = pattern.toString();
    return rule;
}

QList<LoggingRule> ReadLoggingRulesFile(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return ReadLoggingRules(QString::fromUtf8(file.readAll()), RulesSection::Named);
}

bool Speaks(const QList<LoggingRule>& rules, QLatin1StringView name, QtMsgType type)
{
    for (const LoggingRule& rule : rules) {
        if (rule.covers(name, type))
            return true;
    }
    return false;
}

// Qt's own defaults, as its documentation gives them. A category may also
// be declared to start at a level (QtWarningMsg for qt.widgets.painting and
// six others of Qt's), which Qt does not tell: the info messages of those
// come back on where a rule of others' spoke of them.
bool QtDefault(QLatin1StringView name, QtMsgType type)
{
    return type != QtDebugMsg || !(name == QLatin1StringView("qt") || name.startsWith(QLatin1StringView("qt.")));
}

struct Undoing {
    QList<LoggingRule> others;
    QList<LoggingRule> users;
    QLoggingCategory::CategoryFilter qts = nullptr;
};

Undoing& Undo()
{
    static Undoing undoing;
    return undoing;
}

// Run by Qt for each category as it is made and whenever the rules change,
// with Qt's lock on its rules held.
void ApplyRulesUndoingOthers(QLoggingCategory* category)
{
    const Undoing& undo = Undo();
    undo.qts(category);
    const QLatin1StringView name(category->categoryName());
    for (const QtMsgType type : {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg}) {
        if (Speaks(undo.others, name, type) && !Speaks(undo.users, name, type))
            category->setEnabled(type, QtDefault(name, type));
    }
}

} // namespace

QList<LoggingRule> ReadLoggingRules(QStringView text, RulesSection section)
{
    QList<LoggingRule> rules;
    bool inRules = section == RulesSection::Implicit;
    for (QStringView line : QStringTokenizer(text, u'\n')) {
        line = line.trimmed();
        if (line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            inRules = line.mid(1).chopped(1).trimmed().compare(QLatin1StringView("rules"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inRules || equals < 0 || line.lastIndexOf(u'=') != equals)
            continue;
        const QStringView value = line.mid(equals + 1).trimmed();
        if (value != QLatin1StringView("true") && value != QLatin1StringView("false"))
            continue;
        if (auto rule = ReadPattern(line.left(equals).trimmed(), value == QLatin1StringView("true")))
            rules.append(std::move(*rule));
    }
    return rules;
}

void UndoLoggingRules(QList<LoggingRule> others, QList<LoggingRule> users)
{
    Undoing& undo = Undo();
    // Qt's filter stays the one that applies the rules: installed once, ours
    // runs it first.
    if (!undo.qts)
        undo.qts = QLoggingCategory::installFilter(nullptr);
    undo.others = std::move(others);
    undo.users = std::move(users);
    QLoggingCategory::installFilter(ApplyRulesUndoingOthers);
}

void ObeyOnlyTheUsersLoggingRules()
{
    // Where Qt looks, in its order: the first file found is the one it read.
    const QString name = QStringLiteral("QtProject/qtlogging.ini");
    const QString found = QStandardPaths::locate(QStandardPaths::GenericConfigLocation, name);
    const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + name;
    if (found.isEmpty() || QFileInfo(found) == QFileInfo(own))
        return;
    QList<LoggingRule> users = ReadLoggingRulesFile(QFile::decodeName(qgetenv("QT_LOGGING_CONF")));
    users += ReadLoggingRules(
        QString::fromLocal8Bit(qgetenv("QT_LOGGING_RULES")).replace(u';', u'\n'), RulesSection::Implicit);
    UndoLoggingRules(ReadLoggingRulesFile(found), std::move(users));
}
