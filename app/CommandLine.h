// The two options the program answers itself, --help and --version.
#pragma once

#include <optional>

// Shows the help or the version (on standard output) when asked for and
// returns the exit code; returns nothing otherwise. Needs no display, so it
// runs before the application object exists. Every other argument is left
// to Qt, which takes its own (-style, -platform...) as before.
std::optional<int> AnswerInformationOptions(int argc, char** argv);
