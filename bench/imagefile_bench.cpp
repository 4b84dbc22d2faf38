// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Measures writing the finished recommended picture to a file in each format.
#include "density.h"
#include "imagefile.h"
#include "plotter.h"
#include "writertexts.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace konchoida;

namespace {

// Discards whatever is written to it, so text() keeps returning the constructor's string while the
// plotter runs.
class NullField : public EntryField
{
public:
    explicit NullField(std::string text = {}) : m_text(std::move(text)) {}
    std::string text() const override { return m_text; }
    void setText(const std::string &) override {}
    void setFocus() override {}

private:
    std::string m_text;
};

// The picture of the values 1000, 1000 and 50, traced to its end.
const RasterCanvas &recommendedPicture()
{
    // Static because the returned canvas reference must outlive the call; the fields, box and
    // plotter are needed only while tracing.
    static OffscreenSurface image;
    static bool drawn = false;
    // Traces on the first call only; later benchmarks in the same run write the same finished
    // canvas.
    if (!drawn) {
        NullField edit1("1000"), edit2("1000"), edit3("50");
        NullInfoBox box;
        Plotter plotter(image, edit1, edit2, edit3, box);
        plotter.ok();
        // No timer runs here, so the ticks are driven by hand until the phase leaves Tracing.
        while (plotter.phase() == TracePhase::Tracing)
            plotter.tick();
        drawn = true;
    }
    return image.canvas();
}

void writeFile(benchmark::State &state, const char *suffix)
{
    // The process id keeps simultaneous runs apart, and the suffix selects the format: process
    // 4242 with ".png" writes konchoida-bench-4242.png.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("konchoida-bench-" + std::to_string(::getpid()) + suffix))
                                 .string();
    // Fetched before the loop, so the tracing is not timed.
    const RasterCanvas &canvas = recommendedPicture();
    const FileFormat &format = *formatForPath(path, FormatKind::Raster);
    for (auto _ : state) {
        const WriteResult written = writeImageFile(canvas, path, format, konchoida::kLayoutDensity);
        if (!written.ok())
            state.SkipWithError(texts::cannotWrite(written).c_str());
    }
    // All iterations share one path, so a single removal after the timed loop is enough.
    std::remove(path.c_str());
}
BENCHMARK_CAPTURE(writeFile, png, ".png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeFile, bmp, ".bmp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeFile, ppm, ".ppm")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
