// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A small X session manager for the tests: it takes clients on a local ICE socket, grants
// every interaction request at once, logs every protocol message it receives or sends, one a
// line on stdout, gives a client restarted with its ID that ID back, and sends what it is
// told on stdin:
//
//   checkpoint [any|errors|none]   SaveYourself(Both, no shutdown), interaction Any by default
//   shutdown [any|errors|none]     SaveYourself(Both, shutdown), interaction Any by default
//   die                            Die
//   cancel                         ShutdownCancelled
//   complete                       SaveComplete
//   ping                           an ICE ping; its reply comes after every message the
//                                  client sent before it read the ping
//   quit                           ends the manager
//
// Usage: xsmp_manager ADDRESS_FILE
// The value for SESSION_MANAGER goes to ADDRESS_FILE once the manager listens. Only local
// (Unix socket) clients are let in. Log lines: "<- Message(...)" received, "-> Message(...)"
// sent, "ClientGone" when the connection ends. Exit code 0 after quit or end of stdin, 2 on
// a usage or set-up error.

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

enum { kMaxListeners = 8 };

static IceListenObj *listeners;
static int listenerCount;
static IceConn clientIce = nullptr;
static SmsConn client = nullptr;
static char input[4096];
static size_t inputLength;

static void logLine(const char *format, ...) __attribute__((format(printf, 1, 2)));

static void logLine(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    vprintf(format, arguments);
    va_end(arguments);
    putchar('\n');
    fflush(stdout);
}

static const char *boolName(Bool value)
{
    return value ? "True" : "False";
}

static const char *saveTypeName(int type)
{
    switch (type) {
    case SmSaveGlobal:
        return "Global";
    case SmSaveLocal:
        return "Local";
    case SmSaveBoth:
        return "Both";
    }
    return "?";
}

static const char *interactName(int style)
{
    switch (style) {
    case SmInteractStyleNone:
        return "None";
    case SmInteractStyleErrors:
        return "Errors";
    case SmInteractStyleAny:
        return "Any";
    }
    return "?";
}

// Only clients on this machine's Unix socket; the network ids of other transports never
// reach a client, and a connection over them is refused.
static Bool localOnly(char *hostName)
{
    return hostName && strncmp(hostName, "local/", 6) == 0;
}

static void dropClient(void)
{
    if (client) {
        SmsCleanUp(client);
        client = nullptr;
    }
    if (clientIce) {
        IceSetShutdownNegotiation(clientIce, False);
        IceCloseConnection(clientIce);
        clientIce = nullptr;
    }
    logLine("ClientGone");
}

static Status registerClient(SmsConn connection, SmPointer data, char *previousId)
{
    (void)data;
    logLine("<- RegisterClient(previous-id=%s)", previousId ? previousId : "none");
    // A client restarted with its ID gets it back, as from the manager that saved the session.
    char *id = previousId ? previousId : SmsGenerateClientID(connection);
    if (!id)
        return 0;
    SmsRegisterClientReply(connection, id);
    logLine("-> RegisterClientReply(id=%s)", id);
    free(id);
    return 1;
}

static void interactRequest(SmsConn connection, SmPointer data, int dialogType)
{
    (void)data;
    logLine("<- InteractRequest(dialog=%s)", dialogType == SmDialogError ? "Error" : "Normal");
    SmsInteract(connection);
    logLine("-> Interact");
}

static void interactDone(SmsConn connection, SmPointer data, Bool cancelShutdown)
{
    (void)connection;
    (void)data;
    logLine("<- InteractDone(cancel=%s)", boolName(cancelShutdown));
}

static void saveYourselfRequest(SmsConn connection, SmPointer data, int saveType, Bool shutdown,
                                int interactStyle, Bool fast, Bool global)
{
    (void)connection;
    (void)data;
    logLine("<- SaveYourselfRequest(type=%s, shutdown=%s, interact=%s, fast=%s, global=%s)",
            saveTypeName(saveType), boolName(shutdown), interactName(interactStyle),
            boolName(fast), boolName(global));
}

static void saveYourselfPhase2Request(SmsConn connection, SmPointer data)
{
    (void)data;
    logLine("<- SaveYourselfPhase2Request");
    SmsSaveYourselfPhase2(connection);
    logLine("-> SaveYourselfPhase2");
}

static void saveYourselfDone(SmsConn connection, SmPointer data, Bool success)
{
    (void)connection;
    (void)data;
    logLine("<- SaveYourselfDone(success=%s)", boolName(success));
}

static void closeConnection(SmsConn connection, SmPointer data, int count, char **reasons)
{
    (void)connection;
    (void)data;
    logLine("<- CloseConnection");
    SmFreeReasons(count, reasons);
    dropClient();
}

static void setProperties(SmsConn connection, SmPointer data, int count, SmProp **properties)
{
    (void)connection;
    (void)data;
    for (int i = 0; i < count; ++i) {
        char values[512] = "";
        size_t used = 0;
        const SmProp *property = properties[i];
        const int isText = strcmp(property->type, SmCARD8) != 0;
        for (int v = 0; v < property->num_vals && used < sizeof values - 1; ++v) {
            const SmPropValue *value = &property->vals[v];
            int written;
            if (isText)
                written = snprintf(values + used, sizeof values - used, "%s\"%.*s\"",
                                   v ? " " : "", value->length, static_cast<const char *>(value->value));
            else
                written = snprintf(values + used, sizeof values - used, "%s%d", v ? " " : "",
                                   value->length > 0 ? *static_cast<const unsigned char *>(value->value) : -1);
            if (written < 0)
                break;
            used += (size_t)written;
        }
        if (used >= sizeof values)
            used = sizeof values - 1;
        values[used] = '\0';
        logLine("<- SetProperties(%s=%s)", property->name, values);
        SmFreeProperty(properties[i]);
    }
    free(properties);
}

static void deleteProperties(SmsConn connection, SmPointer data, int count, char **names)
{
    (void)connection;
    (void)data;
    for (int i = 0; i < count; ++i) {
        logLine("<- DeleteProperties(%s)", names[i]);
        free(names[i]);
    }
    free(names);
}

static void getProperties(SmsConn connection, SmPointer data)
{
    (void)data;
    logLine("<- GetProperties");
    SmsReturnProperties(connection, 0, nullptr);
}

static Status newClient(SmsConn connection, SmPointer data, unsigned long *mask,
                        SmsCallbacks *callbacks, char **failureReason)
{
    (void)data;
    if (client) {
        *failureReason = strdup("one client at a time");
        return 0;
    }
    client = connection;
    memset(callbacks, 0, sizeof *callbacks);
    callbacks->register_client.callback = registerClient;
    callbacks->interact_request.callback = interactRequest;
    callbacks->interact_done.callback = interactDone;
    callbacks->save_yourself_request.callback = saveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = saveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = saveYourselfDone;
    callbacks->close_connection.callback = closeConnection;
    callbacks->set_properties.callback = setProperties;
    callbacks->delete_properties.callback = deleteProperties;
    callbacks->get_properties.callback = getProperties;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask |
            SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    return 1;
}

// The default handler ends the process; a client that goes away is only logged.
static void ignoreIoError(IceConn connection)
{
    (void)connection;
}

static int interactStyle(const char *word)
{
    if (!word || strcmp(word, "any") == 0)
        return SmInteractStyleAny;
    if (strcmp(word, "errors") == 0)
        return SmInteractStyleErrors;
    if (strcmp(word, "none") == 0)
        return SmInteractStyleNone;
    return -1;
}

static void pingReplied(IceConn, IcePointer)
{
    logLine("<- PingReply");
}

// Runs one command; returns 0 when the manager is to end.
static int command(char *line)
{
    char *verb = strtok(line, " \t");
    char *argument = strtok(nullptr, " \t");
    if (!verb)
        return 1;
    if (strcmp(verb, "quit") == 0)
        return 0;
    if (!client) {
        logLine("Error(no client for %s)", verb);
        return 1;
    }
    if (strcmp(verb, "checkpoint") == 0 || strcmp(verb, "shutdown") == 0) {
        const Bool shutdown = verb[0] == 's';
        const int style = interactStyle(argument);
        if (style < 0) {
            logLine("Error(unknown interaction style %s)", argument);
            return 1;
        }
        logLine("-> SaveYourself(type=Both, shutdown=%s, interact=%s, fast=False)",
                boolName(shutdown), interactName(style));
        SmsSaveYourself(client, SmSaveBoth, shutdown, style, False);
    } else if (strcmp(verb, "die") == 0) {
        logLine("-> Die");
        SmsDie(client);
    } else if (strcmp(verb, "cancel") == 0) {
        logLine("-> ShutdownCancelled");
        SmsShutdownCancelled(client);
    } else if (strcmp(verb, "complete") == 0) {
        logLine("-> SaveComplete");
        SmsSaveComplete(client);
    } else if (strcmp(verb, "ping") == 0) {
        logLine("-> Ping");
        IcePing(clientIce, pingReplied, nullptr);
    } else {
        logLine("Error(unknown command %s)", verb);
    }
    return 1;
}

// Reads what stdin has; returns 0 at its end or after quit.
static int readCommands(void)
{
    const ssize_t got = read(0, input + inputLength, sizeof input - 1 - inputLength);
    if (got <= 0)
        return 0;
    inputLength += (size_t)got;
    input[inputLength] = '\0';
    char *start = input;
    char *end;
    while ((end = strchr(start, '\n'))) {
        *end = '\0';
        if (!command(start))
            return 0;
        start = end + 1;
    }
    inputLength = strlen(start);
    memmove(input, start, inputLength + 1);
    if (inputLength == sizeof input - 1)
        inputLength = 0; // a line too long for the buffer is dropped
    return 1;
}

static void acceptClient(IceListenObj listener)
{
    IceAcceptStatus status;
    IceConn connection = IceAcceptConnection(listener, &status);
    if (!connection || status != IceAcceptSuccess)
        return;
    // The connection set-up is finished by messages on the new connection.
    IceConnectStatus state;
    while ((state = IceConnectionStatus(connection)) == IceConnectPending) {
        if (IceProcessMessages(connection, nullptr, nullptr) == IceProcessMessagesIOError)
            break;
    }
    if (state != IceConnectAccepted || (clientIce && clientIce != connection)) {
        IceSetShutdownNegotiation(connection, False);
        IceCloseConnection(connection);
        return;
    }
    clientIce = connection;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s ADDRESS_FILE\n", argv[0]);
        return 2;
    }
    char error[256] = "";
    IceSetIOErrorHandler(ignoreIoError);
    if (!SmsInitialize("konchoida-tests", "1", newClient, nullptr, localOnly, sizeof error, error)) {
        fprintf(stderr, "SmsInitialize: %s\n", error);
        return 2;
    }
    if (!IceListenForConnections(&listenerCount, &listeners, sizeof error, error)) {
        fprintf(stderr, "IceListenForConnections: %s\n", error);
        return 2;
    }
    const char *address = nullptr;
    for (int i = 0; i < listenerCount; ++i) {
        IceSetHostBasedAuthProc(listeners[i], localOnly);
        char *id = IceGetListenConnectionString(listeners[i]);
        if (id && strncmp(id, "local/", 6) == 0 && !address)
            address = id;
        else
            free(id);
    }
    if (!address) {
        fprintf(stderr, "no local transport to listen on\n");
        return 2;
    }
    FILE *file = fopen(argv[1], "w");
    if (!file || fprintf(file, "%s\n", address) < 0 || fclose(file) != 0) {
        fprintf(stderr, "cannot write %s: %s\n", argv[1], strerror(errno));
        return 2;
    }

    for (;;) {
        pollfd fds[kMaxListeners + 2];
        int count = 0;
        fds[count++] = pollfd{0, POLLIN, 0};
        const int listenersShown = listenerCount < kMaxListeners ? listenerCount : kMaxListeners;
        for (int i = 0; i < listenersShown; ++i)
            fds[count++] =
                pollfd{IceGetListenConnectionNumber(listeners[i]), POLLIN, 0};
        if (clientIce)
            fds[count++] = pollfd{IceConnectionNumber(clientIce), POLLIN, 0};
        if (poll(fds, (nfds_t)count, -1) < 0) {
            if (errno == EINTR)
                continue;
            return 2;
        }
        if (fds[0].revents && !readCommands())
            break;
        for (int i = 0; i < listenersShown; ++i)
            if (fds[1 + i].revents & POLLIN)
                acceptClient(listeners[i]);
        if (clientIce && count == listenersShown + 2 && fds[count - 1].revents) {
            if (IceProcessMessages(clientIce, nullptr, nullptr) == IceProcessMessagesIOError)
                dropClient();
        }
    }
    if (client)
        dropClient();
    IceFreeListenObjs(listenerCount, listeners);
    return 0;
}
