// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace konchoida {

// The modal information box: shows a text and returns when the user has closed it.
class InfoBox
{
public:
    virtual ~InfoBox() = default;
    virtual void showMessage(const std::string &text) = 0;
};

// An information box that shows nothing: for the tool, which reports on its own, the replay,
// where the message only tells the user, and the tests.
class NullInfoBox : public InfoBox
{
public:
    void showMessage(const std::string &) override {}
};

} // namespace konchoida
