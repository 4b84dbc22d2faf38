// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "renderjob.h"

#include "drawingrecord.h"
#include "imagefile.h"
#include "matherror.h"
#include "plotter.h"
#include "progressline.h"
#include "session.h"
#include "vectorfile.h"

#include <QFile>

#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <unistd.h>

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
    "Volby (před T; \"--\" volby ukončí):\n"
    "  -o, --output SOUBOR    výstupní soubor (výchozí konchoida.png); \"-\" je\n"
    "                         standardní výstup\n"
    "      --format FORMÁT    formát obrázku: png, bmp, ppm, jpg nebo webp, vektorově\n"
    "                         svg nebo pdf (výchozí podle přípony souboru, jinak png);\n"
    "                         s --animate gif nebo webp\n"
    "      --animate SOUBOR   místo obrázku uložit animaci kreslení (.gif, .webp)\n"
    "      --fps N            snímků za sekundu animace, 1 až 100 (výchozí 25)\n"
    "      --duration S       délka růstu křivky v sekundách (výchozí tempo okna,\n"
    "                         jeden úsek za 10 ms)\n"
    "      --hold S           jak dlouho zůstane poslední snímek (výchozí 2)\n"
    "      --ticks N          každý graf zastavit po N krocích\n"
    "      --max-segments N   odmítnout graf, který by potřeboval víc než N kroků\n"
    "                         (výchozí 10000000)\n"
    "  -q, --quiet            nevypisovat průběh dlouhé práce na terminál\n"
    "  -h, --help             vypsat tuto nápovědu\n"
    "      --version          vypsat verzi\n"
    "\n"
    "Návratové kódy: 0 obrázek uložen, 2 odmítnutý údaj, 3 chyba výpočtu,\n"
    "4 graf příliš dlouhý, 64 chybné použití, 73 soubor nelze zapsat.\n"
    "\n"
    "Příklady:\n"
    "  konchoida-render -o konchoida.png 1000 1000 50\n"
    "      doporučené hodnoty: t do 1000, a = 1000, b = 50\n"
    "  konchoida-render --format bmp -o - 1000 1000 50 -1000 50 > dva.bmp\n"
    "      dva grafy přes sebe, obrázek BMP na standardní výstup\n";

ParsedCommandLine usageError(const std::string &what)
{
    return {std::nullopt, ExitUsage,
            "konchoida-render: " + what + "\nNápověda: konchoida-render --help\n"};
}

// The formats this build can write, as a list: "png, bmp nebo ppm"; with a prefix "." each.
std::string formatList(const std::string &prefix = {})
{
    std::vector<std::string> formats = imageFormats();
    formats.insert(formats.end(), {"svg", "pdf"});
    std::string list;
    for (std::size_t k = 0; k < formats.size(); ++k)
        list += (k == 0 ? "" : k + 1 == formats.size() ? " nebo " : ", ") + prefix + formats[k];
    return list;
}

// The options the tool knows, so that one written after T can be told from an entry such as
// "-1000" or "-x10".
bool isOptionName(const std::string &arg)
{
    const std::string name = arg.substr(0, arg.find('='));
    for (const char *known :
         {"-o", "--output", "--format", "--ticks", "--max-segments", "--animate", "--fps",
          "--duration", "--hold", "-q", "--quiet", "-h", "--help", "--version"})
        if (name == known)
            return true;
    return arg.rfind("--", 0) == 0; // no entry begins with two signs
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

// Seconds for --duration and --hold: digits with at most one point, at most an hour.
std::optional<double> parseSeconds(const std::string &text)
{
    bool digit = false;
    int points = 0;
    for (char c : text) {
        if (c == '.')
            ++points;
        else if (c >= '0' && c <= '9')
            digit = true;
        else
            return std::nullopt;
    }
    if (!digit || points > 1 || text.size() > 20)
        return std::nullopt;
    const double value = std::strtod(text.c_str(), nullptr);
    if (!(value <= 3600))
        return std::nullopt;
    return value;
}

// Keeps the message instead of showing it.
class RecordingInfoBox : public InfoBox
{
public:
    void showMessage(const std::string &text) override { m_message = text; }
    const std::optional<std::string> &message() const { return m_message; }

private:
    std::optional<std::string> m_message;
};

// The tool's messages start with its name and, where one graph is to blame, the graph.
std::ostream &report(std::ostream &err, std::size_t graph, const char *entry = nullptr)
{
    err << "konchoida-render: ";
    if (graph > 0)
        err << "graf " << graph << (entry ? std::string(", ") + entry : std::string()) << ": ";
    return err;
}

// A whole number as digits, however large; never in exponent notation.
std::string wholeNumber(long double value)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(0) << value;
    return text.str();
}

// How many ticks the graph now set up may take, or nullopt when it must be refused.
std::optional<std::int64_t> tickLimit(const PlotState &state, const RenderJob &job,
                                      std::size_t graph, std::ostream &err)
{
    // Past 2^53 adding 1 no longer moves t up to tMax.
    const bool reachable = state.tMax <= 0x1p53;
    const long double needed = std::ceil(2.0L * state.tMax);
    if (!job.ticks && !reachable) {
        report(err, graph) << "t nikdy nedosáhne horní hodnoty " << wholeNumber(state.tMax)
                           << "; část křivky nakreslí volba --ticks N.\n";
        return std::nullopt;
    }
    long double limit = job.ticks ? static_cast<long double>(*job.ticks) : needed;
    if (job.ticks && reachable)
        limit = std::min(limit, needed);
    if (limit > static_cast<long double>(job.maxSegments)) {
        report(err, graph) << "potřeboval by " << wholeNumber(limit)
                           << " kroků, víc než --max-segments " << job.maxSegments << ".\n";
        return std::nullopt;
    }
    return static_cast<std::int64_t>(limit);
}

// The entry a rejection message is about.
const char *rejectedEntry(const std::string &message)
{
    return message == kEdit1Message ? "t" : message == kEdit2Message ? "a" : "b";
}

// The first sentence of a message: the advice to press a button belongs to the window, not
// to a command line.
std::string firstSentence(const std::string &message)
{
    const std::size_t end = message.find(". ");
    return end == std::string::npos ? message : message.substr(0, end + 1);
}

bool writePicture(const RasterCanvas &canvas, const RenderJob &job, std::string &error)
{
    if (job.output != "-")
        return writeImageFile(canvas, job.output, job.format, &error);
    QFile out;
    if (!out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered,
                  QFileDevice::DontCloseHandle)) {
        error = "nelze zapsat na standardní výstup: " + out.errorString().toStdString();
        return false;
    }
    return writeImage(canvas, out, job.format.empty() ? "png" : job.format, "na standardní výstup",
                      &error);
}

// Writes an export's bytes to a file, safely, or to standard output for "-".
bool writeBytes(const QByteArray &bytes, const std::string &path, std::string &error)
{
    if (path != "-")
        return writeFileBytes(bytes, path, &error);
    QFile out;
    const bool ok = out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered,
                             QFileDevice::DontCloseHandle) &&
                    out.write(bytes) == bytes.size();
    if (!ok)
        error = "nelze zapsat na standardní výstup: " + out.errorString().toStdString();
    return ok;
}

} // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string> &args)
{
    RenderJob job;
    bool outputGiven = false;
    std::vector<std::string> positional;
    std::size_t i = 0;
    bool optionsEnded = false;
    // Options end at "--" or at the first positional argument, so "-1000" can be an entry.
    for (; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "--") {
            optionsEnded = true;
            ++i;
            break;
        }
        if (arg.size() < 2 || arg[0] != '-')
            break;
        if (arg == "-h" || arg == "--help")
            return {std::nullopt, ExitWritten, kUsage};
        if (arg == "-q" || arg == "--quiet") {
            job.quiet = true;
            continue;
        }
        if (arg == "--version")
            return {std::nullopt, ExitWritten,
                    std::string("konchoida-render ") + KONCHOIDA_VERSION + "\n"};

        std::string name = arg;
        std::optional<std::string> value;
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        if (name != "-o" && name != "--output" && name != "--format" && name != "--ticks" &&
            name != "--max-segments" && name != "--animate" && name != "--fps" &&
            name != "--duration" && name != "--hold")
            return usageError("neznámá volba " + arg);
        if (!value) {
            if (i + 1 >= args.size())
                return usageError("volbě " + name + " chybí hodnota");
            value = args[++i];
        }
        if (name == "-o" || name == "--output") {
            job.output = *value;
            outputGiven = true;
            continue;
        }
        if (name == "--animate") {
            job.animation = *value;
            continue;
        }
        if (name == "--duration" || name == "--hold") {
            const std::optional<double> seconds = parseSeconds(*value);
            if (!seconds)
                return usageError("volba " + name + " chce počet sekund od 0 do 3600, ne " +
                                  *value);
            if (name == "--duration")
                job.timing.duration = *seconds;
            else
                job.timing.hold = *seconds;
            continue;
        }
        if (name == "--format") {
            std::string format = *value;
            for (char &c : format)
                if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c - 'A' + 'a');
            if (!isImageFormat(format) && !isVectorFormat(format) && !isAnimationFormat(format))
                return usageError("neznámý formát " + *value + " (umím " + formatList() + ")");
            job.format = format;
            continue;
        }
        const std::optional<std::int64_t> count = parseCount(*value);
        if (!count)
            return usageError("volba " + name + " chce celé nezáporné číslo, ne " + *value);
        if (name == "--fps") {
            if (*count < 1 || *count > 100)
                return usageError("volba --fps chce číslo od 1 do 100, ne " + *value);
            job.timing.fps = static_cast<int>(*count);
        } else if (name == "--ticks")
            job.ticks = *count;
        else
            job.maxSegments = *count;
    }
    if (job.animation && outputGiven)
        return usageError("--animate ukládá animaci místo obrázku; -o s ní nelze použít");
    positional.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
    if (!optionsEnded)
        for (std::size_t k = 1; k < positional.size(); ++k)
            if (isOptionName(positional[k]))
                return usageError("volba " + positional[k] + " stojí za T; volby patří před T");
    if (job.animation) {
        // WebP is a still format too; with --animate it means the animated kind.
        if (job.format.empty() && *job.animation != "-") {
            const std::optional<std::string> format = animationFormatForPath(*job.animation);
            if (!format)
                return usageError("neznámý formát animace " + *job.animation +
                                  " (přípona .gif nebo .webp, nebo volba --format)");
            job.format = *format;
        }
        if (job.format.empty())
            job.format = "gif";
        if (!isAnimationFormat(job.format))
            return usageError("animace umí jen formát gif nebo webp, ne " + job.format);
    } else {
        // Without --format the suffix decides; a name without one gets PNG, but an unknown
        // suffix is more likely a slip than a wish for PNG under another name.
        if (job.format.empty() && job.output != "-") {
            const std::string suffix = fileSuffix(job.output);
            std::optional<std::string> format = imageFormatForPath(job.output);
            if (!format)
                format = vectorFormatForPath(job.output);
            if (!suffix.empty() && !format)
                return usageError("neznámý formát souboru " + job.output + " (přípona " +
                                  formatList(".") + ", nebo volba --format)");
            job.format = format.value_or("png");
        }
        if (job.format.empty())
            job.format = "png";
        if (!isImageFormat(job.format) && !isVectorFormat(job.format))
            return usageError("neznámý formát " + job.format + " pro obrázek (" + job.format +
                              " umím jen jako animaci, --animate)");
    }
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
    ProgressLine progress(err, job.showProgress);
    const bool vectors = !job.animation && isVectorFormat(job.format);
    DrawingRecord record(image.clientWidth(), image.clientHeight());
    if (vectors)
        image.canvas().setRecord(&record);
    // What the animation replays: every command and the ticks between them.
    SessionScript script;

    std::size_t graph = 0;
    try {
        for (const auto &[a, b] : job.graphs) {
            if (graph++ > 0) {
                plotter.Button4Click();
                script.addGraph();
            }
            edit2.setText(a);
            edit3.setText(b);
            script.addOk(edit1.text(), a, b);
            plotter.Button1Click();
            if (infoBox.message()) {
                progress.finish();
                report(err, graph, rejectedEntry(*infoBox.message()))
                    << firstSentence(*infoBox.message()) << '\n';
                return ExitRejected;
            }
            if (plotter.phase() != TracePhase::Tracing)
                continue;
            // The first point fails exactly as the first tick would, before any length check.
            const PlotState &state = plotter.state();
            CurvePixel(state.t, state, image.clientWidth() / 2, image.clientHeight() / 2);
            const std::optional<std::int64_t> limit = tickLimit(state, job, graph, err);
            if (!limit) {
                progress.finish();
                return ExitTooLong;
            }
            // Every graph shares the upper bound, so each needs as many ticks as this one.
            const auto total = static_cast<std::int64_t>(job.graphs.size()) * *limit;
            const auto before = static_cast<std::int64_t>(graph - 1) * *limit;
            std::int64_t k = 0;
            for (; k < *limit && plotter.phase() == TracePhase::Tracing; ++k) {
                plotter.Timer1Timer();
                if ((k & 0xFFFF) == 0xFFFF)
                    progress.update(before + k + 1, total);
            }
            script.addTicks(k);
        }
    } catch (const EMathError &e) {
        progress.finish();
        report(err, graph) << errorReportText(e.what()) << '\n';
        return ExitArithmetic;
    }
    progress.finish();

    std::string error;
    if (job.animation || vectors) {
        QByteArray bytes;
        const std::string &path = job.animation ? *job.animation : job.output;
        const bool encoded = job.animation
                                 ? encodeAnimation(script, job.timing, job.format, bytes, &error)
                                 : encodeVectorPicture(record, job.format, bytes, &error);
        if (!encoded)
            error = (path == "-" ? std::string("nelze zapsat na standardní výstup: ")
                                 : "soubor " + path + " nelze zapsat: ") +
                    error;
        if (!encoded || !writeBytes(bytes, path, error)) {
            report(err, 0) << error << '\n';
            return ExitCannotWrite;
        }
        return ExitWritten;
    }
    if (!writePicture(image.canvas(), job, error)) {
        report(err, 0) << error << '\n';
        return ExitCannotWrite;
    }
    return ExitWritten;
}

} // namespace konchoida
