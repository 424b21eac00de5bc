// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

#include "ErrorBox.h"

#include "ErrorBoxAccessibility.h"
#include "MessageView.h"
#include "PlatformLook.h"
#include "ScreenReader.h"

#include <QAccessible>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <algorithm>

namespace {

// A typed or pasted text makes a message of up to the boxes' limit, a
// hundred thousand characters, on one line or many. The box stays within
// this share of the screen; the rest is a scroll away.
constexpr double kScreenShare = 0.5;

// Whether the box keeps window from input: any window of the program's but
// the box and what it opened itself (a menu of the message's).
bool BlockedBy(const QWindow& window, const QWidget& box)
{
    const QWindow* own = box.windowHandle();
    if (!own || QGuiApplication::modalWindow() != own)
        return false;
    for (const QWindow* opened = &window; opened; opened = opened->transientParent()) {
        if (opened == own)
            return false;
    }
    return true;
}

} // namespace

ErrorBox::ErrorBox(const QString& title, const QString& message, QWidget* parent, std::optional<Quoted> quoted)
    : QDialog(parent), message_(message)
{
    InstallErrorBoxAccessibility();

    setObjectName(QStringLiteral("ErrorBox"));
    setWindowTitle(title);
    // A title and a close button, nothing to minimise or maximise it by:
    // the box goes with its window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    // Set before anything is measured by it.
    setFont(ErrorBoxFont(parent));

    icon_ = new QLabel(this);
    drawIcon();
    icon_->setAlignment(Qt::AlignTop);
    icon_->setAccessibleName(QStringLiteral("Error"));

    auto* view = new MessageView(MessageText(message, quoted), this);
    view_ = view;
    // A button of its own, not a button box: a button box is one more
    // unnamed panel to a screen reader, and claims OK's focus as its own.
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    // Where the style puts a message box's buttons: centred, or at the right.
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(ok_);
    if (style()->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, this))
        buttonRow->addStretch();

    auto* layout = new QGridLayout(this);
    layout->addWidget(icon_, 0, 0);
    layout->addWidget(view_, 0, 1);
    layout->addLayout(buttonRow, 1, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QSize available = screen ? screen->availableGeometry().size() : QSize(800, 600);
    const QSize bounds(qRound(available.width() * kScreenShare), qRound(available.height() * kScreenShare));
    view_->setFixedSize(view->fittingSize(bounds));

    ok_->setDefault(true);
    ok_->setFocus(Qt::OtherFocusReason);
    // The box keeps the focus from every window it blocks. A compositor that
    // knows no modal dialogs (KWin 5.27 on Wayland) minimises the box alone
    // at its minimise button and gives the focus to the window behind, where
    // no key or click then does anything: the box asks for the focus back,
    // which brings it back.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
        if (isVisible() && focused && BlockedBy(*focused, *this))
            activateWindow();
    });
    if (parent) {
        adjustSize();
        PlaceErrorBox(*this, *parent);
    }
}

QPixmap ErrorBox::stopIcon(qreal ratio) const
{
    // At the pixel density: the style's own picture where it has one of that
    // many pixels (Windows', which come in many sizes of one design), else a
    // stop sign drawn at that density, never the small one enlarged. A style
    // with one size alone (Fusion's 32 pixels) would show its picture at one
    // scale and ours at another, and an icon theme may draw each size to a
    // design of its own (Adwaita's sign is a bar at 32 pixels, a cross at 64):
    // their picture is taken only if it is sharp up to twice the density,
    // and then at that density, made smaller where fewer pixels are needed,
    // so that the box shows one picture at every scale.
    constexpr qreal kDensest = 2.0;
    const int metric = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    const QIcon icon = style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this);
    const QSize size = icon.actualSize(QSize(metric, metric));
    const QList<QSize> sizes = icon.availableSizes();
    const bool oneDesign = sizes.size() > 1 && icon.name().isEmpty(); // not an icon theme's
    const qreal needed = oneDesign ? ratio : std::max(ratio, kDensest);
    const bool sharp = sizes.isEmpty() || std::any_of(sizes.cbegin(), sizes.cend(), [&](const QSize& available) {
        return available.width() >= qCeil(size.width() * needed);
    });
    if (sharp && (oneDesign || needed == ratio))
        return icon.pixmap(size, ratio);
    if (sharp) {
        QPixmap picture = icon.pixmap(size, needed).scaled(size * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        picture.setDevicePixelRatio(ratio);
        return picture;
    }
    QPixmap drawn(size * ratio);
    drawn.setDevicePixelRatio(ratio);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(QColor(0x80, 0x00, 0x00), 1));
    painter.setBrush(QColor(0xd0, 0x10, 0x10));
    painter.drawEllipse(disc);
    const qreal inset = disc.width() * 0.3;
    const QRectF cross = disc.adjusted(inset, inset, -inset, -inset);
    painter.setPen(QPen(Qt::white, disc.width() / 8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());
    painter.end();
    return drawn;
}

void ErrorBox::drawIcon()
{
    icon_->setPixmap(stopIcon(devicePixelRatio()));
}

bool ErrorBox::event(QEvent* event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    // Moved to a screen of another density.
    if (event->type() == QEvent::DevicePixelRatioChange)
        drawIcon();
#endif
    return QDialog::event(event);
}

void ErrorBox::keyPressEvent(QKeyEvent* event)
{
    // Copies the message exactly, as a message box does.
    if (event->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(message_);
        return;
    }
    QDialog::keyPressEvent(event);
}

void ErrorBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    AnnounceAlert(this, SpokenText(message_));
}
