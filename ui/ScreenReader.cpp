#include "ScreenReader.h"

#include <QAccessibleEvent>
#include <QString>
#include <QWidget>

QAccessible::Role AnnouncingLineRole()
{
#ifdef Q_OS_WIN
    return QAccessible::StaticText;
#else
    return QAccessible::Notification;
#endif
}

void AnnounceLine(QWidget* line, const QString& text)
{
#ifdef Q_OS_WIN
    QAccessibleValueChangeEvent notification(line, text);
    QAccessible::updateAccessibility(&notification);
#else
    // AT-SPI has no event that carries text for an element without a value:
    // the reader reads the line's name.
    Q_UNUSED(text);
    QAccessibleEvent changed(line, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    QAccessibleEvent shown(line, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
#endif
}

void AnnounceAlert(QWidget* box, const QString& message)
{
#ifdef Q_OS_WIN
    QAccessibleValueChangeEvent notification(box, message);
    QAccessible::updateAccessibility(&notification);
#else
    Q_UNUSED(message);
    QAccessibleEvent alert(box, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
#endif
}
