// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// What screen readers are told of the program's windows, beside what they
// are told as news (ScreenReader.h).
#pragma once

#include <QAccessible>

// Installs a factory of accessible interfaces the first time it is given
// it: the window's and the error box's each install theirs as the first of
// them is made.
void InstallAccessibleFactory(QAccessible::InterfaceFactory factory);

// The window to a screen reader: a frame, and a result line that keeps its
// verdict as its name.
void InstallFormAccessibility();
