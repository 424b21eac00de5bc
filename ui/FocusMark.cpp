// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

#include "FocusMark.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace {

// The mark stays this many pixels inside the button's edge.
constexpr int kInsideTheEdge = 3;

double RelativeLuminance(QColor colour)
{
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

// The first colour on the way from background to towards, in tenths, that
// stands out from background; towards itself if none does.
QColor StandingOut(QColor background, QColor towards)
{
    constexpr int kSteps = 10;
    for (int step = 1; step < kSteps; ++step) {
        const double t = double(step) / kSteps;
        const QColor mixed = QColor::fromRgbF(float(background.redF() + t * (towards.redF() - background.redF())),
            float(background.greenF() + t * (towards.greenF() - background.greenF())),
            float(background.blueF() + t * (towards.blueF() - background.blueF())));
        if (ContrastRatio(mixed, background) >= kVisibleContrast)
            return mixed;
    }
    return towards;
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

bool FocusMarkLineEdit::styleFrameStandsOut() const
{
    // The style's frame drawn on the window's colour: on each side, one of
    // its outer pixels must stand out from the window.
    constexpr int kFrameDepth = 3;
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QColor window = palette().color(QPalette::Window);
    QImage frame(size(), QImage::Format_ARGB32_Premultiplied);
    frame.fill(window);
    QPainter painter(&frame);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    painter.end();
    const int right = frame.width() - 1, bottom = frame.height() - 1;
    const QPoint middle(frame.width() / 2, frame.height() / 2);
    const std::pair<QPoint, QPoint> sides[] = {{{middle.x(), 0}, {0, 1}}, {{middle.x(), bottom}, {0, -1}},
        {{0, middle.y()}, {1, 0}}, {{right, middle.y()}, {-1, 0}}};
    return std::all_of(std::begin(sides), std::end(sides), [&](const std::pair<QPoint, QPoint>& side) {
        for (int inward = 0; inward < kFrameDepth; ++inward) {
            if (ContrastRatio(frame.pixelColor(side.first + inward * side.second), window) >= kVisibleContrast)
                return true;
        }
        return false;
    });
}

void FocusMarkLineEdit::drawFrameThatStandsOut()
{
    // Fusion draws the frame in the window's colour made darker by two
    // fifths: 1.9:1 from a light window, 1.1:1 from a dark one; Windows 11's
    // look, and Windows 10's under wine, a light grey line on three sides.
    // Where the style's frame stands out too little, an outline over it in
    // the colour nearest the window's that stands out enough, on the way to
    // the highlight's with the focus where one stands out, else the text's.
    if (styleFrameStandsOut())
        return;
    const QColor window = palette().color(QPalette::Window);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(0.5, 0.5);
    QColor outline = StandingOut(window, palette().color(QPalette::WindowText));
    if (hasFocus()) {
        const QColor highlight = StandingOut(window, palette().color(QPalette::Highlight));
        if (ContrastRatio(highlight, window) >= kVisibleContrast)
            outline = highlight;
    }
    painter.setPen(outline);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0, 0, -1, -1), 2, 2);
}

void FocusMarkLineEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    drawFrameThatStandsOut();
    if (!hasFocus())
        return;
    // Just inside the style's frame, clear of the text.
    const QColor highlight = palette().color(QPalette::Highlight);
    const bool standsOut = ContrastRatio(highlight, palette().color(QPalette::Base)) >= kVisibleContrast;
    QPainter painter(this);
    painter.setPen(QPen(standsOut ? highlight : palette().color(QPalette::Text), 1));
    painter.drawRect(rect().adjusted(2, 2, -3, -3));
}
