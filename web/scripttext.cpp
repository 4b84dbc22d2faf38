// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "scripttext.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

using namespace konchoida;

namespace {

// Turns a command script into lines of text and back. scriptToText writes this header, the start
// state and one line a step; scriptFromText walks the same sequence with a Reader, whose position
// moves on as each piece is accepted, and gives up at the first piece that does not fit. The two
// must change together, down to the single spaces and line breaks.
constexpr const char *kHeader = "konchoida-session 1\n";

std::string hexReal(double value)
{
    char buffer[64];
    // Without a precision, %a writes as many digits as the value needs to be exact: 1.5 can come
    // out as 0x1.8p+0, which strtod reads back unchanged.
    std::snprintf(buffer, sizeof buffer, "%a", value);
    return buffer;
}

// Puts the separating space in front itself, so "a b" is added as " 3:a b" and an empty text as "
// 0:".
void appendText(std::string &out, const std::string &text)
{
    out += ' ';
    out += std::to_string(text.size());
    out += ':';
    out += text;
}

// Reads the text from its position on, one token at a time.
class Reader
{
public:
    // Keeps a reference, so the string must outlive the reader.
    explicit Reader(const std::string &text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    bool literal(const std::string &word)
    {
        // The position moves only on a match, which lets the caller try one keyword after another
        // from the same place.
        if (m_text.compare(m_pos, word.size(), word) != 0)
            return false;
        m_pos += word.size();
        return true;
    }
    // A token up to the next space or line break.
    std::string token()
    {
        // The separator itself is left unread, for the caller to check with literal(). At the end
        // of the text the token is empty, and real() and integer() refuse it.
        const std::size_t end = m_text.find_first_of(" \n", m_pos);
        const std::size_t stop = end == std::string::npos ? m_text.size() : end;
        std::string word = m_text.substr(m_pos, stop - m_pos);
        m_pos = stop;
        return word;
    }
    std::optional<double> real()
    {
        const std::string word = token();
        if (word.empty())
            return std::nullopt;
        char *end = nullptr;
        errno = 0;
        const double value = std::strtod(word.c_str(), &end);
        // The number must fill the whole token; "1x" is refused.
        if (*end != '\0')
            return std::nullopt;
        return value;
    }
    std::optional<std::int64_t> integer()
    {
        const std::string word = token();
        if (word.empty())
            return std::nullopt;
        char *end = nullptr;
        errno = 0;
        const long long value = std::strtoll(word.c_str(), &end, 10);
        // strtoll clamps a number that is too large, so without the ERANGE test it would pass as
        // the largest long long.
        if (*end != '\0' || errno == ERANGE)
            return std::nullopt;
        return value;
    }
    std::optional<std::string> text()
    {
        const std::size_t colon = m_text.find(':', m_pos);
        if (colon == std::string::npos)
            return std::nullopt;
        const std::string digits = m_text.substr(m_pos, colon - m_pos);
        // Nine digits at most keep stoul from overflowing.
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        const std::size_t length = std::stoul(digits);
        // With "3:a b" as the whole input the colon is at 1 and the size is 5, so 5 - 1 - 1 = 3
        // bytes remain and a length of 3 just fits. The colon lies inside the text, so the
        // subtraction cannot wrap.
        if (length > m_text.size() - colon - 1)
            return std::nullopt;
        m_pos = colon + 1 + length;
        return m_text.substr(colon + 1, length);
    }

private:
    const std::string &m_text;
    // Never beyond m_text.size(); compare() and substr() would throw past it.
    std::size_t m_pos = 0;
};

} // namespace

std::string scriptToText(const CommandScript &script)
{
    const PlotState &s = script.start();
    std::string out = kHeader;
    out += "start " + hexReal(s.t) + ' ' + hexReal(s.tMax) + ' ' + std::to_string(s.a) + ' ' +
           hexReal(s.b) + '\n';
    for (const ScriptStep &step : script.steps()) {
        switch (step.kind) {
        case ScriptStep::Ok:
            out += "ok";
            appendText(out, step.edit1);
            appendText(out, step.edit2);
            appendText(out, step.edit3);
            break;
        case ScriptStep::AddGraph:
            out += "addgraph";
            break;
        case ScriptStep::Ticks:
            out += "ticks " + std::to_string(step.ticks);
            break;
        }
        out += '\n';
    }
    return out;
}

std::optional<CommandScript> scriptFromText(const std::string &text)
{
    Reader in(text);
    if (!in.literal(kHeader) || !in.literal("start "))
        return std::nullopt;
    PlotState start;
    const auto t = in.real();
    if (!t || !in.literal(" "))
        return std::nullopt;
    const auto tMax = in.real();
    if (!tMax || !in.literal(" "))
        return std::nullopt;
    const auto a = in.integer();
    // The range is checked on the 64-bit value, before the cast below could change it.
    if (!a || *a < INT32_MIN || *a > INT32_MAX || !in.literal(" "))
        return std::nullopt;
    const auto b = in.real();
    if (!b || !in.literal("\n"))
        return std::nullopt;
    start = {*t, *tMax, static_cast<std::int32_t>(*a), *b};
    CommandScript script;
    script.restart(start);
    while (!in.atEnd()) {
        if (in.literal("ok ")) {
            const auto e1 = in.text();
            // Each text is read only if the one before it was, so testing e3 alone covers all
            // three.
            const auto e2 = e1 && in.literal(" ") ? in.text() : std::nullopt;
            const auto e3 = e2 && in.literal(" ") ? in.text() : std::nullopt;
            if (!e3)
                return std::nullopt;
            script.addOk(*e1, *e2, *e3);
        } else if (in.literal("addgraph")) {
            script.addGraph();
        } else if (in.literal("ticks ")) {
            const auto count = in.integer();
            // Beyond the limit, alone or added up, it is no session of the module.
            if (!count || *count < 1 || !script.addTicks(*count))
                return std::nullopt;
        } else {
            return std::nullopt;
        }
        // The last step needs its line break too; a text cut off before it is refused.
        if (!in.literal("\n"))
            return std::nullopt;
    }
    return script;
}
