// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// The error box's message: its text as spoken and as drawn, and the view
// that shows it.
#pragma once

#include "ErrorBox.h"

#include <QPlainTextEdit>
#include <QString>
#include <QStringList>

#include <optional>

// The message as spoken and as drawn, and positions in one and the other:
// the drawn one has an isolate's two marks around the quoted text.
class MessageText {
public:
    MessageText(const QString& message, std::optional<ErrorBox::Quoted> quoted);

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

// The message, read-only, wrapped between words or, in a long run, between
// any two characters; nothing is inserted and no character is split.
class MessageView : public QPlainTextEdit {
    Q_OBJECT

public:
    MessageView(MessageText text, QWidget* parent);

    const MessageText& text() const { return text_; }

    // The width the longest line wants and the height the wrapped text then
    // takes, within the given bounds.
    QSize fittingSize(const QSize& bounds) const;

private:
    // The wrapped height of the lines at this width, counted no further than
    // the limit: a long message is never laid out just to be measured. Rows
    // are placed as QPlainTextDocumentLayout::layoutBlock() places them, with
    // the document's own text option (wrap mode, direction) and the font's
    // leading.
    int textHeight(const QStringList& lines, int width, int limit) const;

    MessageText text_;
};
