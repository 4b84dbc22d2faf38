// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "entryfield.h"

class QLineEdit;

// An entry field of the plotter over a QLineEdit.
class LineEditField : public konchoida::EntryField
{
public:
    explicit LineEditField(QLineEdit *edit);

    std::string text() const override;
    void setText(const std::string &text) override;
    // Focuses the field and selects its whole text, so that typing replaces it.
    void setFocus() override;

private:
    QLineEdit *m_edit;
};
