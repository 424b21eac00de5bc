// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// The view that shows the error box's message.
#pragma once

#include "MessageText.h"

#include <QPlainTextEdit>
#include <QStringList>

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
