// SPDX-FileCopyrightText: 2026 The Compare developers
// SPDX-License-Identifier: MIT

// The yardstick for start-up time and memory: the same Designer form with
// plain Qt and nothing else of ours (but the focus mark of its boxes and buttons), no font,
// no handlers, no core.
#include "ui_Unit1.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    Ui_TForm1 form;
    form.setupUi(&window);
    window.show();
    return application.exec();
}
