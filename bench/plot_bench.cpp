// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Measures the core's hot paths: one tracing tick, one curve point, parsing long pasted texts
// and clipping a far-off line. Beside the tick and the point it measures their floor, the same
// arithmetic with no checks and no drawing, and prints the ratios at the end of the run.
//
// With --floor-ticks=N it instead runs N ticks of the floor and prints the CPU and wall seconds
// they took, for bench/measure_render.sh.
#include "parse.h"
#include "plotter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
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

void tracingTick(benchmark::State &state)
{
    OffscreenSurface image;
    NullField field;
    NullInfoBox box;
    Plotter plotter(image, field, field, field, box);
    for (auto _ : state) {
        if (plotter.phase() != TracePhase::Tracing)
            plotter.setState(PlotState{-1000, 1000, 1000, 50});
        plotter.tick();
    }
}
BENCHMARK(tracingTick);

// The same tick while the canvas also records vectors, for an export; beside tracingTick it
// shows what recording costs (and that nothing is paid while it is off).
void tracingTickRecording(benchmark::State &state)
{
    OffscreenSurface image;
    NullField field;
    NullInfoBox box;
    Plotter plotter(image, field, field, field, box);
    DrawingRecord record(image.clientWidth(), image.clientHeight());
    image.canvas().setRecord(&record);
    for (auto _ : state) {
        if (plotter.phase() != TracePhase::Tracing) {
            plotter.setState(PlotState{-1000, 1000, 1000, 50});
            record.reset(clWhite);
        }
        plotter.tick();
    }
}
BENCHMARK(tracingTickRecording);

// The floor of one curve point: the point's x87 arithmetic in the same order, truncated with
// the x87's own truncating store, nothing checked.
__attribute__((noinline)) Pixel floorPoint(double t, std::int32_t a, double b, std::int32_t centreX,
                        std::int32_t centreY)
{
    const long double te = t;
    const long double ae = a;
    const long double be = b;
    const long double s = std::sqrt(be * be + te * te);
    const long double y = (ae * be) / s + be;
    const long double x = (ae * te) / s + te;
    std::int64_t ix;
    std::int64_t iy;
    asm("fisttpll %0" : "=m"(ix) : "t"(x) : "st");
    asm("fisttpll %0" : "=m"(iy) : "t"(y) : "st");
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(centreX) +
                                      static_cast<std::uint32_t>(ix / 10)),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(centreY) -
                                      static_cast<std::uint32_t>(iy / 10))};
}

// The floor of one tick: the two points of a segment and t + 1 stored as a double.
struct FloorTracer
{
    PlotState plot{-1000, 1000, 1000, 50};
    Pixel tick()
    {
        if (!(plot.t < plot.tMax))
            plot.t = -plot.tMax;
        const Pixel from = floorPoint(plot.t, plot.a, plot.b, 272, 296);
        plot.t = static_cast<double>(static_cast<long double>(plot.t) + 1);
        const Pixel to = floorPoint(plot.t, plot.a, plot.b, 272, 296);
        return {from.x ^ to.x, from.y ^ to.y};
    }
};

void floorTick(benchmark::State &state)
{
    FloorTracer tracer;
    for (auto _ : state)
        benchmark::DoNotOptimize(tracer.tick());
}
BENCHMARK(floorTick);

void floorPixel(benchmark::State &state)
{
    double t = -1000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(floorPoint(t, 1000, 50, 272, 296));
        t = t < 1000 ? t + 1 : -1000;
    }
}
BENCHMARK(floorPixel);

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

// Prints the console table and then each measured path against its floor, from this run: the
// medians when there are repetitions, else the single runs; CPU time, as the machine may be
// shared.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            Measured &m = m_times[run.run_name.function_name];
            if (median || !m.median)
                m = {run.GetAdjustedCPUTime(), median};
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const std::pair<const char *, const char *> pairs[] = {
            {"tracingTick", "floorTick"}, {"curvePixel", "floorPixel"}};
        for (const auto &[measured, floor] : pairs) {
            const auto m = m_times.find(measured);
            const auto f = m_times.find(floor);
            if (m == m_times.end() || f == m_times.end() || f->second.time <= 0)
                continue;
            std::printf("%-12s %8.1f ns   %-10s %8.1f ns   ratio %.2f\n", measured, m->second.time,
                        floor, f->second.time, m->second.time / f->second.time);
        }
    }

private:
    struct Measured
    {
        double time = 0;
        bool median = false;
    };
    std::map<std::string, Measured> m_times;
};

double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Runs `ticks` ticks of the floor and prints the seconds they took, of CPU time and of wall
// time.
int runFloorTicks(const char *count)
{
    const std::int64_t ticks = std::strtoll(count, nullptr, 10);
    FloorTracer tracer;
    std::int32_t sink = 0;
    const double cpuStart = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (std::int64_t k = 0; k < ticks; ++k) {
        const Pixel p = tracer.tick();
        sink ^= p.x ^ p.y;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const double cpu = cpuSeconds() - cpuStart;
    benchmark::DoNotOptimize(sink);
    std::printf("%.6f %.6f\n", cpu, took.count());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    constexpr const char *kFloorTicks = "--floor-ticks=";
    if (argc == 2 && std::strncmp(argv[1], kFloorTicks, std::strlen(kFloorTicks)) == 0)
        return runFloorTicks(argv[1] + std::strlen(kFloorTicks));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
