// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// The error box: the stop icon, the whole message and one OK button, under
// the application's title.
#pragma once

#include "MessageText.h"

#include <QDialog>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class ErrorBox : public QDialog {
    Q_OBJECT

public:
    using Quoted = Quote;

    // The quoted text is shown as a run of its own, laid out apart from
    // the words around it, with its control characters made visible.
    ErrorBox(const QString& title, const QString& message, QWidget* parent = nullptr,
        std::optional<Quoted> quoted = std::nullopt);

    // Exactly the message: what Ctrl+C copies.
    const QString& message() const { return message_; }

    QPlainTextEdit* messageView() const { return view_; }
    QPushButton* okButton() const { return ok_; }

    // The stop icon as the box shows it at a pixel density.
    QPixmap stopIcon(qreal ratio) const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void drawIcon();

    QString message_;
    QLabel* icon_;
    QPlainTextEdit* view_;
    QPushButton* ok_;
};
