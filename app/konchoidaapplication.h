// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QApplication>

// The application object: the Fusion style everywhere, and a last guard that keeps any
// exception from crossing Qt's event loop.
class KonchoidaApplication : public QApplication
{
    Q_OBJECT

public:
    KonchoidaApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
