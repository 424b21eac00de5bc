// A push button whose keyboard focus can always be seen.
#pragma once

#include <QPushButton>

// Draws a dotted frame inside itself while it has the focus, whatever the
// style. Fusion draws a default button the same with and without the focus,
// and the light Windows 11 look changes a few pixels only: without a mark of
// its own, a keyboard user cannot tell that Enter or Space would press it.
class FocusMarkButton : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};
