// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sessionclient.h"

#include "closeguard.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Speaks the X session management protocol: connects to the manager, describes the program to it
// and answers its messages. When the socket is readable, processMessages lets libICE read, which
// calls a function of Callbacks, and that queues the matching member function on the event loop. A
// save runs from saveYourself to finishSave, at once or by way of interact and answered while the
// close guard holds the question. A null m_connection means there is no manager to answer;
// m_saving and m_interacting record which answers are still owed.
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
    // By reference, because the pointers must lead into values, which lives until the property is
    // sent; a copy made in each pass would leave them dangling.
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
struct SessionClient::Callbacks
{
    template <class Handler> static void later(SmPointer client, Handler handler)
    {
        auto *self = static_cast<SessionClient *>(client);
        // With self as the context object, Qt drops the queued call if the client is destroyed
        // first.
        QMetaObject::invokeMethod(self, [self, handler] { handler(*self); },
                                  Qt::QueuedConnection);
    }

    static void saveYourself(SmcConn, SmPointer client, int, Bool shutdown, int interactStyle,
                             Bool)
    {
        later(client, [shutdown, interactStyle](SessionClient &self) {
            self.saveYourself(shutdown != False, interactStyle);
        });
    }
    static void interact(SmcConn, SmPointer client)
    {
        later(client, [](SessionClient &self) { self.interact(); });
    }
    static void die(SmcConn, SmPointer client)
    {
        later(client, [](SessionClient &self) { self.die(); });
    }
    static void saveComplete(SmcConn, SmPointer) {}
    static void shutdownCancelled(SmcConn, SmPointer client)
    {
        later(client, [](SessionClient &self) { self.shutdownCancelled(); });
    }
};

std::string SessionClient::takeManagerAddress()
{
    const char *value = std::getenv(kAddressVariable);
    std::string address = value ? value : "";
    // Only after the copy: the pointer from getenv need not stay valid once the variable is
    // removed. A second call returns an empty address.
    unsetenv(kAddressVariable);
    return address;
}

SessionClient::SessionClient(const std::string &address, CloseGuard &closeGuard, QObject *parent)
    : QObject(parent), m_closeGuard(closeGuard)
{
    if (address.empty())
        return;
    // The handler is process-wide and is set first, so that it also covers an error while the
    // connection is opened.
    IceSetIOErrorHandler(ignoreIoError);
    SmcCallbacks callbacks{};
    callbacks.save_yourself = {Callbacks::saveYourself, this};
    callbacks.die = {Callbacks::die, this};
    callbacks.save_complete = {Callbacks::saveComplete, this};
    callbacks.shutdown_cancelled = {Callbacks::shutdownCancelled, this};
    std::string networkIds = address;
    char *clientId = nullptr;
    char error[256] = "";
    // The null previous ID registers the program as a new client. The ID handed back is allocated
    // by libSM, so it is freed here, and on failure free gets a harmless null.
    SmcConn connection = SmcOpenConnection(
        networkIds.data(), this, SmProtoMajor, SmProtoMinor,
        SmcSaveYourselfProcMask | SmcDieProcMask | SmcSaveCompleteProcMask |
            SmcShutdownCancelledProcMask,
        &callbacks, nullptr, &clientId, sizeof error, error);
    std::free(clientId);
    if (!connection) {
        qWarning("konchoida: no session manager: %s", error);
        return;
    }
    m_connection = connection;
    setProperties();
    m_notifier = new QSocketNotifier(IceConnectionNumber(SmcGetIceConnection(connection)),
                                     QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SessionClient::processMessages);
}

SessionClient::~SessionClient()
{
    if (m_connection)
        SmcCloseConnection(smc(m_connection), 0, nullptr);
}

void SessionClient::setProperties()
{
    // The program keeps nothing between runs: started again it opens its empty window.
    const std::string program = QCoreApplication::applicationFilePath().toStdString();
    SmcConn connection = smc(m_connection);
    setManagerProperty(connection, SmProgram, SmARRAY8, {program});
    setManagerProperty(connection, SmRestartCommand, SmLISTofARRAY8, {program});
    setManagerProperty(connection, SmCloneCommand, SmLISTofARRAY8, {program});
    // Without a passwd entry for the user, the property is left out.
    if (const passwd *user = getpwuid(geteuid()))
        setManagerProperty(connection, SmUserID, SmARRAY8, {user->pw_name});
    setManagerProperty(connection, SmProcessID, SmARRAY8, {std::to_string(getpid())});
    setManagerProperty(connection, SmRestartStyleHint, SmCARD8,
                {std::string(1, static_cast<char>(SmRestartIfRunning))});
}

void SessionClient::processMessages()
{
    if (IceProcessMessages(SmcGetIceConnection(smc(m_connection)), nullptr, nullptr) ==
        IceProcessMessagesIOError)
        disconnectFromManager();
}

// Handlers still queued from earlier messages find m_connection null afterwards and send nothing.
void SessionClient::disconnectFromManager()
{
    delete m_notifier;
    m_notifier = nullptr;
    IceConn ice = SmcGetIceConnection(smc(m_connection));
    // The other end is gone, so closing must not try to negotiate with it.
    IceSetShutdownNegotiation(ice, False);
    SmcCloseConnection(smc(m_connection), 0, nullptr);
    m_connection = nullptr;
    // Nobody waits for an answer any more.
    if (m_interacting)
        m_closeGuard.sessionEndCancelled();
    m_saving = m_interacting = false;
}

void SessionClient::saveYourself(bool shutdown, int interactStyle)
{
    if (!m_connection)
        return;
    m_saving = true;
    // If save 1 is cancelled and save 2 begins, a late answer carrying 1 no longer matches and is
    // ignored.
    ++m_save;
    // The closing question is no error dialog: it needs leave for any interaction.
    if (!shutdown || interactStyle != SmInteractStyleAny ||
        !SmcInteractRequest(smc(m_connection), SmDialogNormal, Callbacks::interact, this)) {
        finishSave();
        return;
    }
    m_interacting = true;
}

void SessionClient::interact()
{
    // The save may have been cancelled between the request and this leave to interact.
    if (!m_connection || !m_interacting)
        return;
    m_closeGuard.sessionEndRequested(
        [client = QPointer<SessionClient>(this), save = m_save](bool yes) {
            if (client)
                client->answered(save, yes);
        });
}

void SessionClient::answered(unsigned long save, bool yes)
{
    if (!m_connection || !m_interacting || save != m_save)
        return;
    m_interacting = false;
    // The argument says whether to cancel the shutdown, so Yes sends False. This must precede the
    // end of the save.
    SmcInteractDone(smc(m_connection), yes ? False : True);
    finishSave();
}

void SessionClient::shutdownCancelled()
{
    if (!m_connection)
        return;
    if (m_interacting) {
        // Cleared before the guard is told, so that an answer given during that call is dropped by
        // answered.
        m_interacting = false;
        m_closeGuard.sessionEndCancelled();
    }
    // A save already reported has m_saving false and gets no second report.
    if (m_saving)
        finishSave();
}

void SessionClient::die()
{
    m_closeGuard.endNow();
}

// Callers check m_connection first. True reports success, even after a No.
void SessionClient::finishSave()
{
    m_saving = false;
    SmcSaveYourselfDone(smc(m_connection), True);
}
