// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Measures the core's hot paths: one tracing tick, one curve point, parsing long pasted texts
// and clipping a far-off line.
#include "parse.h"
#include "plotter.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace konchoida;

namespace {

class NullField : public EntryField
{
public:
    std::string text() const override { return {}; }
    void setText(const std::string &) override {}
    void setFocus() override {}
};

class NullBox : public InfoBox
{
public:
    void showMessage(const std::string &) override {}
};

void tracingTick(benchmark::State &state)
{
    OffscreenSurface image;
    NullField field;
    NullBox box;
    Plotter plotter(image, field, field, field, box);
    for (auto _ : state) {
        if (plotter.phase() != TracePhase::Tracing)
            plotter.state() = PlotState{-1000, 1000, 1000, 50};
        plotter.Timer1Timer();
    }
}
BENCHMARK(tracingTick);

// The same tick while the canvas also records vectors, for an export; beside tracingTick it
// shows what recording costs (and that nothing is paid while it is off).
void tracingTickRecording(benchmark::State &state)
{
    OffscreenSurface image;
    NullField field;
    NullBox box;
    Plotter plotter(image, field, field, field, box);
    DrawingRecord record(image.clientWidth(), image.clientHeight());
    image.canvas().setRecord(&record);
    for (auto _ : state) {
        if (plotter.phase() != TracePhase::Tracing) {
            plotter.state() = PlotState{-1000, 1000, 1000, 50};
            record.reset(clWhite);
        }
        plotter.Timer1Timer();
    }
}
BENCHMARK(tracingTickRecording);

void curvePixel(benchmark::State &state)
{
    const PlotState plot{0, 1000, 1000, 50};
    double t = -1000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CurvePixel(t, plot, 272, 296));
        t = t < 1000 ? t + 1 : -1000;
    }
}
BENCHMARK(curvePixel);

void parseLongText(benchmark::State &state, char fill)
{
    const std::string text(10 * 1024 * 1024, fill);
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(ParseReal(text));
            benchmark::DoNotOptimize(ParseInteger(text));
        } catch (const std::exception &) {
            // a long run of digits overflows the extended range, by design
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * 2));
}
BENCHMARK_CAPTURE(parseLongText, zeros, '0')->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parseLongText, sevens, '7')->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parseLongText, spaces, ' ')->Unit(benchmark::kMillisecond);

void farOffLine(benchmark::State &state)
{
    RasterCanvas canvas(545, 593);
    for (auto _ : state) {
        canvas.moveTo(INT32_MIN, 100);
        canvas.lineTo(INT32_MAX, 400);
    }
}
BENCHMARK(farOffLine)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
