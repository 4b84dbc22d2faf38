// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

// The session manager's connection lives in a process of its own, the program started again
// with kHelperOption: libICE reads whatever the manager sends, and a manager that sends
// nonsense can crash it (one that echoes the client's bytes does), which there ends only the
// helper. The window and the helper speak in lines of tab-separated words over a socket pair
// that the helper has as descriptor kHelperChannel.
//
// To the helper:   open ADDRESS PREVIOUS_ID PROGRAM WINDOW_PID | interact-request |
//                  interact-done CANCEL(0|1) | save-done
// From the helper: opened CLIENT_ID | failed REASON | save-yourself SHUTDOWN(0|1) STYLE |
//                  interact | interact-refused | die | shutdown-cancelled | gone
// The end of the socket is the end of the connection, whichever side it comes from.
namespace SessionManagerHelper {

constexpr const char *kHelperOption = "--session-manager-connection";
constexpr int kHelperChannel = 3;

// The helper's main: runs the connection until the window or the manager ends it.
int run(int channel);

// One line of words, tabs and newlines in a word made spaces.
std::string line(const std::vector<std::string> &words);
// The words of one line, without its newline.
std::vector<std::string> words(const std::string &line);

} // namespace SessionManagerHelper
