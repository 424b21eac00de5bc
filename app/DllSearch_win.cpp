// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// Where Windows takes the program's DLLs from: System32 alone, never the
// folder the program lies in, where a DLL of the same name may have been left
// (a Downloads folder, say). Windows looks there first, both for the DLLs a
// program imports and for those it loads by name as it runs; each has a
// switch of its own, and both are set here.
#include <windows.h>

#include <cstddef>
#include <cstdlib>

// The DLLs loaded as the program runs: Qt's Windows platform loads
// UIAutomationCore.dll by its bare name when a screen reader first asks for
// the window's elements, and Windows' own DLLs load others by name. The
// default search for every such load is System32 alone, set before anything
// of Qt's or ours runs: before every other static constructor (priority 101
// is the first a program may use).
__attribute__((constructor(101))) static void SearchSystem32OnlyAtRunTime()
{
    // Windows 8 and later have it; Compare runs on 10 and later. A program
    // that could not keep to System32 must not go on.
    if (!SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32))
        std::_Exit(1);
}

// The DLLs the program imports, which Windows loads before any code of the
// program runs: the load configuration tells it to take them from System32
// alone. MinGW-w64 before 14 calls that field Reserved1, 14 calls it
// DependentLoadFlags, as Windows' own headers do. GNU ld before 2.47 leaves
// the header's entry for the structure empty; windows/load-config.py fills it
// in after the link, finding the structure by its section.
namespace {
template <typename LoadConfig>
constexpr bool kNamesDependentLoadFlags = requires(LoadConfig config) { config.DependentLoadFlags; };

template <typename LoadConfig> constexpr std::size_t DependentLoadFlagsOffset()
{
    if constexpr (kNamesDependentLoadFlags<LoadConfig>)
        return offsetof(LoadConfig, DependentLoadFlags);
    else
        return offsetof(LoadConfig, Reserved1);
}

template <typename LoadConfig> constexpr LoadConfig SearchSystem32Only()
{
    LoadConfig config{};
    config.Size = sizeof(LoadConfig);
    if constexpr (kNamesDependentLoadFlags<LoadConfig>)
        config.DependentLoadFlags = LOAD_LIBRARY_SEARCH_SYSTEM32;
    else
        config.Reserved1 = LOAD_LIBRARY_SEARCH_SYSTEM32;
    return config;
}
} // namespace

// Where windows/load-config.py reads it.
static_assert(DependentLoadFlagsOffset<IMAGE_LOAD_CONFIG_DIRECTORY64>() == 0x4E);
extern "C" __attribute__((section(".loadcfg"), used)) const IMAGE_LOAD_CONFIG_DIRECTORY64 _load_config_used =
    SearchSystem32Only<IMAGE_LOAD_CONFIG_DIRECTORY64>();
