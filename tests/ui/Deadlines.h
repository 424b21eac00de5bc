// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// How long the window and application tests wait, each deadline named for
// what it waits for. Every one is scaled by COMPARE_TIMEOUT_SCALE, which the
// build sets for every test (the CMake setting of the same name), as the
// Python tests' deadlines are: a slow machine lengthens them all at once.
#pragma once

#include <QString>
#include <QtGlobal>

namespace compare::deadline {

inline int Scaled(int milliseconds)
{
    static const double scale = [] {
        bool ok = false;
        const double value = qEnvironmentVariable("COMPARE_TIMEOUT_SCALE").toDouble(&ok);
        return ok && value > 0 ? value : 1.0;
    }();
    return static_cast<int>(milliseconds * scale);
}

// A window shown, exposed or activated by the platform (under wine, by its
// window manager).
inline int WindowActive()
{
    return Scaled(10000);
}

// An error box, once shown, becoming the modal window that holds the input,
// and its OK button taking the focus.
inline int BoxTakesInput()
{
    return Scaled(5000);
}

// A widget catching up with what the test did: focus, size, colours, a
// count of boxes.
inline int Settles()
{
    return Scaled(5000);
}

// A program the test started (the C library's locale tool) ending.
inline int ProcessEnds()
{
    return Scaled(10000);
}

} // namespace compare::deadline
