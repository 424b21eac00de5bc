// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// Controls whose keyboard focus can always be seen, whatever the style.
#pragma once

#include <QColor>
#include <QLineEdit>
#include <QPushButton>

// What shows a control's state must stand out this much from what is beside
// it (WCAG 2.2, 1.4.11, non-text contrast).
inline constexpr double kVisibleContrast = 3.0;

// WCAG 2.2's contrast ratio of two colours, from 1 (the same) to 21 (black
// and white), by their relative luminance.
double ContrastRatio(QColor a, QColor b);

// Draws a dotted frame inside itself while it has the focus, clear of its
// edge, where Windows 11 draws a default button's frame. Fusion draws a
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
// focus, or in the text colour where the highlight would not stand out from
// the box (Windows 11's dark look, without an accent colour, has a black
// highlight). The Windows 10 look, drawn without Windows' themes (as under wine,
// or with the classic theme), shows a focused box by its caret alone.
//
// Its frame stands out 3:1 from the window (kVisibleContrast), where the
// style's would not.
//
// Its paint costs the same whatever the text holds. QLineEdit measures its
// whole text with the widget's font at every paint, the caret's blink
// included, to centre the line, while it draws the text from a layout shaped
// once for each change, in the font it was given at the last font change.
// The widget's font is the same font with shaping left out, so the measure
// never shapes: a line of 100000 combining marks on one letter costs 0.7 s to
// shape, 100000 digits 10 ms. The text is drawn as shaped as ever, and lines
// up the same, since an unshaped text is no taller than the font's line
// unless marks are stacked on it.
class FocusMarkLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit FocusMarkLineEdit(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool styleFrameStandsOut() const;
    void drawFrameThatStandsOut();

    // Which font the edit is being given, from takeFont() itself.
    enum class FontChange { FromOutside, ForTheLayout, ForTheMeasure };
    void takeFont();

    FontChange fontChange_ = FontChange::FromOutside;
};
