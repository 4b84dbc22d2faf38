// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "messageinfobox.h"

#include "centredmessagebox.h"

// Shows the plotter's message text, read as UTF-8, in an information box; an empty callback is
// skipped, because calling an empty std::function throws.
MessageInfoBox::MessageInfoBox(QWidget *parent, std::function<void()> aboutToShow)
    : m_parent(parent), m_aboutToShow(std::move(aboutToShow))
{
}

void MessageInfoBox::showMessage(const std::string &text)
{
    if (m_aboutToShow)
        m_aboutToShow();
    CentredMessageBox::information(m_parent, QString::fromStdString(text));
}
