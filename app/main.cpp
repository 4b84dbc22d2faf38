// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "konchoidaapplication.h"
#include "sessionmanagerclient.h"
#include "sessionmanagerhelper.h"
#include "tform1.h"
#include "windowarguments.h"
#include "windowtexts.h"
#include "writertexts.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

QtMessageHandler defaultMessageHandler = nullptr;

// A window that cannot be made ends the program with a message and exit code 1, never with an
// abort and a core dump.
[[noreturn]] void failStart(const QString &reason)
{
    // The reason may carry outside text (a display's name): each of its lines shown as the
    // messages show outside text, so that nothing in it acts on the terminal.
    std::string lines;
    for (const QString &line : reason.split(QLatin1Char('\n')))
        lines += (lines.empty() ? "" : "\n") + konchoida::texts::shown(line.toStdString());
    std::fprintf(stderr, "%s\n%s\n", qUtf8Printable(WindowTexts::applicationError()),
                 lines.c_str());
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
    // The session manager's connection, in a process of its own (sessionmanagerhelper.h).
    if (argc == 2 && std::strcmp(argv[1], SessionManagerHelper::kHelperOption) == 0 &&
        ::fcntl(SessionManagerHelper::kHelperChannel, F_GETFD) != -1)
        return SessionManagerHelper::run(SessionManagerHelper::kHelperChannel);

    // Answered without a display: nothing of Qt is started for them.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (const std::optional<std::string> text = WindowArguments::answer(arguments)) {
        std::fputs(text->c_str(), stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }

    defaultMessageHandler = qInstallMessageHandler(handleMessage);

    // Qt gets nothing but the program's name: no argument changes what the program does.
    // Before Qt starts: the program answers the session manager itself.
    const std::string sessionManager = SessionManagerClient::takeManagerAddress();

    // The window scales itself by the screen's density, in whole device pixels, so that the
    // picture is drawn pixel for pixel; Qt's own scaling would magnify it and blur its lines.
    // An explicit QT_SCALE_FACTOR still magnifies everything.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");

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
    SessionManagerClient session(sessionManager, WindowArguments::sessionClientId(arguments),
                                 Form1->closeGuard());
    Form1->show();
    Form1->activateWindow();
    return application.exec();
}
