// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QValidator>

// Keeps an entry field on one line: of a pasted or dropped text only its first line goes in,
// as a single-line field of the desktop takes it. Every text without a line break is left as
// it is, so typing is unchanged.
class FirstLineValidator : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;

    // The field held no line break before the change, so the first one lies in the inserted
    // text, which ends at the caret: from there to the caret it goes.
    State validate(QString &input, int &pos) const override;
};
