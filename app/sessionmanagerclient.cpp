// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sessionmanagerclient.h"

#include "closeguard.h"
#include "sessionmanagerhelper.h"
#include "windowtexts.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <X11/SM/SMlib.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

// Runs the window's side of a session manager connection that a child process holds. The
// constructor spawns that helper and sends it an open request; a socket notifier then calls
// readHelper, which cuts the incoming bytes into lines for handle, and handle turns them into
// saves, questions to the CloseGuard or the end of the program. Replies go back through tell. The
// flags m_opening, m_connected, m_saving and m_interacting decide which messages count, and
// endHelper clears all four when it drops the helper.
extern char **environ;

namespace {

// Reaps a helper that has ended or been told to; one that is slow to go is looked at again,
// never waited for on the GUI thread.
void reap(int pid, int triesLeft = 50)
{
    // waitpid with WNOHANG gives 0 only while the child still runs; a reaped child or an error
    // ends the retries. At 50 tries, 100 ms apart, a helper is looked at for about five seconds.
    if (pid <= 0 || ::waitpid(pid, nullptr, WNOHANG) != 0 || triesLeft == 0)
        return;
    QTimer::singleShot(100, [pid, triesLeft] { reap(pid, triesLeft - 1); });
}

} // namespace

std::string SessionManagerClient::takeManagerAddress()
{
    const char *value = std::getenv(kAddressVariable);
    std::string address = value ? value : "";
    // The value was copied first, because getenv's pointer leads into the environment that this
    // changes. A second call returns an empty string.
    unsetenv(kAddressVariable);
    return address;
}

SessionManagerClient::SessionManagerClient(const std::string &address,
                                           const std::string &previousId, CloseGuard &closeGuard,
                                           QObject *parent)
    : QObject(parent), m_closeGuard(closeGuard)
{
    // With no address there is no helper: m_channel stays -1, so tell does nothing and isConnected
    // stays false.
    if (!address.empty())
        open(address, previousId);
}

void SessionManagerClient::open(const std::string &address, const std::string &previousId)
{
    int ends[2];
    // Both ends close on exec, so the helper keeps only the copy made as its descriptor 3. If it
    // also inherited the window's end, it would not see the socket end when the window goes.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        qWarning("%s", qUtf8Printable(WindowTexts::noSessionManager(
                           QString::fromLocal8Bit(std::strerror(errno)))));
        return;
    }
    // The real path is needed for the restart command, where /proc/self/exe would name whichever
    // process opens it. It also serves as the second choice for the spawn.
    const std::string program =
        QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    // The helper is this program started afresh, its end of the socket as its descriptor 3.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], SessionManagerHelper::kHelperChannel);
    std::string self = "/proc/self/exe";
    std::string option = SessionManagerHelper::kHelperOption;
    char *argv[] = {self.data(), option.data(), nullptr};
    pid_t pid = -1;
    // posix_spawn returns the error number instead of setting errno, which is why the warning
    // below uses failure.
    int failure = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
    if (failure != 0) {
        std::string file = program;
        argv[0] = file.data();
        failure = posix_spawn(&pid, file.c_str(), &actions, nullptr, argv, environ);
    }
    // After the spawn the window gives up its copy of the helper's end; while it stayed open,
    // reading would not report the end of a helper that has gone.
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (failure != 0) {
        ::close(ends[0]);
        qWarning("%s", qUtf8Printable(WindowTexts::noSessionManager(
                           QString::fromLocal8Bit(std::strerror(failure)))));
        return;
    }
    m_helperPid = pid;
    // The descriptor is made non-blocking because readHelper reads until EAGAIN; a blocking read
    // would hold the GUI thread there.
    m_channel = ends[0];
    ::fcntl(m_channel, F_SETFL, ::fcntl(m_channel, F_GETFL) | O_NONBLOCK);
    m_opening = true;
    // The helper expects exactly these five words. An empty previousId still counts as one, since
    // it leaves two tabs side by side.
    tell({"open", address, previousId, program, std::to_string(::getpid())});
    m_notifier = new QSocketNotifier(m_channel, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SessionManagerClient::readHelper);
    // The timer does nothing once the helper has answered or ended, as both clear m_opening. With
    // this as its context it also lapses when the client is destroyed.
    QTimer::singleShot(kConnectTimeoutMs, this, [this] {
        if (!m_opening)
            return;
        qWarning("%s", qUtf8Printable(WindowTexts::sessionManagerSilent(kConnectTimeoutMs)));
        endHelper();
    });
}

SessionManagerClient::~SessionManagerClient()
{
    // The helper closes the connection when its socket ends.
    endHelper();
}

void SessionManagerClient::tell(const std::vector<std::string> &message)
{
    if (m_channel < 0)
        return;
    const std::string text = SessionManagerHelper::line(message);
    // A few short lines: the socket's buffer takes them whole. A helper that has gone is
    // noticed by the reading side; MSG_NOSIGNAL keeps its end from raising SIGPIPE here.
    (void)!::send(m_channel, text.data(), text.size(), MSG_NOSIGNAL);
}

void SessionManagerClient::readHelper()
{
    char chunk[1024];
    for (;;) {
        const ssize_t n = ::read(m_channel, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            break;
        if (n <= 0 || m_received.size() > 65536) {
            // The helper has ended: the manager went away, or crashed it.
            if (m_opening)
                qWarning("%s", qUtf8Printable(WindowTexts::sessionManagerBroke()));
            endHelper();
            return;
        }
        m_received.append(chunk, static_cast<std::size_t>(n));
    }
    // An unfinished line waits in m_received for the next read: from "interact\ndi", "interact" is
    // handled and "di" kept. The channel is tested again for each line because handle may have
    // called endHelper.
    for (std::size_t newline; m_channel >= 0 && (newline = m_received.find('\n')) != std::string::npos;) {
        const std::string line = m_received.substr(0, newline);
        m_received.erase(0, newline + 1);
        handle(SessionManagerHelper::words(line));
    }
}

void SessionManagerClient::handle(const std::vector<std::string> &message)
{
    // There is a first word even for an empty line, since words returns at least one element.
    const std::string &kind = message[0];
    if (m_opening) {
        if (kind == "opened" && message.size() == 2) {
            m_opening = false;
            m_connected = true;
            m_clientId = message[1];
        } else if (kind == "failed") {
            m_opening = false;
            qWarning("%s", qUtf8Printable(WindowTexts::noSessionManager(QString::fromStdString(
                               message.size() > 1 ? message[1] : std::string()))));
            endHelper();
        }
        return;
    }
    if (kind == "save-yourself" && message.size() == 3)
        saveYourself(message[1] == "1", std::atoi(message[2].c_str()));
    else if (kind == "interact")
        interact();
    else if (kind == "interact-refused" && m_interacting) {
        m_interacting = false;
        finishSave();
    } else if (kind == "die")
        die();
    else if (kind == "shutdown-cancelled")
        shutdownCancelled();
    else if (kind == "gone")
        endHelper();
}

// Can be called repeatedly and at any stage: the notifier, channel and process are each released
// only if present and then marked as gone.
void SessionManagerClient::endHelper()
{
    m_opening = false;
    m_connected = false;
    delete m_notifier;
    m_notifier = nullptr;
    if (m_channel >= 0)
        ::close(m_channel);
    m_channel = -1;
    if (m_helperPid > 0) {
        // One that has not answered in time may be stuck in libICE: it goes for good.
        ::kill(m_helperPid, SIGKILL);
        reap(m_helperPid);
    }
    m_helperPid = -1;
    // Nobody waits for an answer any more.
    if (m_interacting)
        m_closeGuard.sessionEndCancelled();
    m_saving = m_interacting = false;
}

void SessionManagerClient::saveYourself(bool shutdown, int interactStyle)
{
    m_saving = true;
    // The new number makes answers to earlier questions stale: if save 1 is cancelled and save 2
    // asks again, a late answer carrying 1 is ignored by answered.
    ++m_save;
    // The closing question is no error dialog: it needs leave for any interaction.
    if (!shutdown || interactStyle != SmInteractStyleAny) {
        finishSave();
        return;
    }
    m_interacting = true;
    tell({"interact-request"});
}

void SessionManagerClient::interact()
{
    if (!m_connected || !m_interacting)
        return;
    // The callback may outlive this client, so it holds a QPointer, and it carries the save number
    // that answered compares with the current one.
    m_closeGuard.sessionEndRequested(
        [client = QPointer<SessionManagerClient>(this), save = m_save](bool yes) {
            if (client)
                client->answered(save, yes);
        });
}

void SessionManagerClient::answered(unsigned long save, bool yes)
{
    if (!m_connected || !m_interacting || save != m_save)
        return;
    m_interacting = false;
    // The word says whether to cancel the shutdown, so Yes sends 0 and No sends 1. It has to
    // precede save-done, as the protocol ends the interaction before the save.
    tell({"interact-done", yes ? "0" : "1"});
    finishSave();
}

void SessionManagerClient::shutdownCancelled()
{
    if (m_interacting) {
        m_interacting = false;
        m_closeGuard.sessionEndCancelled();
    }
    // Still true only if the question was open; after an answer, finishSave has already run and a
    // second save-done would answer no save.
    if (m_saving)
        finishSave();
}

void SessionManagerClient::die()
{
    m_closeGuard.endNow();
}

void SessionManagerClient::finishSave()
{
    m_saving = false;
    tell({"save-done"});
}
