/*
 * Starts the program step by step: either argument check can end it with its own exit code, and
 * Form1 is built last, so it is destroyed before application.
 */
#include "CommandLine.h"
#include "DisplayPluginGuard.h"
#include "Platform.h"
#include "TApplication.h"
#include "Unit1.h"

#include <optional>

int main(int argc, char* argv[])
{
    if (const auto exitCode = AnswerInformationOptions(argc, argv))
        return *exitCode;
    HoldRunningMutex();
    PrepareQtEnvironment();
    // The optional lets the guard end right after the screen check, not with main.
    std::optional<DisplayPluginGuard> guard(std::in_place, argc, argv);
    TApplication application(argc, argv);
    guard->requireScreen();
    guard.reset();
    if (const auto exitCode = RefuseUnknownArguments())
        return *exitCode;
    TForm1 Form1(application);
    ShowAsStarted(Form1);
    return application.exec();
}
