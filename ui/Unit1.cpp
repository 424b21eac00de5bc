// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

#include "Unit1.h"

#include "Accessibility.h"
#include "ScreenReader.h"
#include "TextLimit.h"

#include <compare/CompareNumbers.h>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

// The stored layout was drawn for this text height, with an 11-pixel font at
// 96 pixels per inch.
constexpr int kDesignTextHeight = 13;
constexpr int kDesignPixelSize = 11;
constexpr double kDesignDpi = 96.0;

QRect Scaled(const QRect& rect, double scale)
{
    return {static_cast<int>(std::lround(rect.x() * scale)), static_cast<int>(std::lround(rect.y() * scale)),
        static_cast<int>(std::lround(rect.width() * scale)), static_cast<int>(std::lround(rect.height() * scale))};
}

bool IsEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

bool HasShiftCtrlOrAlt(const QKeyEvent* key)
{
    return (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != Qt::NoModifier;
}

// In the German of the comparison's own two messages, which the same box
// shows.
QString TooLongMessage()
{
    return QStringLiteral("Zu lang f\u00FCr ein Zahlenfeld: es nimmt h\u00F6chstens %1 Zeichen auf")
        .arg(TForm1::kMaxTextLength);
}

} // namespace

TForm1::TForm1(ErrorReporter& reporter, QWidget* parent) : QWidget(parent), reporter_(reporter)
{
    InstallFormAccessibility();
    setupUi(this);
    applyFontAndScale();
    // The window's place on the screen: uic writes a top-level widget's size
    // alone, so the form's place is here, not in Unit1.ui.
    move(192, 107);
    keepOnScreen();

    connectHandler(Button1, &TForm1::Button1Click);
    connectHandler(Button2, &TForm1::Button2Click);

    // Reported after the refused key, paste or drop is done with, never from
    // inside the line edit.
    for (QLineEdit* edit : {Edit1, Edit2})
        connect(new TextLimit(edit, kMaxTextLength), &TextLimit::refused, this, &TForm1::reportRefusal,
            Qt::QueuedConnection);

    // Enter acts on the default button, or on Close while Close has the
    // focus. A plain window has no default-button machinery, so the
    // focusable controls pass Enter here.
    for (QWidget* control : focusableControls())
        control->installEventFilter(this);
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TForm1::applyFontAndScale()
{
    // MS Sans Serif where it exists, else a sans face of the same pixel size.
    QFont font;
    font.setFamilies(
        {QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(static_cast<int>(std::lround(kDesignPixelSize * logicalDpiY() / kDesignDpi)));
    setFont(font);

    const int textHeight = QFontMetrics(font).height();
    if (textHeight != kDesignTextHeight) {
        scale_ = static_cast<double>(textHeight) / kDesignTextHeight;
        const auto children = findChildren<QWidget*>();
        for (QWidget* child : children)
            child->setGeometry(Scaled(child->geometry(), scale_));
        resize(Scaled(rect(), scale_).size());
    }
    // Labels take the size of their text, wherever they start.
    Label1->adjustSize();
    Label2->adjustSize();
}

void TForm1::keepOnScreen()
{
    // The stored place, unless the window would then leave the screen's
    // free area (a small screen, a large scale): then moved just enough, or
    // to the area's top left where it cannot fit at all. The window
    // manager's frame is not known before the window is shown: a title bar
    // of the style's height and thin borders stand for it.
    const QScreen* shownOn = screen();
    if (!shownOn)
        return;
    const QRect available = shownOn->availableGeometry();
    constexpr int kBorder = 4;
    const QMargins frame(kBorder, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this), kBorder, kBorder);
    const QSize outer = size().grownBy(frame);
    const int x = std::max(available.left(), std::min(pos().x(), available.right() + 1 - outer.width()));
    const int y = std::max(available.top(), std::min(pos().y(), available.bottom() + 1 - outer.height()));
    move(x, y);
}

void TForm1::reportRefusal()
{
    reporter_.reportError(*this, TooLongMessage());
}

void TForm1::connectHandler(QPushButton* button, void (TForm1::*handler)(QObject*))
{
    // Handlers throw; Qt's event dispatch must never see it.
    connect(button, &QPushButton::clicked, this, [this, button, handler] {
        try {
            (this->*handler)(button);
        } catch (...) {
            reporter_.reportError(*this, std::current_exception());
        }
    });
}

void TForm1::Button1Click(QObject* /*Sender*/)
{
    const QByteArray text1 = Edit1->text().toUtf8();
    const QByteArray text2 = Edit2->text().toUtf8();
    const std::string_view verdict =
        compare::CompareNumbers({text1.constData(), static_cast<std::size_t>(text1.size())},
            {text2.constData(), static_cast<std::size_t>(text2.size())});
    Panel2->setText(QString::fromUtf8(verdict.data(), static_cast<qsizetype>(verdict.size())));
    AnnounceLine(Panel2, Panel2->text());
}

void TForm1::Button2Click(QObject* /*Sender*/)
{
    close();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Every Enter stops here: a focused button would click on it whatever the
    // modifiers, and with Shift, Ctrl or Alt held Enter does nothing.
    if (event->type() == QEvent::KeyPress && IsEnter(static_cast<QKeyEvent*>(event))) {
        QPushButton* target = watched == Button2 ? Button2 : Button1;
        if (!HasShiftCtrlOrAlt(static_cast<QKeyEvent*>(event)) && target->isEnabled() && target->isVisible())
            target->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
