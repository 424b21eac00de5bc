#include "CommandLine.h"
#include "Platform.h"
#include "TApplication.h"
#include "Unit1.h"

int main(int argc, char* argv[])
{
    if (const auto exitCode = AnswerInformationOptions(argc, argv))
        return *exitCode;
    TApplication application(argc, argv);
    TForm1 Form1([&application](std::exception_ptr error) { application.reportError(error); });
    ShowAsStarted(Form1);
    return application.exec();
}
