// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// Qt 6.8 and later: news is announced with Qt's own event, which each
// system's bridge hands on as that system's announcement (AT-SPI's
// announcement, UI Automation's notification).
#include "ScreenReader.h"

#include <QAccessibleEvent>
#include <QEvent>
#include <QString>
#include <QWidget>

namespace {

void Announce(QWidget* source, const QString& text)
{
    QAccessibleAnnouncementEvent announcement(source, text);
    QAccessible::updateAccessibility(&announcement);
}

// Announces once the box is active and its focus set: a reader speaks the
// focused button as it gets the focus, and would cut short what it was
// saying.
class AnnounceWhenActive : public QObject {
public:
    AnnounceWhenActive(QWidget* box, const QString& text) : QObject(box), box_(box), text_(text) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == box_ && event->type() == QEvent::WindowActivate) {
            // Queued: the focus is set after the window is activated.
            const auto announce = [box = box_, text = text_] { Announce(box, text); };
            QMetaObject::invokeMethod(box_, announce, Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }

private:
    QWidget* box_;
    QString text_;
};

} // namespace

QAccessible::Role AnnouncingLineRole()
{
    return QAccessible::StaticText;
}

void AnnounceLine(QWidget* line, const QString& text)
{
    Announce(line, text);
}

void AnnounceAlert(QWidget* box, const QString& message)
{
    box->installEventFilter(new AnnounceWhenActive(box, message));
}
