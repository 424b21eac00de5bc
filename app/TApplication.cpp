// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

#include "TApplication.h"

#include "CommandLine.h"
#include "ErrorBox.h"
#include "PlatformRegion.h"

#include <compare/CompareNumbers.h>

#include <QIcon>
#include <QPointer>
#include <QScopedValueRollback>
#include <QWidget>

TApplication::TApplication(int& argc, char** argv, const QString& programName)
    : QApplication(argc, argv), colorScheme_(*this)
{
    // Only the application name: a display name would be appended to every
    // window title.
    setApplicationName(programName);
    // Lets desktops match the window to its launcher entry and icon.
    setDesktopFileName(QStringLiteral(COMPARE_APP_ID));
    QIcon icon;
    icon.addFile(QStringLiteral(":/compare/compare.png"));
    icon.addFile(QStringLiteral(":/compare/compare@2x.png")); // for twice the pixel density
    setWindowIcon(icon);
    readDecimalSeparator();
    WatchRegionalSettings(*this);
}

QString TApplication::errorBoxText(const QString& message)
{
    // Compares character codes: a letter or digit lies above "." (0x2E) and gets the stop, while
    // ")" (0x29) does not.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void TApplication::readDecimalSeparator()
{
    try {
        compare::SetDecimalSeparator(SystemDecimalSeparator());
    } catch (const std::invalid_argument&) {
        // A separator the library refuses must not let the exception escape into the constructor
        // or event().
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

void TApplication::reportError(QWidget& window, std::exception_ptr error) noexcept
{
    try {
        QString message;
        std::optional<ErrorBox::Quoted> quoted;
        const auto utf16 = [](const std::string& text, std::size_t at, std::size_t size) {
            return QString::fromUtf8(text.data() + at, static_cast<qsizetype>(size));
        };
        try {
            std::rethrow_exception(error);
        } catch (const compare::EConvertError& e) {
            message = utf16(e.message(), 0, e.message().size());
            if (const auto span = e.quoted())
                quoted = ErrorBox::Quoted{
                    utf16(e.message(), 0, span->at).size(), utf16(e.message(), span->at, span->size).size()};
        } catch (const compare::Exception& e) {
            message = utf16(e.message(), 0, e.message().size());
        } catch (const std::exception& e) {
            message = QString::fromUtf8(e.what());
        } catch (...) {
            message = QStringLiteral("Unknown error");
        }
        showErrorBox(window, message, quoted);
    } catch (...) {
        // Out of memory while reporting: nothing more can be shown.
    }
}

void TApplication::reportError(QWidget& window, const QString& message) noexcept
{
    if (showingBox_)
        return;
    try {
        showErrorBox(window, message, std::nullopt);
    } catch (...) {
        // As above.
    }
}

void TApplication::showErrorBox(QWidget& window, const QString& message, std::optional<ErrorBox::Quoted> quoted)
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();

    // Not every platform hands activation back when a modal box closes.
    const QPointer<QWidget> previousWindow = activeWindow();
    const QPointer<QWidget> previousFocus = focusWidget();
    // The window's own box, whichever window the platform says is active
    // (none, on Wayland, until the compositor has said so): the desktop keeps
    // it with its window, over it, and lists it with it.
    ErrorBox box(applicationName(), errorBoxText(message), &window, quoted);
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
