// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "renderjob.h"

#include "imagefile.h"
#include "matherror.h"
#include "plotter.h"

#include <cmath>
#include <ostream>

namespace konchoida {
namespace {

#ifndef KONCHOIDA_VERSION
#define KONCHOIDA_VERSION "0"
#endif

const char *const kUsage =
    "Použití: konchoida-render [volby] T A B [A B]...\n"
    "\n"
    "Nakreslí Nicomédovu konchoidu bez okna a uloží obrázek 545 × 593 bodů.\n"
    "T, A a B jsou texty polí horní hodnoty t, a a b, přesně jak by je uživatel\n"
    "napsal do okna; každá další dvojice A B je další graf přes tentýž obrázek.\n"
    "\n"
    "Volby (před prvním T; \"--\" volby ukončí):\n"
    "  -o, --output SOUBOR    výstupní soubor (výchozí konchoida.png); formát podle\n"
    "                         přípony: .png, .bmp, .ppm\n"
    "      --ticks N          každý graf zastavit po N krocích\n"
    "      --max-segments N   odmítnout graf, který by potřeboval víc než N kroků\n"
    "                         (výchozí 10000000)\n"
    "  -h, --help             vypsat tuto nápovědu\n"
    "      --version          vypsat verzi\n"
    "\n"
    "Návratové kódy: 0 obrázek uložen, 2 odmítnutý údaj, 3 chyba výpočtu,\n"
    "4 graf příliš dlouhý, 64 chybné použití, 73 soubor nelze zapsat.\n";

ParsedCommandLine usageError(const std::string &what)
{
    return {std::nullopt, ExitUsage,
            "konchoida-render: " + what + "\nNápověda: konchoida-render --help\n"};
}

// The suffixes of the formats this build can write: ".png, .bmp nebo .ppm".
std::string suffixList()
{
    const std::vector<std::string> formats = imageFormats();
    std::string list;
    for (std::size_t k = 0; k < formats.size(); ++k)
        list += (k == 0 ? "." : k + 1 == formats.size() ? " nebo ." : ", .") + formats[k];
    return list;
}

// A count for --ticks or --max-segments: decimal digits only, at most 18 of them.
std::optional<std::int64_t> parseCount(const std::string &text)
{
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// An entry field holding a text, as the tool's stand-in for the window's fields.
class TextField : public EntryField
{
public:
    std::string text() const override { return m_text; }
    void setText(const std::string &text) override { m_text = text; }
    void setFocus() override {}

private:
    std::string m_text;
};

// Keeps the message instead of showing it.
class RecordingInfoBox : public InfoBox
{
public:
    void showMessage(const std::string &text) override { m_message = text; }
    const std::optional<std::string> &message() const { return m_message; }

private:
    std::optional<std::string> m_message;
};

// How many ticks the graph now set up may take, or nullopt when it must be refused.
std::optional<std::int64_t> tickLimit(const PlotState &state, const RenderJob &job,
                                      std::ostream &err)
{
    // Past 2^53 adding 1 no longer moves t up to tMax.
    const bool reachable = state.tMax <= 0x1p53;
    const long double needed = std::ceil(2.0L * state.tMax);
    if (!job.ticks && !reachable) {
        err << "konchoida-render: t nikdy nedosáhne horní hodnoty " << state.tMax
            << "; část křivky nakreslí volba --ticks N.\n";
        return std::nullopt;
    }
    long double limit = job.ticks ? static_cast<long double>(*job.ticks) : needed;
    if (job.ticks && reachable)
        limit = std::min(limit, needed);
    if (limit > static_cast<long double>(job.maxSegments)) {
        err << "konchoida-render: graf by potřeboval " << static_cast<double>(limit)
            << " kroků, víc než --max-segments " << job.maxSegments << ".\n";
        return std::nullopt;
    }
    return static_cast<std::int64_t>(limit);
}

} // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string> &args)
{
    RenderJob job;
    std::vector<std::string> positional;
    std::size_t i = 0;
    // Options end at "--" or at the first positional argument, so "-1000" can be an entry.
    for (; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "--") {
            ++i;
            break;
        }
        if (arg.size() < 2 || arg[0] != '-')
            break;
        if (arg == "-h" || arg == "--help")
            return {std::nullopt, ExitWritten, kUsage};
        if (arg == "--version")
            return {std::nullopt, ExitWritten,
                    std::string("konchoida-render ") + KONCHOIDA_VERSION + "\n"};

        std::string name = arg;
        std::optional<std::string> value;
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        if (name != "-o" && name != "--output" && name != "--ticks" && name != "--max-segments")
            return usageError("neznámá volba " + arg);
        if (!value) {
            if (i + 1 >= args.size())
                return usageError("volbě " + name + " chybí hodnota");
            value = args[++i];
        }
        if (name == "-o" || name == "--output") {
            if (!imageFormatForPath(*value))
                return usageError("neznámý formát souboru " + *value + " (přípona " +
                                  suffixList() + ")");
            job.output = *value;
            continue;
        }
        const std::optional<std::int64_t> count = parseCount(*value);
        if (!count)
            return usageError("volba " + name + " chce celé nezáporné číslo, ne " + *value);
        if (name == "--ticks")
            job.ticks = *count;
        else
            job.maxSegments = *count;
    }
    positional.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
    if (positional.size() < 3 || positional.size() % 2 == 0)
        return usageError("čekám T A B a případně další dvojice A B");

    job.upperBound = positional[0];
    for (std::size_t k = 1; k + 1 < positional.size(); k += 2)
        job.graphs.emplace_back(positional[k], positional[k + 1]);
    return {job, ExitWritten, {}};
}

int runRenderJob(const RenderJob &job, std::ostream &err)
{
    OffscreenSurface image;
    TextField edit1, edit2, edit3;
    RecordingInfoBox infoBox;
    Plotter plotter(image, edit1, edit2, edit3, infoBox);
    edit1.setText(job.upperBound);

    try {
        bool first = true;
        for (const auto &[a, b] : job.graphs) {
            if (!first)
                plotter.Button4Click();
            first = false;
            edit2.setText(a);
            edit3.setText(b);
            plotter.Button1Click();
            if (infoBox.message()) {
                err << *infoBox.message() << '\n';
                return ExitRejected;
            }
            if (plotter.phase() != TracePhase::Tracing)
                continue;
            // The first point fails exactly as the first tick would, before any length check.
            const PlotState &state = plotter.state();
            CurvePixel(state.t, state, image.clientWidth() / 2, image.clientHeight() / 2);
            const std::optional<std::int64_t> limit = tickLimit(state, job, err);
            if (!limit)
                return ExitTooLong;
            for (std::int64_t k = 0; k < *limit && plotter.phase() == TracePhase::Tracing; ++k)
                plotter.Timer1Timer();
        }
    } catch (const EMathError &e) {
        err << errorReportText(e.what()) << '\n';
        return ExitArithmetic;
    }

    std::string error;
    if (!writeImageFile(image.canvas(), job.output, {}, &error)) {
        err << "konchoida-render: " << error << '\n';
        return ExitCannotWrite;
    }
    return ExitWritten;
}

} // namespace konchoida
