// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tooltexts.h"

#include "formats.h"

#include <algorithm>
#include <cmath>

namespace konchoida::texts {

std::string usage(const std::string &optionLines)
{
    return "Použití: konchoida-render [volby] T A B [A B]...\n"
           "        konchoida-render --animate SOUBOR [--fps N] [--duration S] [--hold S]\n"
           "                         [volby] T A B [A B]...\n"
           "\n"
           "Nakreslí Nicomédovu konchoidu bez okna a uloží obrázek 545 × 593 bodů.\n"
           "T, A a B jsou texty polí horní hodnoty t, a a b, přesně jak by je uživatel\n"
           "napsal do okna; každá další dvojice A B je další graf přes tentýž obrázek.\n"
           "\n"
           "Volby (před T; \"--\" volby ukončí, záporné T tedy patří za \"--\"):\n" +
           optionLines +
           "\n"
           "Návratové kódy: 0 obrázek uložen, 2 odmítnutý údaj, 3 chyba výpočtu,\n"
           "4 graf příliš dlouhý, 64 chybné použití, 73 soubor nelze vytvořit,\n"
           "74 chyba při zápisu (například plný disk).\n"
           "\n"
           "Příklady:\n"
           "  konchoida-render -o konchoida.png 1000 1000 50\n"
           "      doporučené hodnoty: t do 1000, a = 1000, b = 50\n"
           "  konchoida-render --format bmp -o - 1000 1000 50 -1000 50 > dva.bmp\n"
           "      dva grafy přes sebe, obrázek BMP na standardní výstup\n";
}

OptionHelp optionHelp(Option option)
{
    using enum FormatKind;
    switch (option) {
    case Option::Output:
        return {"SOUBOR", "výstupní soubor (výchozí konchoida.png); \"-\" je\nstandardní výstup"};
    case Option::Format:
        return {"FORMÁT", "formát obrázku: " + alternatives(formatNames({Raster})) +
                              ", vektorově\n" + alternatives(formatNames({Vector})) +
                              " (výchozí podle přípony souboru, jinak " +
                              defaultFormat(Raster).name + ");\ns --animate " +
                              alternatives(formatNames({Animation}))};
    case Option::Animate: {
        std::string suffixes;
        for (const std::string &suffix : formatSuffixes({Animation}, "."))
            suffixes += (suffixes.empty() ? "" : ", ") + suffix;
        return {"SOUBOR",
                "místo obrázku uložit animaci kreslení (" + suffixes + ");\nnejvýš 360000 snímků"};
    }
    case Option::Fps:
        return {"N", "snímků za sekundu animace, 1 až 100 (výchozí 25)"};
    case Option::Duration:
        return {"S", "délka růstu křivky v sekundách, 0 až 3600 (výchozí\ntempo okna, jeden úsek "
                     "za 10 ms)"};
    case Option::Hold:
        return {"S", "jak dlouho zůstane poslední snímek, 0 až 3600 s\n(výchozí 2)"};
    case Option::Ticks:
        return {"N", "každý graf zastavit po N krocích"};
    case Option::MaxSegments:
        return {"N", "odmítnout graf, který by potřeboval víc než N kroků\n(výchozí 10000000)"};
    case Option::Quiet:
        return {"", "nevypisovat průběh dlouhé práce na terminál"};
    case Option::Help:
        return {"", "vypsat tuto nápovědu"};
    case Option::Version:
        break;
    }
    return {"", "vypsat verzi"};
}

std::string usageError(const std::string &what)
{
    return kMessagePrefix + what + "\nNápověda: konchoida-render --help\n";
}

std::string unknownOption(const std::string &arg)
{
    std::string text = "neznámá volba " + shown(arg);
    // An entry such as -1000 ends the options only after "--".
    const char next = arg.size() > 1 ? arg[1] : '\0';
    if ((next >= '0' && next <= '9') || next == '.' || next == '$')
        text += "; záporné T napište za --, např. konchoida-render -- " + shown(arg) + " A B";
    return text;
}

std::string missingValue(const std::string &option)
{
    return "volbě " + option + " chybí hodnota";
}

std::string emptyFileName(const std::string &option)
{
    return "volba " + option + " chce název souboru, ne prázdný text (\"-\" je standardní výstup)";
}

std::string secondsWanted(const std::string &option, const std::string &value)
{
    return "volba " + option + " chce počet sekund od 0 do 3600, ne " + shown(value);
}

std::string countWanted(const std::string &option, const std::string &value)
{
    return "volba " + option + " chce celé číslo od 0 do 999999999999999999, ne " + shown(value);
}

std::string fpsWanted(const std::string &value)
{
    return "volba --fps chce celé číslo od 1 do 100, ne " + shown(value);
}

std::string unknownFormat(const std::string &value, const std::string &offered)
{
    return "neznámý formát " + shown(value) + " (umím " + offered + ")";
}

std::string outputWithAnimation()
{
    return "--animate ukládá animaci místo obrázku; -o s ní nelze použít";
}

std::string animationOptionAlone(const std::string &option)
{
    return "volba " + option + " platí jen pro animaci; přidejte --animate SOUBOR";
}

std::string optionAfterT(const std::string &arg)
{
    return "volba " + shown(arg) + " stojí za T; volby patří před T";
}

std::string unknownAnimationSuffix(const std::string &path)
{
    return "neznámý formát animace " + quotedPath(path) + " (přípona " +
           alternatives(formatSuffixes({FormatKind::Animation}, ".")) + ", nebo volba --format)";
}

std::string animationFormatOnly(const std::string &format)
{
    return "animace umí jen formát " + alternatives(formatNames({FormatKind::Animation})) +
           ", ne " + shown(format);
}

std::string unknownFileSuffix(const std::string &path, const std::string &offered)
{
    return "neznámý formát souboru " + quotedPath(path) + " (přípona " + offered +
           ", nebo volba --format)";
}

std::string stillFormatOnlyAnimated(const std::string &format)
{
    return "neznámý formát " + format + " pro obrázek (" + format +
           " umím jen jako animaci, --animate)";
}

std::string entriesWanted()
{
    return "čekám T A B a případně další dvojice A B";
}

std::string tooManyFrames(std::int64_t frames, std::int64_t limit, int fps, std::int64_t ticks)
{
    // Any length up to the limit's worth of seconds fits; so does a rate that keeps the
    // window's pace under the limit.
    const std::int64_t longest = std::min<std::int64_t>(3600, limit / std::max(fps, 1));
    std::string text = animationTooLong(frames, limit) +
                       "; zvolte délku růstu volbou --duration (nejvýš " + std::to_string(longest) +
                       " s)";
    const double seconds = static_cast<double>(ticks) * 0.010;
    const auto slowest =
        seconds > 0 ? static_cast<std::int64_t>(std::floor(static_cast<double>(limit) / seconds))
                    : 0;
    if (slowest >= 1)
        text += " nebo snižte --fps nejvýš na " + std::to_string(slowest);
    return text;
}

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

std::string neverReachesBound(const std::string &bound)
{
    return "t nikdy nedosáhne horní hodnoty " + bound + "; část křivky nakreslí volba --ticks N.";
}

std::string tooManySteps(const std::string &steps, std::int64_t maxSegments)
{
    return "potřeboval by " + steps + " kroků, víc než --max-segments " +
           std::to_string(maxSegments) + ".";
}

std::string progress(int percent, double remainingSeconds)
{
    return kMessagePrefix + std::to_string(percent) + " %, zbývá asi " + duration(remainingSeconds);
}

} // namespace konchoida::texts
