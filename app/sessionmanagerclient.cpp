// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sessionmanagerclient.h"

#include "closeguard.h"
#include "commandline.h"
#include "windowtexts.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

SmcConn smc(void *connection)
{
    return static_cast<SmcConn>(connection);
}

// libICE's default ends the process when the manager goes away; the program runs on alone.
void ignoreIoError(IceConn)
{
}

void setManagerProperty(SmcConn connection, const char *name, const char *type,
                 std::vector<std::string> values)
{
    std::vector<SmPropValue> propertyValues;
    for (std::string &value : values)
        propertyValues.push_back({static_cast<int>(value.size()), value.data()});
    SmProp property{const_cast<char *>(name), const_cast<char *>(type),
                    static_cast<int>(propertyValues.size()), propertyValues.data()};
    SmProp *properties[] = {&property};
    SmcSetProperties(connection, 1, properties);
}

} // namespace

// libSM calls these while it reads a message and marks the save as under way only after the
// callback has returned: every answer is therefore given later, from the event loop, in the
// order the messages came.
struct SessionManagerClient::Callbacks
{
    template <class Handler> static void later(SmPointer client, Handler handler)
    {
        auto *self = static_cast<SessionManagerClient *>(client);
        QMetaObject::invokeMethod(self, [self, handler] { handler(*self); },
                                  Qt::QueuedConnection);
    }

    static void saveYourself(SmcConn, SmPointer client, int, Bool shutdown, int interactStyle,
                             Bool)
    {
        later(client, [shutdown, interactStyle](SessionManagerClient &self) {
            self.saveYourself(shutdown != False, interactStyle);
        });
    }
    static void interact(SmcConn, SmPointer client)
    {
        later(client, [](SessionManagerClient &self) { self.interact(); });
    }
    static void die(SmcConn, SmPointer client)
    {
        later(client, [](SessionManagerClient &self) { self.die(); });
    }
    static void saveComplete(SmcConn, SmPointer) {}
    static void shutdownCancelled(SmcConn, SmPointer client)
    {
        later(client, [](SessionManagerClient &self) { self.shutdownCancelled(); });
    }
};

std::string SessionManagerClient::takeManagerAddress()
{
    const char *value = std::getenv(kAddressVariable);
    std::string address = value ? value : "";
    unsetenv(kAddressVariable);
    return address;
}

struct SessionManagerClient::Opening
{
    std::mutex mutex;
    // Set by the GUI thread when it no longer waits: the late connection is closed unused.
    bool abandoned = false;
};

SessionManagerClient::SessionManagerClient(const std::string &address,
                                           const std::string &previousId, CloseGuard &closeGuard,
                                           QObject *parent)
    : QObject(parent), m_closeGuard(closeGuard)
{
    if (!address.empty())
        open(address, previousId);
}

void SessionManagerClient::open(const std::string &address, const std::string &previousId)
{
    // ICE is not thread-safe, and need not be: the connection is made on a thread of its own,
    // and only once that thread is done with ICE does the GUI thread use it; a connection given
    // up on stays with that thread, which closes it.
    IceSetIOErrorHandler(ignoreIoError);
    m_opening = std::make_shared<Opening>();
    std::thread([opening = m_opening, client = this, address, previousId] {
        SmcCallbacks callbacks{};
        callbacks.save_yourself = {Callbacks::saveYourself, client};
        callbacks.die = {Callbacks::die, client};
        callbacks.save_complete = {Callbacks::saveComplete, client};
        callbacks.shutdown_cancelled = {Callbacks::shutdownCancelled, client};
        std::string networkIds = address;
        std::string previous = previousId;
        char *clientId = nullptr;
        char error[256] = "";
        SmcConn connection = SmcOpenConnection(
            networkIds.data(), client, SmProtoMajor, SmProtoMinor,
            SmcSaveYourselfProcMask | SmcDieProcMask | SmcSaveCompleteProcMask |
                SmcShutdownCancelledProcMask,
            &callbacks, previous.empty() ? nullptr : previous.data(), &clientId, sizeof error,
            error);
        const std::string id = clientId ? clientId : "";
        std::free(clientId);
        // Under the lock the client is alive unless it has abandoned the opening: its
        // destructor abandons it first. An answer posted to it is dropped if it goes later.
        const std::lock_guard lock(opening->mutex);
        if (opening->abandoned) {
            if (connection)
                SmcCloseConnection(connection, 0, nullptr);
            return;
        }
        const std::string reason = error;
        QMetaObject::invokeMethod(
            client, [client, connection, id, reason] { client->opened(connection, id, reason); },
            Qt::QueuedConnection);
    }).detach();
    QTimer::singleShot(kConnectTimeoutMs, this, [this] {
        if (!m_opening)
            return;
        qWarning("%s", qUtf8Printable(WindowTexts::sessionManagerSilent(kConnectTimeoutMs)));
        giveUpOpening();
    });
}

void SessionManagerClient::giveUpOpening()
{
    if (!m_opening)
        return;
    const std::lock_guard lock(m_opening->mutex);
    m_opening->abandoned = true;
    m_opening.reset();
}

void SessionManagerClient::opened(void *connection, const std::string &clientId,
                                  const std::string &error)
{
    if (!m_opening) {
        // Given up on already: what came late is not used.
        if (connection)
            SmcCloseConnection(smc(connection), 0, nullptr);
        return;
    }
    m_opening.reset();
    if (!connection) {
        qWarning("%s", qUtf8Printable(WindowTexts::noSessionManager(QString::fromStdString(error))));
        return;
    }
    m_connection = connection;
    m_clientId = clientId;
    setProperties();
    m_notifier = new QSocketNotifier(IceConnectionNumber(SmcGetIceConnection(smc(connection))),
                                     QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SessionManagerClient::processMessages);
}

SessionManagerClient::~SessionManagerClient()
{
    giveUpOpening();
    if (m_connection)
        SmcCloseConnection(smc(m_connection), 0, nullptr);
}

void SessionManagerClient::setProperties()
{
    // The program keeps nothing between runs: restarted with its client ID it opens its empty
    // window; a clone is a new client.
    const std::string program = QCoreApplication::applicationFilePath().toStdString();
    SmcConn connection = smc(m_connection);
    setManagerProperty(connection, SmProgram, SmARRAY8, {program});
    std::vector<std::string> restart{program};
    if (!m_clientId.empty())
        restart.insert(restart.end(), {CommandLine::kClientIdOption, m_clientId});
    setManagerProperty(connection, SmRestartCommand, SmLISTofARRAY8, restart);
    setManagerProperty(connection, SmCloneCommand, SmLISTofARRAY8, {program});
    if (const passwd *user = getpwuid(geteuid()))
        setManagerProperty(connection, SmUserID, SmARRAY8, {user->pw_name});
    setManagerProperty(connection, SmProcessID, SmARRAY8, {std::to_string(getpid())});
    setManagerProperty(connection, SmRestartStyleHint, SmCARD8,
                {std::string(1, static_cast<char>(SmRestartIfRunning))});
}

void SessionManagerClient::processMessages()
{
    if (IceProcessMessages(SmcGetIceConnection(smc(m_connection)), nullptr, nullptr) ==
        IceProcessMessagesIOError)
        disconnectFromManager();
}

void SessionManagerClient::disconnectFromManager()
{
    delete m_notifier;
    m_notifier = nullptr;
    IceConn ice = SmcGetIceConnection(smc(m_connection));
    IceSetShutdownNegotiation(ice, False);
    SmcCloseConnection(smc(m_connection), 0, nullptr);
    m_connection = nullptr;
    // Nobody waits for an answer any more.
    if (m_interacting)
        m_closeGuard.sessionEndCancelled();
    m_saving = m_interacting = false;
}

void SessionManagerClient::saveYourself(bool shutdown, int interactStyle)
{
    if (!m_connection)
        return;
    m_saving = true;
    ++m_save;
    // The closing question is no error dialog: it needs leave for any interaction.
    if (!shutdown || interactStyle != SmInteractStyleAny ||
        !SmcInteractRequest(smc(m_connection), SmDialogNormal, Callbacks::interact, this)) {
        finishSave();
        return;
    }
    m_interacting = true;
}

void SessionManagerClient::interact()
{
    if (!m_connection || !m_interacting)
        return;
    m_closeGuard.sessionEndRequested(
        [client = QPointer<SessionManagerClient>(this), save = m_save](bool yes) {
            if (client)
                client->answered(save, yes);
        });
}

void SessionManagerClient::answered(unsigned long save, bool yes)
{
    if (!m_connection || !m_interacting || save != m_save)
        return;
    m_interacting = false;
    SmcInteractDone(smc(m_connection), yes ? False : True);
    finishSave();
}

void SessionManagerClient::shutdownCancelled()
{
    if (!m_connection)
        return;
    if (m_interacting) {
        m_interacting = false;
        m_closeGuard.sessionEndCancelled();
    }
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
    SmcSaveYourselfDone(smc(m_connection), True);
}
