// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

#include "ErrorBoxAccessibility.h"

#include "Accessibility.h"
#include "ErrorBox.h"
#include "MessageView.h"

#include <QAccessibleWidget>

#include <algorithm>

namespace {

// The message as a label that is also text: its name for the reader that
// speaks the box as it opens, its Text interface for reading it by character,
// word or line, as far as it goes.
class MessageAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit MessageAccessible(MessageView* view) : QAccessibleWidget(view, QAccessible::StaticText) {}

    // The text interface is the second base, at another address within the object than the first.
    // The cast to it has to come before the pointer becomes void*, because the caller casts that
    // straight back to QAccessibleTextInterface*.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return spoken();
        return QAccessibleWidget::text(t);
    }

    QString text(int startOffset, int endOffset) const override
    {
        // Offsets count UTF-16 units of the spoken text and the end is exclusive: 2 and 6 give the
        // four units 2 to 5.
        return spoken().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(spoken().size()); }

    int cursorPosition() const override { return spokenPosition(view()->textCursor().position()); }
    void setCursorPosition(int position) override { select(position, position); }
    int selectionCount() const override { return view()->textCursor().hasSelection() ? 1 : 0; }
    // There is at most one selection, so an index other than 0, or no selection, yields the empty
    // range 0, 0. The start is never past the end, even when the user selected backwards.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        const QTextCursor cursor = view()->textCursor();
        const bool exists = selectionIndex == 0 && cursor.hasSelection();
        *startOffset = exists ? spokenPosition(cursor.selectionStart()) : 0;
        *endOffset = exists ? spokenPosition(cursor.selectionEnd()) : 0;
    }
    void addSelection(int startOffset, int endOffset) override { select(startOffset, endOffset); }
    void setSelection(int /*selectionIndex*/, int startOffset, int endOffset) override
    {
        select(startOffset, endOffset);
    }
    // Selecting from the cursor to itself drops the selection and leaves the cursor where it was.
    void removeSelection(int /*selectionIndex*/) override { setCursorPosition(cursorPosition()); }

    QRect characterRect(int offset) const override
    {
        QTextCursor cursor(view()->document());
        const int drawn = drawnPosition(std::clamp(offset, 0, characterCount()));
        cursor.setPosition(drawn);
        QRect rect = view()->cursorRect(cursor);
        // Past the last character there is nothing to measure, so the cursor's own width stays.
        // Before it, the width is that of the character drawn, which may be a visible mark in
        // place of the one typed.
        if (offset < characterCount())
            rect.setWidth(view()->fontMetrics().horizontalAdvance(view()->text().drawn().at(drawn)));
        return {view()->viewport()->mapToGlobal(rect.topLeft()), rect.size()};
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return spokenPosition(view()->cursorForPosition(view()->viewport()->mapFromGlobal(point)).position());
    }
    void scrollToSubstring(int startIndex, int /*endIndex*/) override
    {
        // Moving the cursor is what gives the view a place to scroll to; it also drops an existing
        // selection.
        setCursorPosition(startIndex);
        view()->ensureCursorVisible();
    }
    QString attributes(int /*offset*/, int* startOffset, int* endOffset) const override
    {
        // One run of plain text.
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    MessageView* view() const { return static_cast<MessageView*>(widget()); }
    const QString& spoken() const { return view()->text().spoken(); }
    // The two isolate marks exist only in the drawn text. With a quote at 5 of size 3, spoken 5 is
    // drawn 6 and spoken 8 is drawn 10; going back, drawn 9 and 10 both give 8.
    int drawnPosition(int spoken) const { return view()->text().drawnPosition(spoken); }
    int spokenPosition(int drawn) const { return view()->text().spokenPosition(drawn); }

    // Offsets are clamped while still spoken ones, then converted. The first setPosition moves
    // anchor and cursor together, the second only the cursor, so equal offsets leave no selection.
    // textCursor() returns a copy, which takes effect only through setTextCursor().
    void select(int anchor, int position)
    {
        QTextCursor cursor = view()->textCursor();
        cursor.setPosition(drawnPosition(std::clamp(anchor, 0, characterCount())));
        cursor.setPosition(drawnPosition(std::clamp(position, 0, characterCount())), QTextCursor::KeepAnchor);
        view()->setTextCursor(cursor);
    }
};

QAccessibleInterface* ErrorBoxAccessibleFactory(const QString& /*className*/, QObject* object)
{
    if (auto* view = qobject_cast<MessageView*>(object))
        return new MessageAccessible(view);
    // The box is an alert and the message its text, which a reader reads
    // out when the box opens.
    if (auto* box = qobject_cast<ErrorBox*>(object))
        return new QAccessibleWidget(box, QAccessible::AlertMessage);
    // Null leaves other objects to the remaining factories and Qt's own.
    return nullptr;
}

} // namespace

void InstallErrorBoxAccessibility()
{
    InstallAccessibleFactory(ErrorBoxAccessibleFactory);
}
