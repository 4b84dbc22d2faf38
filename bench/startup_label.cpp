// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor of konchoida's start-up: the smallest Qt Widgets program that shows a window, one
// label, ended at its first frame as startup_window is. Given WIDTHxHEIGHT, the label's window
// takes that size, so that its backing store is as large as the measured window's.
#include "firstframequit.h"

#include <QApplication>
#include <QLabel>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Konchoida"));
    if (argc > 1) {
        int width = 0;
        int height = 0;
        char end = 0;
        if (std::sscanf(argv[1], "%dx%d%c", &width, &height, &end) != 2 || width <= 0 || height <= 0)
            qFatal("usage: startup_label [WIDTHxHEIGHT]");
        label.resize(width, height);
    }
    new FirstFrameQuit(&label);
    label.show();
    return application.exec();
}
