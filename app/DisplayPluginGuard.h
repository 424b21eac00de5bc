// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// Start-up without a display: one line and exit status 1.
#pragma once

#include "CommandLine.h"

// While it lives, holds back Qt's messages and guards the start of Qt's
// platform: should no display open (none set, a wrong one, a platform plugin
// that is missing, one without a screen), the program ends with one line
// saying what was tried, and exit status 1. When the display opened, the
// held messages are passed on as they would have been.
class DisplayPluginGuard {
public:
    explicit DisplayPluginGuard(const CommandLine& commandLine);
    ~DisplayPluginGuard();

    // Called once the application object is made: ends the program the
    // same way when the platform has no screen to show a window on.
    void requireScreen();

    DisplayPluginGuard(const DisplayPluginGuard&) = delete;
    DisplayPluginGuard& operator=(const DisplayPluginGuard&) = delete;
};
