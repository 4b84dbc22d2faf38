// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

#include <string>
#include <vector>

class CloseGuard;
class QSocketNotifier;

// The program's client of the X session manager (XSMP). A save with nobody leaving needs
// nothing of the program, which keeps no state, so it is reported done at once without a
// question. A log-off asks the closing question when the manager allows interaction: Yes lets
// the log-off go on and the program ends when told to die; No cancels the shutdown, and the
// save is still reported successful, since nothing needed saving. Without leave to interact
// nothing can be asked: the log-off goes ahead. Die always ends the program, with no question.
//
// The connection runs in a helper process (sessionmanagerhelper.h), so that a manager that
// crashes libICE ends only the helper: the window goes on without a manager, with one warning
// line, as when the manager goes away. Connecting waits for the manager's answer, which thus
// never holds the window: it is shown at once, and a manager that has not answered within a
// second is given up, with one warning line. The client ID the manager gives is kept and
// handed back in the restart command; the program has no state to restore, so a restart
// starts it afresh.
class SessionManagerClient : public QObject
{
    Q_OBJECT

public:
    // The environment variable that holds the session manager's address.
    static constexpr const char *kAddressVariable = "SESSION_MANAGER";
    // The session manager's address, taken out of the environment: Qt's own client must not
    // answer the manager as well. Empty when the program runs outside a session.
    static std::string takeManagerAddress();

    // previousId: the ID the program was restarted with, or empty.
    SessionManagerClient(const std::string &address, const std::string &previousId,
                         CloseGuard &closeGuard, QObject *parent = nullptr);
    ~SessionManagerClient() override;

    bool isConnected() const { return m_connected; }
    // How long the manager has to answer before the program goes on without it.
    static constexpr int kConnectTimeoutMs = 1000;

private:
    void open(const std::string &address, const std::string &previousId);
    void readHelper();
    void handle(const std::vector<std::string> &message);
    void tell(const std::vector<std::string> &message);
    // The helper has ended or is given up on: no manager from now on.
    void endHelper();

    void saveYourself(bool shutdown, int interactStyle);
    void interact();
    void answered(unsigned long save, bool yes);
    void shutdownCancelled();
    void die();
    void finishSave();

    CloseGuard &m_closeGuard;
    // The helper process and the window's end of its socket; -1 when there is none.
    int m_helperPid = -1;
    int m_channel = -1;
    std::string m_received;
    QSocketNotifier *m_notifier = nullptr;
    // The helper has not yet said whether the manager took the program.
    bool m_opening = false;
    bool m_connected = false;
    std::string m_clientId;
    // A SaveYourself waits for its SaveYourselfDone.
    bool m_saving = false;
    // Interaction has been asked for and InteractDone not yet sent.
    bool m_interacting = false;
    // Numbers the saves, so that a late answer to one that is over changes nothing.
    unsigned long m_save = 0;
};
