// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What reaches the user's terminal from the tool when its input or its reader is hostile: a
// value that carries terminal controls, bidirectional overrides or bytes that are not UTF-8,
// and a reader that goes before the picture is written.

#include "rendertool.h"
#include "tempdirtest.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using konchoida::test::runRenderTool;
using konchoida::test::ToolRun;

using RenderTerminal = TempDirTest;

// Why `text` could act on a terminal or is not UTF-8; empty when it is printable lines.
std::string terminalHazard(const std::string &text)
{
    const QByteArray bytes = QByteArray::fromStdString(text);
    const QString decoded = QString::fromUtf8(bytes);
    if (decoded.toUtf8() != bytes)
        return "not valid UTF-8";
    const QList<uint> characters = decoded.toUcs4();
    for (qsizetype k = 0; k < characters.size(); ++k) {
        const uint c = characters[k];
        if ((c < 0x20 && c != '\n') || (c >= 0x7F && c <= 0x9F) ||
            (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x2028 ||
            c == 0x2029)
            return "character U+" + QString::number(c, 16).toUpper().toStdString() + " at " +
                   std::to_string(k);
    }
    return {};
}

TEST_F(RenderTerminal, AValueThatCouldDriveATerminalIsWrittenOut)
{
    const struct
    {
        const char *name;
        std::string value;
    } values[] = {
        {"c1Csi", "\xC2\x9B" "31m\xC2\x9B" "1m"},
        {"rawC1Bytes", "\x9B" "31m\x9B" "1m"},
        {"escape", "\x1B]0;title\x07"},
        {"rightToLeftOverride", "\xE2\x80\xAE" "gnp.exe"},
        {"isolates", "\xE2\x81\xA6x\xE2\x81\xA9"},
        {"invalidUtf8", "\xFF\xFE\xC0\xAF\xED\xA0\x80"},
        {"allAtOnce", "\xC2\x9B\x9B\xE2\x80\xAE\xFF\n"},
    };
    const struct
    {
        const char *name;
        std::vector<std::string> (*args)(const std::string &value);
    } places[] = {
        {"ticks", [](const std::string &v) { return std::vector<std::string>{"--ticks=" + v}; }},
        {"format",
         [](const std::string &v) { return std::vector<std::string>{"--format", v, "1", "1", "1"}; }},
        {"unknownOption", [](const std::string &v) { return std::vector<std::string>{"--" + v}; }},
        {"suffix",
         [](const std::string &v) { return std::vector<std::string>{"-o", "c." + v, "1", "1", "1"}; }},
        {"fileName",
         [](const std::string &v) {
             return std::vector<std::string>{"-o", "missing/" + v + ".png", "1", "1", "1"};
         }},
        {"negativeT",
         [](const std::string &v) { return std::vector<std::string>{"-" + v, "1", "1"}; }},
        {"entry", [](const std::string &v) { return std::vector<std::string>{v, "1", "1"}; }},
    };
    const auto lines = [](const std::string &text) {
        return std::count(text.begin(), text.end(), '\n');
    };
    for (const auto &place : places) {
        // As many lines as with a plain value: a newline in the value is written out too.
        const ToolRun plain = runRenderTool(m_dir, place.args("plain"));
        for (const auto &value : values) {
            SCOPED_TRACE(std::string(place.name) + ", " + value.name);
            const ToolRun r = runRenderTool(m_dir, place.args(value.value));
            EXPECT_EQ(r.exitCode, plain.exitCode);
            EXPECT_NE(r.exitCode, 0);
            EXPECT_EQ(lines(r.err), lines(plain.err)) << r.err;
            EXPECT_EQ(terminalHazard(r.err), "") << r.err;
        }
    }
}

// `| head -c 10`: the reader goes after ten bytes of the picture, while the tool still writes;
// the tool is not killed by SIGPIPE but says so in Czech and ends with 74, help or picture.
TEST_F(RenderTerminal, AReaderThatGoesEarlyIsAFailedWriteNotASignal)
{
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"-q", "--format", "ppm", "-o", "-", "1000", "1000", "50"},
          {"-o", "-", "--format", "bmp", "1000", "1000", "50"}}) {
        SCOPED_TRACE(args[2]);
        const ToolRun r = runRenderTool(m_dir, args, {{}, {}, false, {}, "head -c 10"});
        EXPECT_EQ(r.exitCode, 74);
        EXPECT_EQ(r.err, "konchoida-render: nelze zapsat na standardní výstup: příjemce výstupu "
                         "skončil dřív, než vše přečetl\n");
    }
}

} // namespace
