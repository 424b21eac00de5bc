// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

#include "MessageView.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QPlainTextDocumentLayout>
#include <QStyle>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>

namespace {

// Enough of a long line to know it fills the widest box.
constexpr qsizetype kMeasuredLine = 4096;
// Finding the end of a word costs its length at every row it wraps over: a
// run longer than this is wrapped between any two characters at once.
constexpr qsizetype kLongestWord = 4096;
// However short the message, the box is this many average characters wide.
constexpr int kNarrowestInCharacters = 30;
// Lines are measured in whole pixels but laid out in fractions, and a last
// glyph may reach past its advance: this much room keeps the longest line
// from wrapping.
constexpr int kWrapSlack = 2;

QTextOption::WrapMode WrapFor(const QString& text)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongestWord)
            return QTextOption::WrapAnywhere;
    }
    return QTextOption::WrapAtWordBoundaryOrAnywhere;
}

} // namespace

MessageView::MessageView(MessageText text, QWidget* parent) : QPlainTextEdit(parent), text_(std::move(text))
{
    const QString& shown = text_.drawn();
    setObjectName(QStringLiteral("ErrorMessage"));
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setWordWrapMode(WrapFor(shown));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Drawn like a message, not like an input box.
    QPalette shade = palette();
    shade.setColor(QPalette::Base, shade.color(QPalette::Window));
    setPalette(shade);
    // Filled before the view takes it: a view filling its own document
    // tells screen readers the drawn form as the text inserted, where
    // they are to hear the text as typed, as the view's name and Text
    // interface give it; that is told once it is in.
    auto* filled = new QTextDocument(this);
    filled->setDocumentLayout(new QPlainTextDocumentLayout(filled));
    filled->setDefaultFont(font());
    // The message is a German sentence around the text that was typed:
    // laid out left to right whatever that text starts with, which keeps
    // its own direction inside it.
    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    filled->setDefaultTextOption(option);
    filled->setPlainText(shown);
    setDocument(filled);
    QAccessibleTextInsertEvent inserted(this, 0, text_.spoken());
    QAccessible::updateAccessibility(&inserted);
}

QSize MessageView::fittingSize(const QSize& bounds) const
{
    const QFontMetrics metrics(font());
    const int margins = 2 * qCeil(document()->documentMargin()) + kWrapSlack;
    const QStringList lines = text_.drawn().split(QLatin1Char('\n'));
    int natural = metrics.averageCharWidth() * kNarrowestInCharacters;
    for (const QString& line : lines) {
        natural = std::max(natural, metrics.horizontalAdvance(line.left(kMeasuredLine)) + margins);
        if (natural >= bounds.width())
            break;
    }
    int width = std::min(natural, bounds.width());
    // Rows counted as if the scroll bar took its share: should the view
    // show it for a moment while it settles, the text still fits, and
    // the bar goes again.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    int height = margins + textHeight(lines, width - margins - scrollBar, bounds.height());
    if (height > bounds.height()) {
        // Too tall: the scroll bar takes its share of the width.
        width = std::min(width + scrollBar, bounds.width());
        height = bounds.height();
    }
    return {width, height};
}

int MessageView::textHeight(const QStringList& lines, int width, int limit) const
{
    const QTextOption option = document()->defaultTextOption();
    qreal height = 0;
    for (const QString& line : lines) {
        QTextLayout layout(line, font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine row = layout.createLine(); row.isValid() && height <= limit; row = layout.createLine()) {
            row.setLeadingIncluded(true);
            row.setLineWidth(width);
            height += row.height();
            if (row.leading() < 0)
                height += qCeil(row.leading());
        }
        layout.endLayout();
        if (height > limit)
            break;
    }
    return qCeil(height);
}
