// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// The error box's message as text, with no window: what a quoted text is
// drawn as, what a screen reader hears, and the positions between the two.
#include "Expected.h"
#include "MessageText.h"

#include <QtTest>

using namespace compare::expected;

class TestMessageText : public QObject {
    Q_OBJECT

private slots:
    void quotedTextDrawnAs_data();
    void quotedTextDrawnAs();
    void spokenAsTypedButTheNul();
    void positionsBetweenSpokenAndDrawn();
};

void TestMessageText::quotedTextDrawnAs_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("drawnQuote"); // the typed text as the box draws it
    const QChar rlo(0x202E), rle(0x202B), rli(0x2067), rlm(0x200F), pdi(0x2069), pdf(0x202C);
    const QChar wordJoiner(0x2060);
    const QChar format(0x2B1A), space(0x2423), loneMark(0x25CC); // the marks drawn for what shows as nothing
    const QString arabic = QStringLiteral("\u0645\u0631\u062D\u0628\u0627");
    // clang-format off
    QTest::newRow("override before") << rlo + QStringLiteral("1.5") << rlo + QStringLiteral("1.5");
    QTest::newRow("override after") << QStringLiteral("1.5") + rlo << QStringLiteral("1.5") + rlo;
    QTest::newRow("embedding after") << QStringLiteral("abc") + rle << QStringLiteral("abc") + rle;
    QTest::newRow("embedding inside") << QStringLiteral("a") + rle + QStringLiteral("bc") << QStringLiteral("a") + rle + QStringLiteral("bc");
    QTest::newRow("closed embedding") << rle + arabic + pdf << rle + arabic + pdf;
    QTest::newRow("isolate before") << rli + QStringLiteral("1.5") << wordJoiner + QStringLiteral("1.5");
    QTest::newRow("isolate inside") << QStringLiteral("1") + rli + QStringLiteral(".5") << QStringLiteral("1") + wordJoiner + QStringLiteral(".5");
    QTest::newRow("isolate after") << QStringLiteral("1.5") + rli << QStringLiteral("1.5") + wordJoiner;
    QTest::newRow("closed isolate") << rli + arabic + pdi << rli + arabic + pdi;
    QTest::newRow("a lone closing isolate") << QStringLiteral("1") + pdi + rlo + QStringLiteral("5") << QStringLiteral("1") + wordJoiner + rlo + QStringLiteral("5");
    QTest::newRow("mark before") << rlm + QStringLiteral("1.5") << format + QStringLiteral("1.5");
    QTest::newRow("mark after") << QStringLiteral("abc") + rlm << QStringLiteral("abc") + format;
    QTest::newRow("all of them") << QString(rlo) + rle + rli + rlm + arabic + rlm + rli + rle + rlo
        << QString(rlo) + rle + wordJoiner + format + arabic + format + wordJoiner + rle + rlo;
    QTest::newRow("right to left letters") << arabic + QStringLiteral(" 1") << arabic + QStringLiteral(" 1");
    QTest::newRow("line break") << QStringLiteral("1.5\n") << QStringLiteral("1.5\u240A");
    QTest::newRow("Windows line break") << QStringLiteral("1\r\n5") << QStringLiteral("1\u240D\u240A5");
    QTest::newRow("tab") << QStringLiteral("1\t5") << QStringLiteral("1\u24095");
    QTest::newRow("delete and escape") << QStringLiteral("\x7F\x1B") << QStringLiteral("\u2421\u241B");
    QTest::newRow("breaks beyond ASCII") << QStringLiteral("1\u00852\u20283\u20294") << QStringLiteral("1\u24242\u24243\u24244");
    // What would look like nothing, or like a text the rules allow.
    QTest::newRow("zero width space") << QStringLiteral("1\u200B") << QStringLiteral("1") + format;
    QTest::newRow("joiner, byte order mark, soft hyphen") << QStringLiteral("1\u200D2\uFEFF3\u00AD") << QStringLiteral("1") + format + QStringLiteral("2") + format + QStringLiteral("3") + format;
    QTest::newRow("no-break space") << QStringLiteral("1\u00A0") << QStringLiteral("1") + space;
    QTest::newRow("ideographic and thin spaces") << QStringLiteral("\u30001\u2009") << space + QStringLiteral("1") + space;
    QTest::newRow("accent on a digit") << QStringLiteral("1\u0301") << QStringLiteral("1") + loneMark;
    QTest::newRow("accent first, then on it") << QStringLiteral("\u0301\u0301") << loneMark + QStringLiteral("\u0301");
    QTest::newRow("accent on a letter") << QStringLiteral("e\u0301\u0302") << QStringLiteral("e\u0301\u0302");
    QTest::newRow("a run of marks past its 30th") << QStringLiteral("e") + QString(QChar(0x0301)).repeated(32) << QStringLiteral("e") + QString(QChar(0x0301)).repeated(30) + loneMark + loneMark;
    QTest::newRow("a tag beyond the BMP") << QStringLiteral("1") + QString::fromUcs4(U"\U000E0041") << QStringLiteral("1") + format + wordJoiner;
    QTest::newRow("break and override") << QStringLiteral("\n") + rlo + QStringLiteral("1.5") << QStringLiteral("\u240A") + rlo + QStringLiteral("1.5");
    // clang-format on
}

// The quote is drawn as the table says, as a run of its own in the sentence;
// it is spoken as typed.
void TestMessageText::quotedTextDrawnAs()
{
    QFETCH(QString, typed);
    QFETCH(QString, drawnQuote);
    QCOMPARE(DrawnQuote(typed), drawnQuote);
    const QString message = InBox(NotANumber(typed.toStdString()));
    const MessageText text(message, Quote{1, typed.size()});
    QCOMPARE(
        text.drawn(), message.left(1) + QChar(0x2068) + drawnQuote + QChar(0x2069) + message.mid(1 + typed.size()));
    QCOMPARE(text.spoken(), message);
}

void TestMessageText::spokenAsTypedButTheNul()
{
    // An accessibility bus cannot carry a NUL.
    QCOMPARE(SpokenText(QStringLiteral("1") + QChar(u'\0') + QStringLiteral("5")), QStringLiteral("1\u24005"));
    const MessageText plain(QStringLiteral("no quote"), std::nullopt);
    QCOMPARE(plain.drawn(), plain.spoken());
}

void TestMessageText::positionsBetweenSpokenAndDrawn()
{
    // "'abc' x": the isolate's marks stand before "a" and after "c".
    const MessageText text(QStringLiteral("'abc' x"), Quote{1, 3});
    for (int spoken = 0; spoken <= text.spoken().size(); ++spoken) {
        const int drawn = text.drawnPosition(spoken);
        QCOMPARE(text.drawn().mid(drawn, 1), text.spoken().mid(spoken, 1));
        QCOMPARE(text.spokenPosition(drawn), spoken);
    }
}

QTEST_GUILESS_MAIN(TestMessageText)
#include "TestMessageText.moc"
