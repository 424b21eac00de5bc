#include "TApplication.h"

#include "ErrorBox.h"
#include "Platform.h"

#include <compare/CompareNumbers.h>

#include <QFileInfo>
#include <QIcon>
#include <QPointer>
#include <QScopedValueRollback>
#include <QWidget>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Only the application name: a display name would be appended to every
    // window title.
    setApplicationName(titleFromExecutable(applicationFilePath()));
    // Lets desktops match the window to its launcher entry and icon.
    setDesktopFileName(QStringLiteral(COMPARE_APP_ID));
    QIcon icon;
    icon.addFile(QStringLiteral(":/compare/compare.png"));
    icon.addFile(QStringLiteral(":/compare/compare@2x.png")); // for twice the pixel density
    setWindowIcon(icon);
    readDecimalSeparator();
    WatchRegionalSettings(*this);
}

QString TApplication::titleFromExecutable(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const QString stem = name.left(name.indexOf(QLatin1Char('.')));
    return stem.left(1) + stem.mid(1).toLower();
}

QString TApplication::errorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void TApplication::readDecimalSeparator()
{
    try {
        compare::SetDecimalSeparator(SystemDecimalSeparator());
    } catch (const std::invalid_argument&) {
        compare::SetDecimalSeparator(U'.');
    }
}

bool TApplication::event(QEvent* event)
{
    // The user changed the regional settings: the next comparison uses them.
    if (event->type() == QEvent::LocaleChange)
        readDecimalSeparator();
    return QApplication::event(event);
}

void TApplication::reportError(std::exception_ptr error) noexcept
{
    try {
        QString message;
        try {
            std::rethrow_exception(error);
        } catch (const compare::Exception& e) {
            message = QString::fromUtf8(e.message().data(), static_cast<qsizetype>(e.message().size()));
        } catch (const std::exception& e) {
            message = QString::fromUtf8(e.what());
        } catch (...) {
            message = QStringLiteral("Unknown error");
        }
        showErrorBox(message);
    } catch (...) {
        // Out of memory while reporting: nothing more can be shown.
    }
}

void TApplication::reportError(const QString& message) noexcept
{
    if (showingBox_)
        return;
    try {
        showErrorBox(message);
    } catch (...) {
        // As above.
    }
}

void TApplication::showErrorBox(const QString& message)
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();

    // Not every platform hands activation back when a modal box closes.
    const QPointer<QWidget> previousWindow = activeWindow();
    const QPointer<QWidget> previousFocus = focusWidget();
    ErrorBox box(applicationName(), errorBoxText(message), activeWindow());
    {
        const QScopedValueRollback<bool> showing(showingBox_, true);
        box.exec();
    }
    if (previousWindow) {
        previousWindow->activateWindow();
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        // Qt 6.4 waits for the platform to confirm; told at once, the focus
        // below lands in the window at once.
        setActiveWindow(previousWindow);
#endif
    }
    if (previousFocus)
        previousFocus->setFocus(Qt::ActiveWindowFocusReason);
}
