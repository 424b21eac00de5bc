#include "CommandLine.h"
#include "DisplayCheck.h"
#include "Platform.h"
#include "TApplication.h"
#include "Unit1.h"

#include <optional>

int main(int argc, char* argv[])
{
    if (const auto exitCode = AnswerInformationOptions(argc, argv))
        return *exitCode;
    std::optional<DisplayCheck> displayCheck(std::in_place, argc, argv);
    TApplication application(argc, argv);
    displayCheck.reset();
    TForm1 Form1(application);
    ShowAsStarted(Form1);
    return application.exec();
}
