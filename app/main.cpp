// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "konchoidaapplication.h"
#include "tform1.h"

#include <cstdio>
#include <exception>
#include <memory>

#include <unistd.h>

namespace {

QtMessageHandler defaultMessageHandler = nullptr;

// A window that cannot be made ends the program with a message and exit code 1, never with an
// abort and a core dump.
[[noreturn]] void failStart(const QString &reason)
{
    std::fprintf(stderr, "Application Error\n%s\n", qUtf8Printable(reason));
    std::fflush(stderr);
    _exit(1);
}

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg)
        failStart(message);
    defaultMessageHandler(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    defaultMessageHandler = qInstallMessageHandler(handleMessage);

    // Qt gets nothing but the program's name: no argument changes what the program does.
    char fallbackName[] = "konchoida";
    char *qtArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    int qtArgc = 1;
    KonchoidaApplication application(qtArgc, qtArgv);

    std::unique_ptr<TForm1> Form1;
    try {
        Form1 = std::make_unique<TForm1>();
    } catch (const std::exception &error) {
        failStart(QString::fromLocal8Bit(error.what()));
    }
    Form1->show();
    Form1->activateWindow();
    return application.exec();
}
