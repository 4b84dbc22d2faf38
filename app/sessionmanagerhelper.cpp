// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sessionmanagerhelper.h"

#include "windowarguments.h"

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <poll.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace SessionManagerHelper {

// Holds the libSM connection in the helper process and translates between its callbacks and lines
// of text on the window's socket. run reads one open request, connects, registers the restart
// properties and reports the result, then polls the socket and the ICE connection together.
// Manager messages reach the small callbacks, which pass them on with tell; window commands are
// cut out by nextLine, split by words and turned into libSM calls. The callbacks share the channel
// and the end flag through globals. Because line replaces tabs and newlines inside words with
// spaces, a word cannot break the framing.
std::string line(const std::vector<std::string> &words)
{
    std::string text;
    for (std::size_t k = 0; k < words.size(); ++k) {
        if (k > 0)
            text += '\t';
        for (const char c : words[k])
            text += c == '\t' || c == '\n' ? ' ' : c;
    }
    return text + '\n';
}

std::vector<std::string> words(const std::string &line)
{
    // Starting with one empty word means the result is never empty, so callers may read element 0.
    // Empty words are kept: "open", tab, tab, "x" gives three, the middle one empty.
    std::vector<std::string> result(1);
    for (const char c : line) {
        if (c == '\t')
            result.emplace_back();
        else if (c != '\n')
            result.back() += c;
    }
    return result;
}

namespace {

// Set once by run before any callback can fire; the callbacks are registered with null client data
// and find the channel here.
int g_channel = -1;
// Set when either side is lost: by ioError or run for the manager, by tell for the window. The
// loop in run checks it.
bool g_ended = false;

void tell(const std::vector<std::string> &message)
{
    const std::string text = line(message);
    std::size_t sent = 0;
    // A send may take only part of the text, so the rest is sent from where it stopped.
    // MSG_NOSIGNAL turns a vanished window into an error return instead of a SIGPIPE that would
    // kill the helper.
    while (sent < text.size()) {
        const ssize_t n = ::send(g_channel, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            g_ended = true; // the window has gone
            return;
        }
        sent += static_cast<std::size_t>(n);
    }
}

// libICE's defaults print and end the process; here the end of the connection is told to the
// window instead, and the loop below ends.
void ioError(IceConn)
{
    g_ended = true;
}
void iceError(IceConn, Bool, int, unsigned long, int, int, IcePointer) {}
void smcError(SmcConn, Bool, int, unsigned long, int, int, SmPointer) {}

void saveYourself(SmcConn, SmPointer, int, Bool shutdown, int interactStyle, Bool)
{
    // The style goes across as its number, which the window compares with SmInteractStyleAny.
    tell({"save-yourself", shutdown ? "1" : "0", std::to_string(interactStyle)});
}
void interact(SmcConn, SmPointer)
{
    tell({"interact"});
}
void die(SmcConn, SmPointer)
{
    tell({"die"});
}
// Nothing is held back during a save, so there is nothing to resume; the function exists because
// the callback mask in run includes it.
void saveComplete(SmcConn, SmPointer) {}
void shutdownCancelled(SmcConn, SmPointer)
{
    tell({"shutdown-cancelled"});
}

void setProperty(SmcConn connection, const char *name, const char *type,
                 std::vector<std::string> values)
{
    std::vector<SmPropValue> propertyValues;
    // The property values only point into the strings, so values, taken by copy, must stay alive
    // and unchanged until SmcSetProperties returns. Lengths leave out the terminating null.
    for (std::string &value : values)
        propertyValues.push_back({static_cast<int>(value.size()), value.data()});
    SmProp property{const_cast<char *>(name), const_cast<char *>(type),
                    static_cast<int>(propertyValues.size()), propertyValues.data()};
    SmProp *properties[] = {&property};
    SmcSetProperties(connection, 1, properties);
}

// The program keeps nothing between runs: restarted with its client ID it opens its empty
// window; a clone is a new client. The process is the window's.
void setProperties(SmcConn connection, const std::string &program, const std::string &clientId,
                   const std::string &windowPid)
{
    setProperty(connection, SmProgram, SmARRAY8, {program});
    // With client ID "abc" the command is the program, the client ID option and "abc"; without an
    // ID it is the program alone.
    std::vector<std::string> restart{program};
    if (!clientId.empty())
        restart.insert(restart.end(), {WindowArguments::kClientIdOption, clientId});
    setProperty(connection, SmRestartCommand, SmLISTofARRAY8, restart);
    setProperty(connection, SmCloneCommand, SmLISTofARRAY8, {program});
    if (const passwd *user = getpwuid(geteuid()))
        setProperty(connection, SmUserID, SmARRAY8, {user->pw_name});
    setProperty(connection, SmProcessID, SmARRAY8, {windowPid});
    // A CARD8 property is a single byte, hence the string of length one holding the hint's value
    // rather than its digits.
    setProperty(connection, SmRestartStyleHint, SmCARD8,
                {std::string(1, static_cast<char>(SmRestartIfRunning))});
}

// Reads what has come from the window; false at its end.
bool readChannel(std::string &buffer)
{
    char chunk[512];
    const ssize_t n = ::read(g_channel, chunk, sizeof chunk);
    // An interrupted or empty read is not the end: it returns true with nothing appended, and the
    // caller tries again.
    if (n < 0)
        return errno == EINTR || errno == EAGAIN;
    if (n == 0)
        return false;
    buffer.append(chunk, static_cast<std::size_t>(n));
    // Bounds the memory that a line without an end could take; reaching the limit is treated like
    // the end of the channel.
    return buffer.size() < 65536;
}

// Takes the next whole line out of the buffer.
bool nextLine(std::string &buffer, std::string &text)
{
    const std::size_t newline = buffer.find('\n');
    if (newline == std::string::npos)
        return false;
    text = buffer.substr(0, newline);
    buffer.erase(0, newline + 1);
    return true;
}

} // namespace

// Returns 2 when the first line is not a proper open request, and 0 for the other ends, a refused
// connection included, since the window learns of that through a message.
int run(int channel)
{
    g_channel = channel;
    // A crash here is the manager's doing and is told to the window as the connection's end;
    // it leaves no core file behind.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    // The handlers go in before the connection is opened, because errors can already arise while
    // it is being set up.
    IceSetIOErrorHandler(ioError);
    IceSetErrorHandler(iceError);
    SmcSetErrorHandler(smcError);

    std::string buffer;
    std::string request;
    while (!nextLine(buffer, request))
        if (!readChannel(buffer))
            return 0;
    const std::vector<std::string> open = words(request);
    if (open.size() != 5 || open[0] != "open")
        return 2;
    // The library takes non-const character pointers, so the words are copied into strings of
    // their own.
    std::string address = open[1];
    std::string previous = open[2];

    SmcCallbacks callbacks{};
    callbacks.save_yourself = {saveYourself, nullptr};
    callbacks.die = {die, nullptr};
    callbacks.save_complete = {saveComplete, nullptr};
    callbacks.shutdown_cancelled = {shutdownCancelled, nullptr};
    char *clientId = nullptr;
    char error[256] = "";
    // A null previous ID asks to be registered as a new client; an empty string would not mean the
    // same. On failure, libSM writes the reason into error.
    SmcConn connection = SmcOpenConnection(
        address.data(), nullptr, SmProtoMajor, SmProtoMinor,
        SmcSaveYourselfProcMask | SmcDieProcMask | SmcSaveCompleteProcMask |
            SmcShutdownCancelledProcMask,
        &callbacks, previous.empty() ? nullptr : previous.data(), &clientId, sizeof error, error);
    if (!connection) {
        tell({"failed", error});
        return 0;
    }
    const std::string id = clientId ? clientId : "";
    // libSM allocates the ID and leaves it to the caller to free, so it is copied first.
    std::free(clientId);
    setProperties(connection, open[3], id, open[4]);
    // Sent before the loop handles manager messages, because until the window has this answer it
    // ignores everything but "failed".
    tell({"opened", id});

    IceConn ice = SmcGetIceConnection(connection);
    while (!g_ended) {
        pollfd fds[] = {{g_channel, POLLIN, 0}, {IceConnectionNumber(ice), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // Any event counts, not only POLLIN: after a hang-up, processing the messages is what
        // brings the I/O error to light.
        if (fds[1].revents &&
            IceProcessMessages(ice, nullptr, nullptr) == IceProcessMessagesIOError)
            g_ended = true;
        if (g_ended) {
            tell({"gone"});
            // With the peer lost there is nobody to agree a shutdown with, so the connection is
            // closed without negotiating.
            IceSetShutdownNegotiation(ice, False);
            SmcCloseConnection(connection, 0, nullptr);
            return 0;
        }
        if (fds[0].revents && !readChannel(buffer))
            break;
        // One read can bring several commands, such as interact-done followed at once by
        // save-done; they are carried out in the order sent.
        while (nextLine(buffer, request)) {
            const std::vector<std::string> command = words(request);
            if (command[0] == "interact-request") {
                // The manager's leave arrives later through the interact callback. A zero return
                // means the request could not be made, and the window is told so that its save
                // does not stay open.
                if (!SmcInteractRequest(connection, SmDialogNormal, interact, nullptr))
                    tell({"interact-refused"});
            } else if (command[0] == "interact-done" && command.size() == 2) {
                SmcInteractDone(connection, command[1] == "1" ? True : False);
            } else if (command[0] == "save-done") {
                SmcSaveYourselfDone(connection, True);
            }
        }
    }
    // The window has gone or closed the channel.
    SmcCloseConnection(connection, 0, nullptr);
    return 0;
}

} // namespace SessionManagerHelper
