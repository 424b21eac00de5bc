// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// Prints the environment a Windows program is given, one variable a line.
#include <cstdio>
#include <cstring>

#include <windows.h>

int main()
{
    char* block = GetEnvironmentStringsA();
    for (const char* variable = block; *variable; variable += std::strlen(variable) + 1)
        std::puts(variable);
    FreeEnvironmentStringsA(block);
}
