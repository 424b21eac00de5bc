// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// Qt's logging rules as the program reads them, and the undoing of rules
// that are not the user's: no window, no file.
#include "LoggingRules.h"

#include <QtTest>

Q_DECLARE_METATYPE(RulesSection)

namespace {

// What the last rule that speaks of it says: 1 on, -1 off, 0 none speaks.
int Verdict(const QList<LoggingRule>& rules, const char* category, QtMsgType type)
{
    int verdict = 0;
    for (const LoggingRule& rule : rules) {
        if (rule.covers(QLatin1StringView(category), type))
            verdict = rule.enabled ? 1 : -1;
    }
    return verdict;
}

struct Enabled {
    bool debug, info, warning, critical;
    friend bool operator==(const Enabled&, const Enabled&) = default;
};

Enabled EnabledIn(const QLoggingCategory& category)
{
    return {
        category.isDebugEnabled(), category.isInfoEnabled(), category.isWarningEnabled(), category.isCriticalEnabled()};
}

char* toString(const Enabled& enabled)
{
    return qstrdup(qPrintable(QStringLiteral("debug %1, info %2, warning %3, critical %4")
            .arg(enabled.debug)
            .arg(enabled.info)
            .arg(enabled.warning)
            .arg(enabled.critical)));
}

} // namespace

class TestLoggingRules : public QObject {
    Q_OBJECT

private slots:
    void readsRulesAsQtDoes_data();
    void readsRulesAsQtDoes();
    void othersRulesUndoneTheUsersKept_data();
    void othersRulesUndoneTheUsersKept();
    void categoriesMadeLaterUndoneToo();
    void cleanup();
};

void TestLoggingRules::readsRulesAsQtDoes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<RulesSection>("section");
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("verdict");
    const auto implicit = RulesSection::Implicit;
    const auto named = RulesSection::Named;
    QTest::newRow("a type named") << "qt.qpa.window.debug=true" << implicit << "qt.qpa.window" << int(QtDebugMsg) << 1;
    QTest::newRow("another type") << "qt.qpa.window.debug=true" << implicit << "qt.qpa.window" << int(QtInfoMsg) << 0;
    QTest::newRow("every type") << "qt.gui.icc = false" << implicit << "qt.gui.icc" << int(QtCriticalMsg) << -1;
    QTest::newRow("a start") << "[Rules]\nqt.*=false" << named << "qt.gui.icc" << int(QtWarningMsg) << -1;
    QTest::newRow("not that start") << "[Rules]\nqt.*=false" << named << "qtx" << int(QtWarningMsg) << 0;
    QTest::newRow("an end") << "*.painting.info=true" << implicit << "qt.widgets.painting" << int(QtInfoMsg) << 1;
    QTest::newRow("an end met first elsewhere") << "*a=true" << implicit << "a.b.a" << int(QtDebugMsg) << 0;
    QTest::newRow("an end met first there") << "*a=true" << implicit << "b.a" << int(QtDebugMsg) << 1;
    QTest::newRow("longer than the name") << "*xab=true" << implicit << "ab" << int(QtDebugMsg) << 0;
    QTest::newRow("anywhere") << "*icc*=false" << implicit << "qt.gui.icc.x" << int(QtWarningMsg) << -1;
    QTest::newRow("every category") << "*=false" << implicit << "default" << int(QtInfoMsg) << -1;
    QTest::newRow("a star inside") << "a*b=true" << implicit << "axb" << int(QtDebugMsg) << 0;
    QTest::newRow("neither true nor false") << "a=yes" << implicit << "a" << int(QtDebugMsg) << 0;
    QTest::newRow("two equals signs") << "a=b=true" << implicit << "a" << int(QtDebugMsg) << 0;
    QTest::newRow("a comment") << "; a=true" << implicit << "a" << int(QtDebugMsg) << 0;
    QTest::newRow("the last rule wins") << "a=true\na=false" << implicit << "a" << int(QtDebugMsg) << -1;
    QTest::newRow("a file outside its section") << "a=true" << named << "a" << int(QtDebugMsg) << 0;
    QTest::newRow("another section") << "[General]\na=true" << named << "a" << int(QtDebugMsg) << 0;
    QTest::newRow("the section in any case") << "[General]\n[ rules ]\nb=true" << named << "b" << int(QtDebugMsg) << 1;
}

void TestLoggingRules::readsRulesAsQtDoes()
{
    QFETCH(QString, text);
    QFETCH(RulesSection, section);
    QFETCH(QString, category);
    QFETCH(int, type);
    QFETCH(int, verdict);
    QCOMPARE(Verdict(ReadLoggingRules(text, section), qPrintable(category), QtMsgType(type)), verdict);
}

void TestLoggingRules::othersRulesUndoneTheUsersKept_data()
{
    QTest::addColumn<QString>("others");
    QTest::addColumn<QString>("users");
    QTest::addColumn<QString>("category");
    QTest::addColumn<Enabled>("enabled");
    QTest::newRow("a debug message turned off")
        << "compare.test.debug=false" << "" << "compare.test" << Enabled{true, true, true, true};
    QTest::newRow("Qt's debug messages turned on")
        << "qt.compare.test.debug=true" << "" << "qt.compare.test" << Enabled{false, true, true, true};
    QTest::newRow("everything off") << "*=false" << "" << "compare.test" << Enabled{true, true, true, true};
    QTest::newRow("the user's own rule stands")
        << "compare.test.warning=false\ncompare.test.info=false" << "compare.test.warning=false"
        << "compare.test" << Enabled{true, true, false, true};
    QTest::newRow("the user's alone") << "" << "compare.*.critical=false" << "compare.test"
                                      << Enabled{true, true, true, false};
}

void TestLoggingRules::othersRulesUndoneTheUsersKept()
{
    QFETCH(QString, others);
    QFETCH(QString, users);
    QFETCH(QString, category);
    QFETCH(Enabled, enabled);
    const QByteArray name = category.toLatin1();
    QLoggingCategory made(name.constData());
    // What Qt applied: the others' rules first, the user's last.
    QLoggingCategory::setFilterRules(others + u'\n' + users);
    UndoLoggingRules(ReadLoggingRules(others, RulesSection::Implicit), ReadLoggingRules(users, RulesSection::Implicit));
    QCOMPARE(EnabledIn(made), enabled);
}

void TestLoggingRules::categoriesMadeLaterUndoneToo()
{
    QLoggingCategory::setFilterRules(QStringLiteral("compare.later.debug=false"));
    UndoLoggingRules(ReadLoggingRules(u"compare.later.debug=false", RulesSection::Implicit), {});
    QLoggingCategory later("compare.later");
    QVERIFY(later.isDebugEnabled());
}

void TestLoggingRules::cleanup()
{
    UndoLoggingRules({}, {});
    QLoggingCategory::setFilterRules(QString());
}

QTEST_GUILESS_MAIN(TestLoggingRules)
#include "TestLoggingRules.moc"
