// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The encoders' own library, built and linked here without Qt: a Qt header creeping into it
// fails this build, as it would fail the web page's.

#include "animationfile.h"
#include "gifencoder.h"
#include "session.h"
#include "stillencoders.h"
#include "writeresult.h"
#include "writertexts.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

namespace konchoida {
namespace {

// The recommended curve, a few ticks of it.
CommandScript shortSession()
{
    CommandScript script;
    script.addOk("1000", "1000", "50");
    script.addTicks(40);
    return script;
}

TEST(Encoders, AGifAnimationIsCompleteWithoutQt)
{
    Bytes gif;
    const WriteResult result = encodeAnimation(shortSession(), {25, 1.0, 0.5}, newGifEncoder, gif);
    ASSERT_TRUE(result.ok()) << texts::writeFailureReason(result);
    ASSERT_GT(gif.size(), 13u);
    EXPECT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF89a");
    EXPECT_EQ(gif.back(), 0x3B); // the trailer
}

// A session of a billion ticks, as the page hands one over, fitted to the frame limit: the
// progress is told from the first frames on, and stopping there cancels the export at once.
TEST(Encoders, AHugeSessionReportsProgressFromItsFirstFrames)
{
    CommandScript script;
    script.addOk("1000", "1000", "50");
    ASSERT_TRUE(script.addTicks(1'000'000'000));
    const AnimationTiming timing = fitAnimationTiming({}, script.totalTicks());
    Bytes gif;
    std::int64_t calls = 0;
    std::int64_t lastTotal = 0;
    const WriteResult result =
        encodeAnimation(script, timing, newGifEncoder, gif, [&](std::int64_t, std::int64_t total) {
            lastTotal = total;
            return ++calls < 3;
        });
    EXPECT_EQ(result.failure(), WriteFailure::Cancelled);
    EXPECT_EQ(calls, 3);
    EXPECT_GT(lastTotal, 0);
}

TEST(Encoders, FailuresAreTypedAndWordedOnce)
{
    const struct
    {
        const char *name;
        WriteResult result;
        WriteFailure failure;
        const char *reason;
    } rows[] = {
        {"library", WriteResult::encoding(EncodingProblem::Library, "Out of memory", 7),
         WriteFailure::Encoding, "kodér selhal: Out of memory (chyba 7)"},
        {"too many frames", WriteResult::tooManyFrames(400'000, 360'000), WriteFailure::Encoding,
         "animace by měla 400000 snímků, víc než 360000"},
        {"format name shown on one line", WriteResult::unknownFormat(FormatKind::Vector, "s\nvg"),
         WriteFailure::UnknownFormat, "neznámý vektorový formát „s\\nvg“"},
        {"cancelled", WriteResult::cancelled(), WriteFailure::Cancelled, "zrušeno"},
        // What the tool's exit code follows: a file that cannot be made (73) against a write
        // that broke off (74), wherever the system met it.
        {"no folder", WriteResult::creating(ENOENT), WriteFailure::Creating, "složka neexistuje"},
        {"loop", WriteResult::creating(ELOOP), WriteFailure::Creating,
         "cesta obsahuje smyčku symbolických odkazů"},
        {"no inode left", WriteResult::creating(ENOSPC), WriteFailure::NoSpace,
         "na disku není volné místo"},
        {"quota", WriteResult::writing(EDQUOT), WriteFailure::NoSpace,
         "je vyčerpána vaše kvóta na disku"},
        {"failing device met on open", WriteResult::creating(EIO), WriteFailure::Writing,
         "chyba vstupu/výstupu zařízení"},
        {"reader gone", WriteResult::writing(EPIPE), WriteFailure::Writing,
         "příjemce výstupu skončil dřív, než vše přečetl"},
        {"closed output", WriteResult::writing(EBADF), WriteFailure::Writing,
         "výstup není otevřen pro zápis"},
        {"write that took nothing", WriteResult::writing(0), WriteFailure::Writing,
         "zápis nebyl dokončen"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.result.failure(), row.failure);
        EXPECT_EQ(texts::writeFailureReason(row.result), row.reason);
    }
    // A rare one keeps its number and the system's own words rather than a guess.
    EXPECT_EQ(
        texts::systemErrorReason(EMLINK).rfind("systémová chyba " + std::to_string(EMLINK), 0), 0u);
}

TEST(Encoders, AColourOutsideThePaletteIsAnEncodingFailure)
{
    RasterCanvas canvas(4, 3);
    canvas.setBrushColor(0x123456);
    canvas.fillRect({1, 1, 2, 2});
    Bytes png;
    // The writers then take a general encoder.
    EXPECT_FALSE(encodePalettePng(canvas, kLayoutDensity, png));
    const auto gif = newGifEncoder(canvas.width(), canvas.height());
    const WriteResult result = gif->addFrame(canvas, {0, 0, 4, 3}, 0, 100, true);
    EXPECT_EQ(result.failure(), WriteFailure::Encoding);
    EXPECT_EQ(result.problem(), EncodingProblem::ColourOutsidePalette);
}

TEST(Encoders, ACancelledAnimationGivesNoBytes)
{
    Bytes gif;
    const WriteResult result =
        encodeAnimation(shortSession(), {25, 1.0, 0.0}, newGifEncoder, gif,
                        [](std::int64_t done, std::int64_t) { return done < 3; });
    EXPECT_EQ(result.failure(), WriteFailure::Cancelled);
    EXPECT_TRUE(gif.empty());
}

// The growth as the page's worker makes it from the log its session kept: the same GIF as from
// the script, at the window's pace and at another, for sessions of several curves, a wipe,
// failing and idle ticks; a log of another script gives the script's own GIF all the same.
TEST(Encoders, AGifFromTheLogIsTheScriptsByteForByte)
{
    const auto typed = [](Session &s, const char *t, const char *a, const char *b) {
        s.setFieldText(0, t);
        s.setFieldText(1, a);
        s.setFieldText(2, b);
        s.runCommand(Command::Ok);
    };
    const auto tick = [](Session &s, int n) {
        for (int k = 0; k < n; ++k)
            s.guarded([&] { s.plotter().tick(); });
    };
    const struct
    {
        const char *name;
        std::function<void(Session &)> play;
    } rows[] = {
        {"recommended", [&](Session &s) { typed(s, "1000", "1000", "50"), tick(s, 2100); }},
        {"twoCurvesAWipeAndAThird",
         [&](Session &s) {
             typed(s, "1000", "1000", "50");
             tick(s, 900);
             s.runCommand(Command::AddGraph);
             typed(s, "1000", "-400", "-20");
             tick(s, 1000);
             s.runCommand(Command::StartOver);
             typed(s, "400", "200", "-30");
             tick(s, 850);
         }},
        {"failingThenIdle",
         [&](Session &s) {
             typed(s, "1e19", "1", "1");
             tick(s, 3);
             typed(s, "20", "5", "5");
             tick(s, 60);
             s.runCommand(Command::AddGraph);
             tick(s, 5);
         }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        OffscreenSurface picture;
        Session session(picture);
        session.keepDrawLog();
        row.play(session);
        const CommandScript &script = session.script();
        const std::vector<std::uint8_t> log = session.drawLogBytes();
        for (const AnimationTiming &timing :
             {fitAnimationTiming({}, script.totalTicks()), AnimationTiming{10, 0.7, 0.5}}) {
            Bytes fromScript, fromLog, fromForeign;
            ASSERT_TRUE(encodeAnimation(script, timing, newGifEncoder, fromScript).ok());
            ASSERT_TRUE(
                encodeAnimationFromLog(script, {log.data(), log.size()}, timing, newGifEncoder,
                                       fromLog)
                    .ok());
            EXPECT_TRUE(fromLog == fromScript) << fromLog.size() << " bytes against "
                                               << fromScript.size();
            const std::vector<std::uint8_t> cut(log.begin(), log.end() - 1);
            ASSERT_TRUE(encodeAnimationFromLog(script, {cut.data(), cut.size()}, timing,
                                               newGifEncoder, fromForeign)
                            .ok());
            EXPECT_TRUE(fromForeign == fromScript);
        }
    }
}

} // namespace
} // namespace konchoida
