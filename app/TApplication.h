// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// The application object: title, icon, decimal separator and the one place
// that reports errors.
#pragma once

#include "ErrorBox.h"
#include "ErrorReporter.h"
#include "Platform.h"

#include <QApplication>

#include <exception>
#include <optional>

class TApplication : public QApplication, public ErrorReporter {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);

    // Shows an error in the error box and returns when it is dismissed.
    void reportError(std::exception_ptr error) noexcept override;
    // The same for a refusal, except while a box is already showing: the
    // refusal then came from keys sent before that box opened, and one box
    // for them is enough.
    void reportError(const QString& message) noexcept override;

    // The executable's file name without its directory, cut at the first
    // ".", every character after the first in lower case.
    static QString titleFromExecutable(const QString& path);
    // A message as the error box shows it: with a final "." unless it is
    // empty or already ends in "." or a character that sorts before it.
    // Messages are written without their full stop, as the platform's own
    // error texts are; a message that ends in a space or punctuation of its
    // own (most of which sort before ".") is shown as it is.
    static QString errorBoxText(const QString& message);

    // Light or dark, as the desktop asks (Platform.h): dark colours where it
    // asks for dark and the platform's own colours are light (GNOME's); a
    // desktop that gives dark colours of its own (KDE) keeps them, and light
    // or no preference brings back the platform's colours exactly.
    void followColorScheme(ColorScheme scheme);
    // The dark colours: GNOME's own (Adwaita's dark style).
    static QPalette darkPalette();

protected:
    bool event(QEvent* event) override;

private:
    void readDecimalSeparator();
    void showErrorBox(const QString& message, std::optional<ErrorBox::Quoted> quoted);

    bool showingBox_ = false;
    bool darkPaletteSet_ = false;
};
