// Start-up without a display: one line and exit status 1.
#pragma once

// While it lives, a failure of Qt to open a display (none set, a wrong one,
// a platform plugin that is missing) ends the program with one line on
// standard error saying what was tried, and exit status 1. Qt's own
// messages from that time are held back and, when the display opened,
// passed on as they would have been.
class DisplayCheck {
public:
    DisplayCheck(int argc, char** argv);
    ~DisplayCheck();

    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;
};
