// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

#include "MessageText.h"

#include <vector>

namespace {

// Unicode's first strong isolate and pop directional isolate: what lies
// between them is laid out as a run of its own, which takes its direction
// from its first strong letter and moves nothing around it.
constexpr QChar kFirstStrongIsolate(0x2068);
constexpr QChar kPopDirectionalIsolate(0x2069);

bool IsIsolateInitiator(QChar c)
{
    return c.direction() == QChar::DirLRI || c.direction() == QChar::DirRLI || c.direction() == QChar::DirFSI;
}

// The direction controls that the isolate around a quoted text already
// keeps in it: embeddings, overrides and isolates.
bool IsDirectionControl(char32_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool IsCombiningMark(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing;
}

// Which characters of a quoted text the box draws as a visible mark, and
// as what: each would otherwise show as nothing, break the sentence, or
// look like something the rules allow ("1" and a no-break space reads as
// "1 "). 0: drawn as it is.
//   C0 controls U+0000 to U+001F       their pictures, U+2400 to U+241F (␀ … ␟)
//   DEL                                ␡ U+2421
//   NEL, U+2028, U+2029 (breaks)       ␤ U+2424
//   other format characters (Cf): zero width space and joiners, direction
//   marks, the byte order mark, soft hyphens, tags; not the direction
//   controls that the isolate keeps                   ⬚ U+2B1A
//   spaces (Zs) other than U+0020      ␣ U+2423
//   a combining mark (Mn, Me) that follows anything but a letter or
//   another combining mark, and every mark of a run past its 30th
//   (Unicode's stream-safe limit, UAX #15: no text needs more, and a
//   stack of thousands takes seconds to lay out)      ◌ U+25CC
// stacked: how many combining marks come right before c.
constexpr int kLongestStack = 30;
char16_t VisibleMark(char32_t c, char32_t previous, int stacked)
{
    if (c < 0x20)
        return static_cast<char16_t>(0x2400 + c);
    if (c == 0x7F)
        return 0x2421;
    if (c == 0x85 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
        return 0x2424;
    const QChar::Category category = QChar::category(c);
    if (category == QChar::Other_Format && !IsDirectionControl(c))
        return 0x2B1A;
    if (category == QChar::Separator_Space && c != 0x20)
        return 0x2423;
    if (IsCombiningMark(c) && ((!QChar::isLetter(previous) && !IsCombiningMark(previous)) || stacked >= kLongestStack))
        return 0x25CC;
    return 0;
}

} // namespace

QString SpokenText(const QString& message)
{
    QString spoken = message;
    spoken.replace(QChar(u'\0'), QChar(0x2400));
    return spoken;
}

QString DrawnQuote(QString text)
{
    constexpr QChar kWordJoiner(0x2060);
    std::vector<qsizetype> open;
    char32_t previous = 0;
    int stacked = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(c, text.at(i + 1)) : c.unicode();
        if (IsIsolateInitiator(c)) {
            open.push_back(i);
        } else if (c.direction() == QChar::DirPDI) {
            if (open.empty())
                text[i] = kWordJoiner;
            else
                open.pop_back();
        } else if (const char16_t mark = VisibleMark(code, previous, stacked)) {
            text[i] = QChar(mark);
            if (pair)
                text[i + 1] = kWordJoiner;
        }
        stacked = IsCombiningMark(code) ? stacked + 1 : 0;
        previous = code;
        if (pair)
            ++i;
    }
    for (const qsizetype i : open)
        text[i] = kWordJoiner;
    return text;
}

MessageText::MessageText(const QString& message, std::optional<Quote> quoted) : spoken_(SpokenText(message))
{
    if (!quoted) {
        drawn_ = spoken_;
        return;
    }
    start_ = quoted->at;
    end_ = quoted->at + quoted->size;
    drawn_ = spoken_.left(start_) + kFirstStrongIsolate + DrawnQuote(spoken_.mid(start_, quoted->size))
             + kPopDirectionalIsolate + spoken_.mid(end_);
}
