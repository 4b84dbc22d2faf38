// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "infobox.h"

#include <functional>

class QWidget;

// The plotter's information box, shown as a centred message box over the window. The window
// gets a call just before each box opens, so that the picture and the timer are up to date
// while the box runs its own event loop.
class MessageInfoBox : public konchoida::InfoBox
{
public:
    MessageInfoBox(QWidget *parent, std::function<void()> aboutToShow);

    void showMessage(const std::string &text) override;

private:
    QWidget *m_parent;
    std::function<void()> m_aboutToShow;
};
