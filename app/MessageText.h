// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// The error box's message as text: as a screen reader hears it and as the
// box draws it. Needs only QtCore.
#pragma once

#include <QString>

#include <optional>

// Where a message quotes a text from outside (what was typed or pasted), in
// UTF-16 code units of the message.
struct Quote {
    qsizetype at = 0, size = 0;
};

// The message as a screen reader reads it: every character of it, a NUL
// (which an accessibility bus cannot carry) as the visible symbol U+2400.
QString SpokenText(const QString& message);

// A quoted text as it is drawn. Its own isolates that do not close within
// it would close or leave open the one around it: they become word joiners,
// which have no direction. Its embeddings and overrides end where it ends.
// What would show as nothing, break the sentence or look like something the
// rules allow is drawn as a visible mark (the table beside VisibleMark in
// MessageText.cpp). One UTF-16 unit for each: positions in it stay those of
// the text (a mark for a character beyond the BMP is followed by a word
// joiner, which shows as nothing).
QString DrawnQuote(QString text);

// The message as spoken and as drawn, and positions in one and the other:
// the drawn one has an isolate's two marks around the quoted text, which is
// laid out as a run of its own and moves nothing around it.
class MessageText {
public:
    MessageText(const QString& message, std::optional<Quote> quoted);

    const QString& spoken() const { return spoken_; }
    const QString& drawn() const { return drawn_; }

    int drawnPosition(int spoken) const
    {
        if (start_ < 0)
            return spoken;
        return spoken + (spoken >= start_ ? 1 : 0) + (spoken >= end_ ? 1 : 0);
    }
    int spokenPosition(int drawn) const
    {
        if (start_ < 0)
            return drawn;
        return drawn - (drawn > start_ ? 1 : 0) - (drawn > end_ + 1 ? 1 : 0);
    }

private:
    QString spoken_, drawn_;
    qsizetype start_ = -1, end_ = -1;
};
