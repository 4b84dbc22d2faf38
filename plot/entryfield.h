// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace konchoida {

// A single-line entry field as the plotter uses it.
class EntryField
{
public:
    virtual ~EntryField() = default;
    // The text exactly as it stands, UTF-8.
    virtual std::string text() const = 0;
    virtual void setText(const std::string &text) = 0;
    // Gives the field the keyboard focus.
    virtual void setFocus() = 0;
};

// An entry field that only holds its text: the headless stand-in for the window's fields.
class TextField : public EntryField
{
public:
    std::string text() const override { return m_text; }
    void setText(const std::string &text) override { m_text = text; }
    void setFocus() override {}

private:
    std::string m_text;
};

} // namespace konchoida
