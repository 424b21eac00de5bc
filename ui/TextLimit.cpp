#include "TextLimit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

namespace {

qsizetype ClipboardLength(QClipboard::Mode mode)
{
    return QGuiApplication::clipboard()->text(mode).size();
}

} // namespace

TextLimit::TextLimit(QLineEdit* edit, qsizetype maxLength) : QObject(edit), edit_(edit), maxLength_(maxLength)
{
    edit_->installEventFilter(this);
}

bool TextLimit::fits(qsizetype inserted) const
{
    // What is selected is replaced.
    return edit_->text().size() - edit_->selectedText().size() + inserted <= maxLength_;
}

bool TextLimit::refuseUnlessFits(qsizetype inserted)
{
    if (fits(inserted))
        return false;
    emit refused();
    return true;
}

bool TextLimit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != edit_ || edit_->isReadOnly())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste))
            return refuseUnlessFits(ClipboardLength(QClipboard::Clipboard));
        // The line edit inserts what a key types when it is printable.
        if (!key->text().isEmpty() && key->text().front().isPrint())
            return refuseUnlessFits(key->text().size());
        return false;
    }
    case QEvent::MouseButtonRelease: {
        // The middle button pastes the selection where the system has one.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection())
            return refuseUnlessFits(ClipboardLength(QClipboard::Selection));
        return false;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->source() == edit_ || !drop->mimeData()->hasText())
            return false; // moving its own text does not make it longer
        if (!refuseUnlessFits(drop->mimeData()->text().size()))
            return false;
        drop->ignore();
        return true;
    }
    case QEvent::InputMethod: return refuseUnlessFits(static_cast<QInputMethodEvent*>(event)->commitString().size());
    case QEvent::ContextMenu: showContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos()); return true;
    default: return false;
    }
}

void TextLimit::showContextMenu(const QPoint& globalPos)
{
    // The edit's own menu, with Paste going through the limit.
    QMenu* menu = edit_->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Found by its text, in the same translation the line edit gave it.
    const QString pasteText = QLineEdit::tr("&Paste");
    for (QAction* action : menu->actions()) {
        if (action->text().section(QLatin1Char('\t'), 0, 0) != pasteText)
            continue;
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, [this] {
            if (!refuseUnlessFits(ClipboardLength(QClipboard::Clipboard)))
                edit_->paste();
        });
    }
    menu->popup(globalPos);
}
