// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor for konchoida's start-up: a Qt window of the same size with nothing in it, in the
// same style, shown the same way.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    window.resize(987, 643);
    window.show();
    window.activateWindow();
    return application.exec();
}
