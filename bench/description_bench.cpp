// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The screen reader's description of the picture over a long session: curves traced one after
// another ("Přidat další graf" between them), the description taken after every command and
// tick that changed a curve, as the window and the page take it. Set beside the same session
// whose description is worded anew from all the curves at each change, as it was before.
// Usage: description_bench [curves]

#include "curvewording.h"
#include "session.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace konchoida;

namespace {

double secondsFor(const auto &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

enum class Description { None, Followed, Rebuilt };

struct Run
{
    double seconds = 0;
    long changes = 0;
    std::size_t size = 0;
};

// A session of `curves` short curves, its description kept as asked.
Run session(int curves, Description description)
{
    OffscreenSurface picture;
    Session s(picture);
    Run run;
    const auto changed = [&] {
        if (s.takeChanges().empty())
            return;
        ++run.changes;
        if (description == Description::Followed) {
            run.size = s.pictureDescription().size();
        } else if (description == Description::Rebuilt) {
            PictureDescription fresh;
            fresh.follow(s.curves());
            run.size = fresh.text().size();
        }
    };
    run.seconds = secondsFor([&] {
        for (int curve = 0; curve < curves; ++curve) {
            s.setFieldText(0, "3");
            s.setFieldText(1, std::to_string(curve));
            s.setFieldText(2, "50");
            s.runCommand(Command::Ok);
            changed();
            while (s.timerRuns()) {
                s.tick();
                changed();
            }
            s.runCommand(Command::AddGraph);
            changed();
        }
    });
    return run;
}

} // namespace

int main(int argc, char *argv[])
{
    const int curves = argc > 1 ? std::atoi(argv[1]) : 10000;
    const Run floor = session(curves, Description::None);
    const Run followed = session(curves, Description::Followed);
    // Rebuilding is quadratic: a tenth of the curves, scaled by the square, keeps it short.
    const int fewer = curves / 10;
    const Run rebuilt = session(fewer, Description::Rebuilt);
    const Run rebuiltFloor = session(fewer, Description::None);
    const double followedCost = (followed.seconds - floor.seconds) / static_cast<double>(followed.changes);
    const double rebuiltCost = (rebuilt.seconds - rebuiltFloor.seconds) / static_cast<double>(rebuilt.changes);
    std::printf("%d curves, %ld changes, the last description %zu bytes\n", curves,
                followed.changes, followed.size);
    std::printf("session without description:  %9.1f ms\n", floor.seconds * 1e3);
    std::printf("description followed:        %9.1f ms, %7.0f ns per change\n",
                followed.seconds * 1e3, followedCost * 1e9);
    std::printf("rebuilt at each change, %d curves: %9.1f ms, %7.0f ns per change "
                "(x %.0f for %d curves: about %.0f s)\n",
                fewer, rebuilt.seconds * 1e3, rebuiltCost * 1e9, 100.0, curves,
                (rebuilt.seconds - rebuiltFloor.seconds) * 100.0);
    return 0;
}
