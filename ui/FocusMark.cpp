// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

#include "FocusMark.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>

namespace {

// The mark stays this many pixels inside the button's edge.
constexpr int kInsideTheEdge = 3;

double RelativeLuminance(QColor colour)
{
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

} // namespace

double ContrastRatio(QColor a, QColor b)
{
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void FocusMarkButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (!hasFocus())
        return;
    QStyleOptionButton option;
    initStyleOption(&option);
    // Where the style itself would put a focus frame, in the button's text
    // colour: as plain to see in a dark look as in a light one.
    const QRect frame =
        style()
            ->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this)
            .intersected(rect().adjusted(kInsideTheEdge, kInsideTheEdge, -kInsideTheEdge, -kInsideTheEdge));
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
}

FocusMarkLineEdit::FocusMarkLineEdit(QWidget* parent) : QLineEdit(parent)
{
    takeFont();
}

void FocusMarkLineEdit::changeEvent(QEvent* event)
{
    if (event->type() != QEvent::FontChange || fontChange_ == FontChange::ForTheLayout)
        QLineEdit::changeEvent(event); // the layout takes font()
    else if (fontChange_ == FontChange::FromOutside)
        takeFont(); // the application's, the parent's or the style's font changed
}

void FocusMarkLineEdit::takeFont()
{
    // Each setFont sends a font change at once, which changeEvent passes to
    // QLineEdit or keeps from it: the layout gets the font as inherited, the
    // widget keeps it without shaping.
    fontChange_ = FontChange::ForTheLayout;
    setFont(QFont());
    QFont measure;
    measure.setStyleStrategy(QFont::StyleStrategy(font().styleStrategy() | QFont::PreferNoShaping));
    fontChange_ = FontChange::ForTheMeasure;
    setFont(measure);
    fontChange_ = FontChange::FromOutside;
}

void FocusMarkLineEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    if (!hasFocus())
        return;
    // Just inside the style's frame, clear of the text.
    const QColor highlight = palette().color(QPalette::Highlight);
    const bool standsOut = ContrastRatio(highlight, palette().color(QPalette::Base)) >= kVisibleContrast;
    QPainter painter(this);
    painter.setPen(QPen(standsOut ? highlight : palette().color(QPalette::Text), 1));
    painter.drawRect(rect().adjusted(2, 2, -3, -3));
}
