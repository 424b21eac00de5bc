// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// Keeps a line edit's text within a length.
#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

// Refuses every change that would make the edit's text longer than the
// limit, whichever way it comes: typing (any character), pasting by key,
// menu or middle button, dropping, input methods, a screen reader's
// editable-text calls, the program's own setText. A refused change is not
// cut to fit: the text stays exactly as it was, and refused() says so.
class TextLimit : public QObject {
    Q_OBJECT

public:
    TextLimit(QLineEdit* edit, qsizetype maxLength);

signals:
    void refused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A paste by key or menu replaces the selection; the middle button and a
    // drop from elsewhere insert where they point and keep it.
    enum class Insertion { ReplacesSelection, AtCursor };
    bool refuseUnlessFits(qsizetype inserted, Insertion insertion);
    void keepWithinLimit(const QString& text);
    void showContextMenu(const QPoint& globalPos);

    QLineEdit* edit_;
    qsizetype maxLength_;
    // The text as it last was within the limit, and its cursor, to go back
    // to when a change is made in one piece that the edit cannot undo.
    QString accepted_;
    int acceptedCursor_ = 0;
};
