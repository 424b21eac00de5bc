// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// A UI Automation client in its least: asks the window with the given title
// for its elements, as a screen reader does first, which turns on Qt's UI
// Automation support in that program.
//   AskForElements TITLE
#include <windows.h>

// From UIAutomationCoreApi.h: the object id that asks for the UI Automation
// provider.
constexpr LPARAM kUiaRootObjectId = -25;

int wmain(int argc, wchar_t** argv)
{
    const HWND window = FindWindowW(nullptr, argc > 1 ? argv[1] : L"Compare");
    if (!window)
        return 2;
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, WM_GETOBJECT, 0, kUiaRootObjectId, SMTO_ABORTIFHUNG, 20000, &result) ? 0 : 1;
}
