// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// The expected words of ExpectedTexts.h as Qt strings.
#pragma once

#include "ExpectedTexts.h"

#include <QString>

namespace compare::expected {

inline QString Q(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// As the error box shows a message: with its final ".".
inline QString InBox(std::string_view message)
{
    return Q(message) + QLatin1Char('.');
}

// For texts of thousands of characters, which QCOMPARE cuts short: both
// lengths, and where they first differ with a few characters of each from
// there. Empty where they are the same.
inline QString TextDifference(const QString& actual, const QString& expected)
{
    if (actual == expected)
        return {};
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual.at(at) == expected.at(at))
        ++at;
    const auto near = [at](const QString& text) {
        QString shown;
        for (const QChar c : text.mid(at, 8))
            shown += c.unicode() < 0x20 || c.unicode() > 0x7e
                         ? QStringLiteral("\\u%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0'))
                         : QString(c);
        return shown;
    };
    return QStringLiteral("%1 characters, expected %2; first differing at %3: \"%4\", expected \"%5\"")
        .arg(actual.size())
        .arg(expected.size())
        .arg(at)
        .arg(near(actual), near(expected));
}

} // namespace compare::expected

// QCOMPARE for long texts (TextDifference).
#define COMPARE_TEXT(actualText, expectedText)                                                                         \
    do {                                                                                                               \
        const QString compareTextDifference = compare::expected::TextDifference((actualText), (expectedText));         \
        QVERIFY2(compareTextDifference.isEmpty(), qPrintable(compareTextDifference));                                  \
    } while (false)
