// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor of konchoida's start-up: the smallest Qt Widgets program that shows a window, one
// label, ended at its first frame as startup_window is.
#include "firstframequit.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Konchoida"));
    new FirstFrameQuit(&label);
    label.show();
    return application.exec();
}
