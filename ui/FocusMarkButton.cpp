#include "FocusMarkButton.h"

#include <QPainter>
#include <QStyleOptionButton>

void FocusMarkButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (!hasFocus())
        return;
    QStyleOptionButton option;
    initStyleOption(&option);
    // Where the style itself would put a focus frame, in the button's text
    // colour: as plain to see in a dark look as in a light one.
    const QRect frame = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
    QPainter painter(this);
    QPen pen(palette().color(QPalette::ButtonText), 1, Qt::DotLine);
    painter.setPen(pen);
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
}
