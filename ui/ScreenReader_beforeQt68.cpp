// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// Qt before 6.8, which has no announcements, on Linux and the other Unix
// systems: Orca is told through what it does with elements. It speaks a
// notification as it is shown and an alert as it opens, reading their names
// and text.
#include "ScreenReader.h"

#include <QAccessibleEvent>
#include <QString>
#include <QWidget>

QAccessible::Role AnnouncingLineRole()
{
    return QAccessible::Notification;
}

void AnnounceLine(QWidget* line, const QString& /*text*/)
{
    // The line's name is its text.
    QAccessibleEvent changed(line, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    QAccessibleEvent shown(line, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

void AnnounceAlert(QWidget* box, const QString& /*message*/)
{
    QAccessibleEvent alert(box, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}
