// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// The Compare window: the stored form plus its two handlers.
#pragma once

#include "ErrorReporter.h"
#include "ui_Unit1.h"

#include <QWidget>

#include <array>

// The controls (Panel1, GroupBox1, Edit1, Edit2, Label1, Label2, Panel2,
// Button1, Button2) come from the stored form, built by uic.
class TForm1 : public QWidget, public Ui_TForm1 {
    Q_OBJECT

public:
    // Every error a handler raises, and every refused insertion, goes to
    // the reporter, which outlives the window.
    explicit TForm1(ErrorReporter& reporter, QWidget* parent = nullptr);

    // Compares the two boxes and shows the verdict in Panel2. Throws the
    // comparison's errors and leaves Panel2 as it was.
    void Button1Click(QObject* Sender);
    // Closes the window, which ends the program.
    void Button2Click(QObject* Sender);

    // Text height / 13: the factor the stored layout was scaled by.
    double layoutScale() const { return scale_; }

    // The controls the keyboard reaches, in their tab order.
    std::array<QWidget*, 4> focusableControls() const { return {Edit1, Edit2, Button1, Button2}; }

    // The most characters a box takes from the keyboard, the clipboard or a
    // drop. Numbers are short; a box holding megabytes would lay out its
    // whole line at every paint and keep a step of undo for each character.
    static constexpr qsizetype kMaxTextLength = 100000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyFontAndScale();
    void keepOnScreen();
    void connectHandler(QPushButton* button, void (TForm1::*handler)(QObject*));
    void reportRefusal();

    ErrorReporter& reporter_;
    double scale_ = 1.0;
};
