// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// Controls whose keyboard focus can always be seen, whatever the style.
#pragma once

#include <QLineEdit>
#include <QPushButton>

// Draws a dotted frame inside itself while it has the focus. Fusion draws a
// default button the same with and without the focus, and the light Windows
// 11 look changes a few pixels only: without a mark of its own, a keyboard
// user cannot tell that Enter or Space would press it.
class FocusMarkButton : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Draws a line in the highlight colour inside its frame while it has the
// focus. The Windows 10 look, drawn without Windows' themes (as under wine,
// or with the classic theme), shows a focused box by its caret alone.
class FocusMarkLineEdit : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

protected:
    void paintEvent(QPaintEvent* event) override;
};
