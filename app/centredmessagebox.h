// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "writeresult.h"

#include <QMessageBox>

// A message box that stands in the middle of the screen, with its buttons centred under the
// text, and the three boxes the program shows.
class CentredMessageBox : public QMessageBox
{
    Q_OBJECT

public:
    using QMessageBox::QMessageBox;

    // The information box: no icon, one OK button, captioned with the application title.
    static void information(QWidget *parent, const QString &text);
    // The report of an error that ended a handler: the stop icon, one OK button, captioned with
    // the application title; a full stop is appended to the message by the usual rule.
    static void errorReport(QWidget *parent, const char *message);
    // The one box for every failed save: the error report's, with "<what> nelze uložit: " before
    // the reason.
    static void saveFailed(QWidget *parent, const QString &what, const QString &reason);
    // The same for a write that failed, naming its file; nothing for one the user cancelled.
    static void saveFailed(QWidget *parent, const QString &what,
                           const konchoida::WriteResult &result);
    // A question titled "Confirm" with the buttons "&Yes" (default) and "&No" (Escape); true
    // only for Yes.
    static bool confirm(QWidget *parent, const QString &question);

protected:
    void showEvent(QShowEvent *event) override;

private:
    static void showWithOk(QWidget *parent, Icon icon, const QString &text);
};
