// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// A DLL that says it was loaded: as Windows loads it, before any function of
// it could be called, it adds its own path to C:\planted.log. Planted under
// the name of a DLL the program loads, it shows whether the program took it.
// Built with PLANTED_IID, it also carries what Qt reads from a plugin's file
// before loading it (its metadata, in the section .qtmetadata): a plugin of
// that interface, for Qt 6.8, keyed "windows", Qt's name for the platform.
#include <windows.h>

#include <array>
#include <cstddef>
#include <string_view>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID /*reserved*/)
{
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
    char line[4 * MAX_PATH + 2];
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, path, static_cast<int>(length), line, sizeof line - 2, nullptr, nullptr);
    line[bytes] = '\r';
    line[bytes + 1] = '\n';
    const HANDLE log = CreateFileW(L"C:\\planted.log", FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(log, line, static_cast<DWORD>(bytes + 2), &written, nullptr);
        CloseHandle(log);
    }
    return TRUE;
}

#ifdef PLANTED_IID
namespace {

// "QTMETADATA !", the header (metadata version 1; Qt 6.8; any x86-64, not
// a debug build), then a CBOR map: 2, the interface; 3, the class; 4, the
// plugin's own data, {"Keys": ["windows"]}.
constexpr std::array<unsigned char, 256> Metadata()
{
    std::array<unsigned char, 256> out{};
    std::size_t at = 0;
    const auto put = [&](unsigned int byte) { out[at++] = static_cast<unsigned char>(byte); };
    const auto text = [&](std::string_view string) {
        if (string.size() < 24) {
            put(0x60 + string.size());
        } else {
            put(0x78);
            put(string.size());
        }
        for (const char c : string)
            put(static_cast<unsigned char>(c));
    };
    for (const char c : std::string_view("QTMETADATA !"))
        put(static_cast<unsigned char>(c));
    for (const unsigned int byte : {1, 6, 8, 0})
        put(byte);
    put(0xA3);
    put(2);
    text(PLANTED_IID);
    put(3);
    text("Planted");
    put(4);
    put(0xA1);
    text("Keys");
    put(0x81);
    text("windows");
    return out;
}

} // namespace

extern "C" __attribute__((section(".qtmetadata"), used)) const std::array<unsigned char, 256> qt_pluginMetaDataV2 =
    Metadata();
#endif
