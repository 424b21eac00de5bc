// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

#include "TextLimit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QValidator>

namespace {

qsizetype ClipboardLength(QClipboard::Mode mode)
{
    return QGuiApplication::clipboard()->text(mode).size();
}

// Every edit the line edit makes itself (a key, a paste, a drop, an input
// method's commit) is checked by its validator, and one found invalid is
// undone by the edit exactly, its undo history intact, and reported by its
// inputRejected(). The validator sees the whole new text, so no kind of
// character slips past it.
class LengthValidator : public QValidator {
public:
    LengthValidator(qsizetype maxLength, QObject* parent) : QValidator(parent), maxLength_(maxLength) {}

    State validate(QString& input, int& /*pos*/) const override
    {
        return input.size() <= maxLength_ ? Acceptable : Invalid;
    }

private:
    qsizetype maxLength_;
};

} // namespace

TextLimit::TextLimit(QLineEdit* edit, qsizetype maxLength)
    : QObject(edit),
      edit_(edit),
      maxLength_(maxLength),
      accepted_(edit->text()),
      acceptedCursor_(edit->cursorPosition())
{
    edit_->setValidator(new LengthValidator(maxLength_, this));
    // Once for each change the validator found invalid, setText's included.
    connect(edit_, &QLineEdit::inputRejected, this, &TextLimit::refused);
    edit_->installEventFilter(this);
    // setText, which a screen reader's editable-text calls use too, replaces
    // the text in one piece that the edit does not undo: put it back.
    connect(edit_, &QLineEdit::textChanged, this, &TextLimit::keepWithinLimit);
    connect(edit_, &QLineEdit::cursorPositionChanged, this, [this](int, int position) {
        if (edit_->text().size() <= maxLength_)
            acceptedCursor_ = position;
    });
}

void TextLimit::keepWithinLimit(const QString& text)
{
    if (text.size() <= maxLength_) {
        accepted_ = text; // shared, not copied
        return;
    }
    const int cursor = acceptedCursor_;
    edit_->setText(accepted_);
    edit_->setCursorPosition(cursor);
}

bool TextLimit::refuseUnlessFits(qsizetype inserted, Insertion insertion)
{
    const qsizetype replaced = insertion == Insertion::ReplacesSelection ? edit_->selectedText().size() : 0;
    if (edit_->text().size() - replaced + inserted <= maxLength_)
        return false;
    emit refused();
    return true;
}

bool TextLimit::eventFilter(QObject* watched, QEvent* event)
{
    // Pastes and drops are measured before the edit takes them: it would
    // keep an undo step for every character of a text of any size only to
    // undo them all again.
    if (watched != edit_ || edit_->isReadOnly())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste))
            return refuseUnlessFits(ClipboardLength(QClipboard::Clipboard), Insertion::ReplacesSelection);
        return false;
    case QEvent::MouseButtonRelease: {
        // The middle button pastes the selection where the system has one.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection())
            return refuseUnlessFits(ClipboardLength(QClipboard::Selection), Insertion::AtCursor);
        return false;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->source() == edit_ || !drop->mimeData()->hasText())
            return false; // moving its own text does not make it longer
        if (!refuseUnlessFits(drop->mimeData()->text().size(), Insertion::AtCursor))
            return false;
        drop->ignore();
        return true;
    }
    case QEvent::ContextMenu: showContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos()); return true;
    default: return false;
    }
}

void TextLimit::showContextMenu(const QPoint& globalPos)
{
    // The edit's own menu, with Paste measured first like Ctrl+V.
    QMenu* menu = edit_->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Found by the name the line edit gives it, which no translation
    // changes. Where Qt names none of its actions (6.4 does not), it is
    // found by its text, in the translation the line edit gave it.
    const auto isPaste = [](const QAction* action) {
        if (!action->objectName().isEmpty())
            return action->objectName() == QLatin1String("edit-paste");
        return action->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste");
    };
    for (QAction* action : menu->actions()) {
        if (!isPaste(action))
            continue;
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, [this] {
            if (!refuseUnlessFits(ClipboardLength(QClipboard::Clipboard), Insertion::ReplacesSelection))
                edit_->paste();
        });
    }
    menu->popup(globalPos);
}
