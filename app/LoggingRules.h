// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// Qt's logging rules, taken from the user alone. Qt reads its rules from the
// user's variables (QT_LOGGING_RULES, QT_LOGGING_CONF) and from the first
// QtProject/qtlogging.ini it finds among the places it gives for settings:
// the user's own, but on Windows also C:\ProgramData, where any user may
// make folders, and the program's own folder, which may be a Downloads
// folder. A file found in such a place is another's, and what it set is
// undone.
#pragma once

#include <QList>
#include <QLoggingCategory>
#include <QString>
#include <QStringView>

#include <optional>

// One rule as Qt reads it: "category[.type] = true|false", the category with
// a '*' at its start, its end or both.
struct LoggingRule {
    enum class Match { Whole, Start, End, Anywhere };
    QString category; // without the '*'
    Match match = Match::Whole;
    std::optional<QtMsgType> type; // every type when none is named
    bool enabled = false;

    // Whether the rule speaks of messages of this type in this category.
    bool covers(QLatin1StringView name, QtMsgType messageType) const;
};

enum class RulesSection { Named, Implicit };

// The rules of a text, as Qt reads a rules file (under its [Rules] section,
// RulesSection::Named) or QT_LOGGING_RULES (one rule a line, no section); a
// line that is no rule is left out, as Qt leaves it.
QList<LoggingRule> ReadLoggingRules(QStringView text, RulesSection section);

// Undoes what the rules of others set: for each category and type that one
// of them speaks of and none of the user's does, Qt's default again (debug
// messages off in Qt's own categories, every other message on). Qt has
// applied both, the user's last; it goes on applying them to categories
// made later, and this with them.
void UndoLoggingRules(QList<LoggingRule> others, QList<LoggingRule> users);

// Finds the rules file Qt took, and undoes it where it is not the user's own.
void ObeyOnlyTheUsersLoggingRules();
