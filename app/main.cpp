// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

#include "CommandLine.h"
#include "DisplayPluginGuard.h"
#include "PlatformStart.h"
#include "TApplication.h"
#include "Unit1.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

namespace {

// Once the window has closed, nothing is left to save. Qt 6.4's Wayland
// platform can wait for ever as the application object goes: its destructor
// waits for Qt's event thread, which waits in wl_display_read_events for a
// read that never comes (seen under load, with the window gone and the
// process left behind). A teardown that takes that long ends the process
// with the status the program had.
void EndIfTeardownHangs(int status)
{
    std::thread([status] {
        std::this_thread::sleep_for(std::chrono::seconds(5));
        std::_Exit(status);
    }).detach();
}

} // namespace

int main(int argc, char* argv[])
{
    const CommandLine commandLine = ReadCommandLine(argc, argv);
    if (const auto exitCode = AnswerInformationOptions(commandLine))
        return *exitCode;
    if (const auto exitCode = RefuseWhatQtMustNotTake(commandLine))
        return *exitCode;
    HoldRunningMutex();
    PrepareQtEnvironment();
    std::optional<DisplayPluginGuard> guard(std::in_place, commandLine);
    TApplication application(argc, argv, commandLine.program);
    guard->requireScreen();
    guard.reset();
    if (const auto exitCode = RefuseUnknownArguments())
        return *exitCode;
    TForm1 Form1(application);
    ShowAsStarted(Form1);
    const int status = application.exec();
    EndIfTeardownHangs(status);
    return status;
}
