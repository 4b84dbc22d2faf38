// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's tracing tick with the screen-reader texts listening, with one curve and with
// thousands of curves on the picture, beside its floor (the same tick with nobody listening)
// and beside one description of all those curves worded from scratch, which every tick used
// to build.
// Usage: screenreader_tick [curves]

#include "announcer.h"
#include "curvewording.h"
#include "plotter.h"
#include "screenreadertexts.h"

#include <QApplication>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kTicks = 200'000;

double secondsFor(const auto &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Nanoseconds per tick of a long curve traced after `curves - 1` short ones, listened to or not.
double tickNanoseconds(int curves, bool listened)
{
    QWidget window;
    auto *picture = new QWidget(&window);
    konchoida::OffscreenSurface image;
    konchoida::TextField edit1, edit2, edit3;
    konchoida::NullInfoBox box;
    konchoida::Plotter plotter(image, edit1, edit2, edit3, box);
    konchoida::SpokenCurves spoken;
    ScreenReaderTexts texts(picture, new Announcer(&window), spoken);
    if (listened) {
        plotter.addObserver(&spoken);
        plotter.addObserver(&texts);
    }
    const auto ok = [&](const char *t) {
        edit1.setText(t);
        edit2.setText("1000");
        edit3.setText("50");
        plotter.ok();
    };
    for (int curve = 1; curve < curves; ++curve) {
        ok("3");
        while (plotter.phase() == konchoida::TracePhase::Tracing)
            plotter.tick();
        plotter.addGraph();
    }
    ok("1e6");
    plotter.tick();
    return secondsFor([&] {
               for (int k = 0; k < kTicks; ++k)
                   plotter.tick();
           }) *
           1e9 / kTicks;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int many = argc > 1 ? std::atoi(argv[1]) : 3000;

    const double floor = tickNanoseconds(1, false);
    const double one = tickNanoseconds(1, true);
    const double lots = tickNanoseconds(many, true);
    const std::vector<konchoida::CurveLog::Curve> curves(
        many, {3, 1000, 50, konchoida::CurveLog::Progress::Finished});
    constexpr int kDescriptions = 200;
    const double description = secondsFor([&] {
                                   for (int k = 0; k < kDescriptions; ++k) {
                                       konchoida::PictureDescription fresh;
                                       fresh.follow(curves);
                                   }
                               }) *
                               1e9 / kDescriptions;
    std::printf("floor, nobody listening:      %8.0f ns per tick\n", floor);
    std::printf("listened, 1 curve:            %8.0f ns per tick (%.2f x floor)\n", one,
                one / floor);
    std::printf("listened, %d curves:        %8.0f ns per tick (%.2f x floor, %.2f x 1 curve)\n",
                many, lots, lots / floor, lots / one);
    std::printf("one description of %d curves: %8.0f ns (built at every tick before)\n", many,
                description);
    return 0;
}
