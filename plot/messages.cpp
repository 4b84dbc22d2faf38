// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "messages.h"

#include <cstddef>

namespace konchoida {

namespace {

const std::string kNone;

// The texts of Edit1, Edit2 and Edit3, in the order of the enum after None.
const std::string *const kReasons[] = {&kEdit1Reason, &kEdit2Reason, &kEdit3Reason};
const std::string *const kMessages[] = {&kEdit1Message, &kEdit2Message, &kEdit3Message};

const std::string &textOf(const std::string *const (&texts)[3], RejectedEntry entry)
{
    if (entry == RejectedEntry::None)
        return kNone;
    return *texts[static_cast<std::size_t>(entry) - 1];
}

} // namespace

const std::string &rejectionReason(RejectedEntry entry)
{
    return textOf(kReasons, entry);
}

const std::string &rejectionMessage(RejectedEntry entry)
{
    return textOf(kMessages, entry);
}

} // namespace konchoida
