#include "ScreenReader.h"

#include <QAccessibleEvent>
#include <QEvent>
#include <QString>
#include <QWidget>

namespace {

#ifdef Q_OS_WIN
void Notify(QWidget* source, const QString& text)
{
    QAccessibleValueChangeEvent notification(source, text);
    QAccessible::updateAccessibility(&notification);
}

// Notifies once the box is active and its focus set: a reader speaks the
// focused button as it gets the focus, and would cut short what it was
// saying.
class NotifyWhenActive : public QObject {
public:
    NotifyWhenActive(QWidget* box, const QString& text) : QObject(box), box_(box), text_(text) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == box_ && event->type() == QEvent::WindowActivate) {
            // Queued: the focus is set after the window is activated.
            QMetaObject::invokeMethod(
                box_, [box = box_, text = text_] { Notify(box, text); }, Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }

private:
    QWidget* box_;
    QString text_;
};
#endif

} // namespace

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
    Notify(line, text);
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
    box->installEventFilter(new NotifyWhenActive(box, message));
#else
    Q_UNUSED(message);
    QAccessibleEvent alert(box, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
#endif
}
