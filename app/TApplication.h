// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// The application object: title, icon, decimal separator and the one place
// that reports errors.
#pragma once

#include "ColorScheme.h"
#include "ErrorBox.h"
#include "ErrorReporter.h"

#include <QApplication>

#include <exception>
#include <optional>

class TApplication : public QApplication, public ErrorReporter {
    Q_OBJECT

public:
    // The program's name as ReadCommandLine found it, before Qt started.
    TApplication(int& argc, char** argv, const QString& programName);

    // Shows an error in the error box and returns when it is dismissed.
    void reportError(QWidget& window, std::exception_ptr error) noexcept override;
    // The same for a refusal, except while a box is already showing: the
    // refusal then came from keys sent before that box opened, and one box
    // for them is enough.
    void reportError(QWidget& window, const QString& message) noexcept override;

    // A message as the error box shows it: with a final "." unless it is
    // empty or already ends in "." or a character that sorts before it.
    // Messages are written without their full stop, as the platform's own
    // error texts are; a message that ends in a space or punctuation of its
    // own (most of which sort before ".") is shown as it is.
    static QString errorBoxText(const QString& message);

    // Light or dark, as the desktop asks (ColorScheme.h).
    void followColorScheme(ColorScheme scheme) { colorScheme_.follow(scheme); }

protected:
    bool event(QEvent* event) override;

private:
    void readDecimalSeparator();
    void showErrorBox(QWidget& window, const QString& message, std::optional<ErrorBox::Quoted> quoted);

    bool showingBox_ = false;
    ColorSchemeFollower colorScheme_;
};
