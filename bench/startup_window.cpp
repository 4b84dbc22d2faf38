// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// konchoida's start-up as the program makes it (the application, the window, shown and
// activated), ended at the window's first frame.
#include "firstframequit.h"
#include "konchoidaapplication.h"
#include "tform1.h"

int main(int argc, char *argv[])
{
    KonchoidaApplication application(argc, argv);
    TForm1 form;
    new FirstFrameQuit(&form);
    form.show();
    form.activateWindow();
    return application.exec();
}
