// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// The error box to a screen reader: an alert, and its message as a label
// that is also text, read as typed, whatever the box draws.
#pragma once

void InstallErrorBoxAccessibility();
