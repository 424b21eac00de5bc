// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// A stand-in for Windows' UIAutomationCore.dll that records what a program
// tells UI Automation, for the test of what a screen reader hears under
// wine. Installed as the system's own (Qt loads that one only), it takes
// the calls Qt's Windows plugin makes and writes each to C:\uia.log, one
// UTF-8 line each, naming the element by its control type and name:
//   tree DEPTH CONTROLTYPE "NAME" "AUTOMATIONID"   (when a client asks)
//   notification KIND PROCESSING CONTROLTYPE "NAME" "TEXT"
//   event EVENTID CONTROLTYPE "NAME"
//   property PROPERTYID CONTROLTYPE "NAME" "NEW TEXT VALUE"
// It says that clients are listening, so that Qt sends everything.
#include <windows.h>

#include <ole2.h>
#include <oleauto.h>
#include <uiautomationcore.h>

#include <cstdio>
#include <string>

namespace {

// Property ids of UI Automation, which Debian's MinGW headers define only
// for clients.
constexpr PROPERTYID kControlType = 30003;
constexpr PROPERTYID kName = 30005;
constexpr PROPERTYID kAutomationId = 30011;

void WriteLine(const std::wstring& line)
{
    static FILE* const log = _wfopen(L"C:\\uia.log", L"ab");
    if (!log)
        return;
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), bytes.data(), size, nullptr, nullptr);
    bytes += '\n';
    std::fwrite(bytes.data(), 1, bytes.size(), log);
    std::fflush(log); // the test reads while the program runs
}

// A text in quotes, its quotes, backslashes and line breaks escaped.
std::wstring Quoted(const wchar_t* text, UINT length)
{
    std::wstring quoted = L"\"";
    for (UINT i = 0; i < length; ++i) {
        switch (text[i]) {
        case L'"': quoted += L"\\\""; break;
        case L'\\': quoted += L"\\\\"; break;
        case L'\n': quoted += L"\\n"; break;
        default: quoted += text[i];
        }
    }
    return quoted + L"\"";
}

std::wstring Quoted(BSTR text)
{
    return text ? Quoted(text, SysStringLen(text)) : L"\"\"";
}

std::wstring Property(IRawElementProviderSimple* element, PROPERTYID id)
{
    VARIANT value;
    VariantInit(&value);
    std::wstring shown;
    if (element && SUCCEEDED(element->GetPropertyValue(id, &value))) {
        if (value.vt == VT_I4)
            shown = std::to_wstring(value.lVal);
        else if (value.vt == VT_BSTR)
            shown = Quoted(value.bstrVal);
    }
    VariantClear(&value);
    return shown.empty() ? (id == kControlType ? L"0" : L"\"\"") : shown;
}

std::wstring Element(IRawElementProviderSimple* element)
{
    return Property(element, kControlType) + L" " + Property(element, kName);
}

void Walk(IRawElementProviderSimple* element, int depth)
{
    WriteLine(L"tree " + std::to_wstring(depth) + L" " + Element(element) + L" " + Property(element, kAutomationId));
    IRawElementProviderFragment* fragment = nullptr;
    if (depth > 8
        || FAILED(element->QueryInterface(IID_IRawElementProviderFragment, reinterpret_cast<void**>(&fragment))))
        return;
    IRawElementProviderFragment* child = nullptr;
    fragment->Navigate(NavigateDirection_FirstChild, &child);
    while (child) {
        IRawElementProviderSimple* simple = nullptr;
        if (SUCCEEDED(child->QueryInterface(IID_IRawElementProviderSimple, reinterpret_cast<void**>(&simple)))) {
            Walk(simple, depth + 1);
            simple->Release();
        }
        IRawElementProviderFragment* next = nullptr;
        child->Navigate(NavigateDirection_NextSibling, &next);
        child->Release();
        child = next;
    }
    fragment->Release();
}

} // namespace

extern "C" {

// A client asked for the window's elements: the whole tree is written down.
__declspec(dllexport) LRESULT WINAPI UiaReturnRawElementProvider(
    HWND /*window*/, WPARAM /*wParam*/, LPARAM /*lParam*/, IRawElementProviderSimple* provider)
{
    if (provider)
        Walk(provider, 0);
    WriteLine(L"tree end");
    return 0;
}

__declspec(dllexport) HRESULT WINAPI UiaHostProviderFromHwnd(HWND /*window*/, IRawElementProviderSimple** provider)
{
    *provider = nullptr;
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaRaiseAutomationPropertyChangedEvent(
    IRawElementProviderSimple* element, PROPERTYID id, VARIANT /*oldValue*/, VARIANT newValue)
{
    WriteLine(L"property " + std::to_wstring(id) + L" " + Element(element) + L" "
              + (newValue.vt == VT_BSTR ? Quoted(newValue.bstrVal) : L"\"\""));
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaRaiseAutomationEvent(IRawElementProviderSimple* element, EVENTID id)
{
    WriteLine(L"event " + std::to_wstring(id) + L" " + Element(element));
    return S_OK;
}

// Windows 10 1709 and later; what Narrator and NVDA speak as it comes.
__declspec(dllexport) HRESULT WINAPI UiaRaiseNotificationEvent(
    IRawElementProviderSimple* element, int kind, int processing, BSTR displayString, BSTR /*activityId*/)
{
    WriteLine(L"notification " + std::to_wstring(kind) + L" " + std::to_wstring(processing) + L" " + Element(element)
              + L" " + Quoted(displayString));
    return S_OK;
}

__declspec(dllexport) BOOL WINAPI UiaClientsAreListening()
{
    return TRUE;
}

} // extern "C"
