// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// Where the window sends what goes wrong.
#pragma once

#include <QString>

#include <exception>

class QWidget;

// The one place that tells the user about an error; it never throws. A
// handler's failure arrives as the exception it threw; a refusal the window
// decided on itself arrives as its message, since nothing was thrown. The
// window is the one the error came from, which the box belongs to.
class ErrorReporter {
public:
    virtual void reportError(QWidget& window, std::exception_ptr error) noexcept = 0;
    virtual void reportError(QWidget& window, const QString& message) noexcept = 0;

protected:
    ~ErrorReporter() = default;
};
