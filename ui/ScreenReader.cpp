#include "ScreenReader.h"

#include <QAccessibleEvent>
#include <QEvent>
#include <QString>
#include <QWidget>

namespace {

// Sends what a reader is to speak of a widget; every system's bridge turns
// it into its own event (AT-SPI's announcement, UI Automation's
// notification).
void Notify(QWidget* source, const QString& text)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent announcement(source, text);
    QAccessible::updateAccessibility(&announcement);
#else
    // Qt 6.4's UI Automation bridge raises a notification for a value change
    // that carries text; AT-SPI has no event with text of its own.
    QAccessibleValueChangeEvent notification(source, text);
    QAccessible::updateAccessibility(&notification);
#endif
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
            QMetaObject::invokeMethod(box_, [box = box_, text = text_] { Notify(box, text); }, Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }

private:
    QWidget* box_;
    QString text_;
};

// Before Qt 6.8 a reader on Linux is told through what it does with
// elements: it speaks a notification as it is shown and an alert as it
// opens, reading their names and text.
constexpr bool kTellByElements =
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0) || defined(Q_OS_WIN)
    false;
#else
    true;
#endif

} // namespace

QAccessible::Role AnnouncingLineRole()
{
    return kTellByElements ? QAccessible::Notification : QAccessible::StaticText;
}

void AnnounceLine(QWidget* line, const QString& text)
{
    if (!kTellByElements) {
        Notify(line, text);
        return;
    }
    QAccessibleEvent changed(line, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    QAccessibleEvent shown(line, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

void AnnounceAlert(QWidget* box, const QString& message)
{
    if (!kTellByElements) {
        box->installEventFilter(new NotifyWhenActive(box, message));
        return;
    }
    QAccessibleEvent alert(box, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}
