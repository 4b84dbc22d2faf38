// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "messages.h"

namespace konchoida {

namespace {

const std::string kNone;

} // namespace

const std::string &rejectionReason(RejectedEntry entry)
{
    switch (entry) {
    case RejectedEntry::Edit1:
        return kEdit1Reason;
    case RejectedEntry::Edit2:
        return kEdit2Reason;
    case RejectedEntry::Edit3:
        return kEdit3Reason;
    case RejectedEntry::None:
        break;
    }
    return kNone;
}

const std::string &rejectionMessage(RejectedEntry entry)
{
    switch (entry) {
    case RejectedEntry::Edit1:
        return kEdit1Message;
    case RejectedEntry::Edit2:
        return kEdit2Message;
    case RejectedEntry::Edit3:
        return kEdit3Message;
    case RejectedEntry::None:
        break;
    }
    return kNone;
}

} // namespace konchoida
