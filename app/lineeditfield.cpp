// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lineeditfield.h"

#include <QLineEdit>

// Passes the plotter's calls on to one line edit, converting between QString and UTF-8
// std::string; the edit is not owned and must outlive this object.
LineEditField::LineEditField(QLineEdit *edit) : m_edit(edit) {}

std::string LineEditField::text() const
{
    return m_edit->text().toStdString();
}

void LineEditField::setText(const std::string &text)
{
    m_edit->setText(QString::fromStdString(text));
}

void LineEditField::setFocus()
{
    m_edit->setFocus(Qt::OtherFocusReason);
    m_edit->selectAll();
}
