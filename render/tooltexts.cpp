// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tooltexts.h"

#include "animationfile.h"
#include "formats.h"
#include "optiontable.h"
#include "plotter.h"
#include "surfaces.h"

#include <algorithm>
#include <cmath>

namespace konchoida::texts {

namespace {

// A text the user typed, in a message: „text“, so that an empty one shows too.
std::string quoted(const std::string &text)
{
    // Goes through the same quoting as file names, so a typed text looks alike in every message
    // that quotes one.
    return quotedPath(text);
}

// "--animate SOUBOR", as the messages suggest the option.
std::string animateWithValue()
{
    // Appended in place: GCC 12 warns (-Warray-bounds, falsely) on a sum of short texts.
    std::string text = optionName(OptionId::Animate);
    // The same word stands as the value's name in the Animate case of optionHelp; change the two
    // together, or the hint and the help disagree.
    text += " SOUBOR";
    return text;
}

} // namespace

// Only the frame and the examples are written here. The picture's size comes from the constants,
// and the three arguments are pasted in unchanged. The "\n" after optionLines and after
// exitCodeLines makes an empty line only when the block already ends its own last line.
std::string usage(const std::string &animationSynopsis, const std::string &optionLines,
                  const std::string &exitCodeLines)
{
    return "Použití: konchoida-render [volby] T A B [A B]...\n"
           "        konchoida-render " +
           animationSynopsis +
           "\n"
           "                         [volby] T A B [A B]...\n"
           "\n"
           "Nakreslí Nicomédovu konchoidu bez okna a uloží obrázek " +
           std::to_string(kPictureWidth) + " × " + std::to_string(kPictureHeight) +
           " bodů,\nnebo s " + optionName(OptionId::Density) +
           " DPI takový, jaký ukáže okno na obrazovce té hustoty.\n"
           "T, A a B jsou texty polí horní hodnoty t, a a b, přesně jak by je uživatel\n"
           "napsal do okna; každá další dvojice A B je další graf přes tentýž obrázek.\n"
           "\n"
           "Volby (před T; \"--\" volby ukončí, záporné T tedy patří za \"--\"):\n" +
           optionLines + "\n" + exitCodeLines +
           "\n"
           "Příklady:\n"
           "  konchoida-render -o konchoida.png 1000 1000 50\n"
           "      doporučené hodnoty: t do 1000, a = 1000, b = 50\n"
           "  konchoida-render --format bmp -o - 1000 1000 50 -1000 50 > dva.bmp\n"
           "      dva grafy přes sebe, obrázek BMP na standardní výstup\n";
}

std::string exitCodesHeading()
{
    return "Návratové kódy:";
}

// The enum has int as its fixed type, so a number outside the list, such as 5, is a legal
// argument: it matches no case and gives nullptr. Test the result before making a std::string of
// it.
const char *exitCodeMeaning(ExitCode code)
{
    // There is no default, so that a compiler that checks switches over enums can point out a new
    // exit code without a text.
    switch (code) {
    case ExitWritten:
        return "obrázek uložen";
    case ExitRejected:
        return "odmítnutý údaj";
    case ExitArithmetic:
        return "chyba výpočtu";
    case ExitTooLong:
        return "graf příliš dlouhý";
    case ExitUsage:
        return "chybné použití";
    case ExitCannotWrite:
        return "soubor nelze vytvořit";
    case ExitIoError:
        return "chyba při zápisu (například plný disk)";
    }
    return nullptr;
}

// Bare numbers without a unit; the sentence around the range adds one where it is needed, as the
// Hold case of optionHelp does.
std::string valueRange(std::int64_t min, std::int64_t max)
{
    return std::to_string(min) + " až " + std::to_string(max);
}

// An empty first member tells the caller that the option takes no value. The range and the default
// are pasted as given and ignored by the cases that don't mention them: Ticks uses neither. Every
// new option needs a case of its own, since whatever leaves the switch gets the text of Version.
OptionHelp optionHelp(OptionId option, const std::string &range, const std::string &defaultValue)
{
    using enum FormatKind;
    switch (option) {
    case OptionId::Output:
        return {"SOUBOR", "výstupní soubor (výchozí " + defaultValue +
                              "); \"-\" je standardní výstup"};
    case OptionId::Format:
        // The names are asked for by kind, raster, vector, then animation, so this help keeps no
        // list of its own that could fall behind the formats.
        return {"FORMÁT", "formát obrázku: " + alternatives(formatNames({Raster})) +
                              ", vektorově " + alternatives(formatNames({Vector})) +
                              " (výchozí podle přípony souboru, jinak " +
                              defaultFormat(Raster).name + "); s " +
                              optionName(OptionId::Animate) + " " +
                              alternatives(formatNames({Animation}))};
    // The braces are needed: without them the later case labels would jump past the initialisation
    // of the local string, which C++ forbids.
    case OptionId::Animate: {
        std::string suffixes;
        for (const std::string &suffix : formatSuffixes({Animation}, "."))
            suffixes += (suffixes.empty() ? "" : ", ") + suffix;
        return {"SOUBOR", "místo obrázku uložit animaci kreslení (" + suffixes + "); nejvýš " +
                              std::to_string(kMaxAnimationFrames) + " snímků"};
    }
    case OptionId::Fps:
        return {"N", "snímků za sekundu animace, " + range + " (výchozí " + defaultValue + ")"};
    case OptionId::Duration:
        return {"S", "délka růstu křivky v sekundách, " + range +
                         " (výchozí tempo okna, jeden úsek za " +
                         std::to_string(kTickMilliseconds) + " ms)"};
    case OptionId::Hold:
        return {"S", "jak dlouho zůstane poslední snímek, " + range + " s (výchozí " +
                         defaultValue + ")"};
    case OptionId::Ticks:
        return {"N", "každý graf zastavit po N krocích"};
    case OptionId::MaxSegments:
        return {"N", "odmítnout graf, který by potřeboval víc než N kroků (výchozí " +
                         defaultValue + ")"};
    case OptionId::Density:
        return {"DPI", "obrázek okna na obrazovce s hustotou DPI bodů na palec, " + range +
                           " (výchozí " + defaultValue +
                           "); větší hustota zvětší obrázek a soubor ji uvádí"};
    case OptionId::Construction:
        return {"", "přes obrázek nakreslit Nicomédovu konstrukci posledního bodu křivky: pól, "
                    "přímku y = b a tyč přes bod Q na přímce k bodu P křivky; v animaci se "
                    "tyč otáčí s růstem křivky"};
    case OptionId::Describe:
        return {"", "místo obrázku vypsat popis každé křivky: větev, asymptotu, vrchol, jak "
                    "potkává pól a kolik z ní ukazuje obrázek"};
    case OptionId::Force:
        return {"", "zapsat obrázek či animaci na standardní výstup, i když je to terminál"};
    case OptionId::Quiet:
        return {"", "nevypisovat průběh dlouhé práce na terminál"};
    case OptionId::Help:
        return {"", "vypsat tuto nápovědu"};
    case OptionId::Version:
        break;
    }
    return {"", "vypsat verzi"};
}

// Adds the tool's name in front and the line end behind, so the text passed in must have neither.
// The other texts about options here are such bare phrases, made to be wrapped by this one.
std::string usageError(const std::string &what)
{
    return kMessagePrefix + what + "\nNápověda: konchoida-render " + optionName(OptionId::Help) +
           "\n";
}

// For -1000 with looksLikeAnEntry set, the message goes on with a command line that has -- before
// the number, after which it is read as T and no longer as an option.
std::string unknownOption(const std::string &arg, bool looksLikeAnEntry)
{
    std::string text = "neznámá volba " + quoted(arg);
    // An entry such as -1000 ends the options only after "--".
    if (looksLikeAnEntry)
        text += "; záporné T napište za --, např. konchoida-render -- " + shown(arg) + " A B";
    return text;
}

std::string missingValue(const std::string &option)
{
    return "volbě " + option + " chybí hodnota";
}

std::string switchTakesNoValue(const std::string &option)
{
    return "volba " + option + " nemá hodnotu";
}

std::string emptyFileName(const std::string &option)
{
    return "volba " + option + " chce název souboru, ne prázdný text (\"-\" je standardní výstup)";
}

// Nothing is checked here: pass the very bounds the value was tested against, or the message
// promises a range that the parser refuses. The value is the text as typed, not a parsed number.
std::string secondsWanted(const std::string &option, std::int64_t min, std::int64_t max,
                          const std::string &value)
{
    return "volba " + option + " chce počet sekund od " + std::to_string(min) + " do " +
           std::to_string(max) + ", ne " + quoted(value);
}

std::string countWanted(const std::string &option, std::int64_t min, std::int64_t max,
                        const std::string &value)
{
    return "volba " + option + " chce celé číslo od " + std::to_string(min) + " do " +
           std::to_string(max) + ", ne " + quoted(value);
}

std::string unknownFormat(const std::string &value, const std::string &offered)
{
    return "neznámý formát " + quoted(value) + " (umím " + offered + ")";
}

std::string binaryToTerminal()
{
    // The explicit std::string is there because + needs a string on one side, and a literal is
    // only an array of characters.
    return "standardní výstup je terminál, obrázek ani animaci na něj nezapíšu; přesměrujte ho "
           "do souboru nebo roury, nebo přidejte " +
           std::string(optionName(OptionId::Force));
}

// The dash is written here and the letter alone comes from the option table; together they read
// -o.
std::string outputWithAnimation()
{
    std::string text = optionName(OptionId::Animate);
    text += " ukládá animaci místo obrázku; -";
    text += optionLetter(OptionId::Output);
    text += " s ní nelze použít";
    return text;
}

std::string animationOptionAlone(const std::string &option)
{
    return "volba " + option + " platí jen pro animaci; přidejte " + animateWithValue();
}

std::string optionAfterT(const std::string &arg)
{
    return "volba " + quoted(arg) + " stojí za T; volby patří před T";
}

std::string unknownAnimationSuffix(const std::string &path)
{
    return "neznámý formát animace " + quotedPath(path) + " (přípona " +
           alternatives(formatSuffixes({FormatKind::Animation}, ".")) + ", nebo volba " +
           optionName(OptionId::Format) + ")";
}

std::string animationFormatOnly(const std::string &format)
{
    return "animace umí jen formát " + alternatives(formatNames({FormatKind::Animation})) +
           ", ne " + quoted(format);
}

// Unlike unknownAnimationSuffix, which looks up the suffixes itself, this one takes the finished
// list, so the caller decides which kinds of format are offered.
std::string unknownFileSuffix(const std::string &path, const std::string &offered)
{
    return "neznámý formát souboru " + quotedPath(path) + " (přípona " + offered +
           ", nebo volba " + optionName(OptionId::Format) + ")";
}

// Only for a format already known to be an animated one, since the text says so without checking.
std::string stillFormatOnlyAnimated(const std::string &format)
{
    return "neznámý formát " + quoted(format) + " pro obrázek (" + format +
           " umím jen jako animaci, " + optionName(OptionId::Animate) + ")";
}

// T comes once and the rest in pairs, so a valid command line has 3, 5, 7 or more entries, an odd
// number.
std::string entriesWanted()
{
    return "čekám T A B a případně další dvojice A B";
}

// Offers up to two ways out: a shorter growth, and a lower rate if one can help. The longest
// duration is rounded down by the integer division: a limit of 1000 frames at 30 per second gives
// 33 s, or 990 frames, unless kMaxAnimationSeconds is less. The max with 1 keeps a rate of zero
// from dividing by zero.
std::string tooManyFrames(std::int64_t frames, std::int64_t limit, int fps, std::int64_t ticks)
{
    // Any length up to the limit's worth of seconds fits; so does a rate that keeps the
    // window's pace under the limit.
    const std::int64_t longest =
        std::min<std::int64_t>(kMaxAnimationSeconds, limit / std::max(fps, 1));
    std::string text = animationTooLong(frames, limit) + "; zvolte délku růstu volbou " +
                       optionName(OptionId::Duration) + " (nejvýš " + std::to_string(longest) +
                       " s)";
    // The empty timing stands for no chosen duration, so this is the growth at the window's own
    // pace. With a limit of 1000 and 60 s, the rate is 16.67, cut to 16; rounding up to 17 would
    // ask for 1020 frames. Zero seconds skips the division, whose infinite result could not be
    // converted to an integer.
    const double seconds = growthSeconds({}, ticks);
    const auto slowest =
        seconds > 0 ? static_cast<std::int64_t>(std::floor(static_cast<double>(limit) / seconds))
                    : 0;
    // A growth of 2500 s under a limit of 1000 frames leaves 0.4 frames per second, cut to 0. No
    // whole rate would do then, so only the duration is suggested.
    if (slowest >= 1)
        text += " nebo snižte " + std::string(optionName(OptionId::Fps)) + " nejvýš na " +
                std::to_string(slowest);
    return text;
}

// None shares the answer of Edit3, so the result is never nullptr; ask only after checking that an
// entry was in fact rejected.
const char *entryName(RejectedEntry entry)
{
    switch (entry) {
    case RejectedEntry::Edit1:
        return "t";
    case RejectedEntry::Edit2:
        return "a";
    case RejectedEntry::Edit3:
    case RejectedEntry::None:
        break;
    }
    return "b";
}

// The number is printed as given, so the caller counts the graphs from one. Both arms of the
// conditional are made std::string to give it a single type, and a null entry is never appended.
std::string graphPrefix(std::size_t graph, const char *entry)
{
    return "graf " + std::to_string(graph) + (entry ? std::string(", ") + entry : std::string()) +
           ": ";
}

std::string mathError(MathError error)
{
    return errorReportText(error);
}

// This and tooManySteps are whole sentences with a full stop, meant to follow graphPrefix, unlike
// the option phrases above.
std::string neverReachesBound(const std::string &bound)
{
    return "t nikdy nedosáhne horní hodnoty " + bound + "; část křivky nakreslí volba " +
           optionName(OptionId::Ticks) + " N.";
}

// The needed count arrives as text, so its notation is the caller's choice, while the limit is
// printed in full digits, ready to compare with the option's value.
std::string tooManySteps(const std::string &steps, std::int64_t maxSegments)
{
    return "potřeboval by " + steps + " kroků, víc než " + optionName(OptionId::MaxSegments) +
           " " + std::to_string(maxSegments) + ".";
}

// No line end is added, which leaves the caller free to redraw the line in place. The percentage
// is printed as it comes, without clamping to 100.
std::string progress(int percent, double remainingSeconds)
{
    return kMessagePrefix + std::to_string(percent) + " %, zbývá asi " + duration(remainingSeconds);
}

} // namespace konchoida::texts
