// SPDX-FileCopyrightText: 2026 The Konchoida developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The argument handling of konchoida-render, the functions behind its main: the input is the
// argument list, one argument a line. A job that the arguments describe is run with its output
// moved into a private folder and its length kept short, so that no input writes elsewhere or
// runs for long.

#include "invariant.h"
#include "commandline.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace konchoida;

namespace {

// Caps the segments of each graph: enough for the worked examples, small enough for speed.
constexpr std::int64_t kSegmentCap = 4000;

// A private folder for the pictures, removed when the fuzzer exits.
struct OutputFolder
{
    OutputFolder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "konchoida-fuzz-XXXXXX").string();
        check(mkdtemp(pattern.data()) != nullptr, "cannot make the output folder");
        path = pattern;
    }
    ~OutputFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

const std::filesystem::path &outputFolder()
{
    static const OutputFolder folder;
    return folder.path;
}

} // namespace

// What a job prints (the descriptions, a picture for "-o -" moved aside above) is not the
// fuzzer's log.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    check(null >= 0 && ::dup2(null, STDOUT_FILENO) == STDOUT_FILENO, "cannot quiet standard output");
    ::close(null);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::vector<std::string> args;
    std::string_view input(reinterpret_cast<const char *>(data), size);
    while (!input.empty()) {
        const std::size_t newline = input.find('\n');
        args.emplace_back(input.substr(0, newline));
        input.remove_prefix(newline == std::string_view::npos ? input.size() : newline + 1);
    }

    const ParsedCommandLine parsed = parseCommandLine(args);
    if (!parsed.job) {
        check(parsed.exitCode == ExitWritten || parsed.exitCode == ExitUsage,
              "no job, yet neither help nor a usage error");
        check(!parsed.text.empty(), "no job and nothing to print");
        return 0;
    }
    check(parsed.exitCode == ExitWritten && !parsed.job->graphs.empty(), "a job without graphs");

    // Files, standard output included, go to the private folder under the requested suffix.
    RenderJob job = *parsed.job;
    const auto moved = [](const std::string &path, const char *stem) {
        const std::string suffix =
            path == "-" ? "" : std::filesystem::path(path).extension().string();
        return (outputFolder() / (stem + suffix)).string();
    };
    job.output = moved(job.output, "picture");
    if (job.animation) {
        job.animation = moved(*job.animation, "growth");
        // A few frames show the encoding as well as hundreds would, at a fraction of the time.
        job.timing.fps = std::min(job.timing.fps, 5);
        job.timing.duration = std::min(job.timing.duration.value_or(1.0), 1.0);
        job.timing.hold = std::min(job.timing.hold, 0.5);
    }
    job.showProgress = false;
    job.maxSegments = std::min(job.maxSegments, kSegmentCap);
    std::ostringstream err;
    const int code = runRenderJob(job, err);
    switch (code) {
    case ExitWritten:
        if (job.describe)
            break; // the descriptions went to standard output, which is /dev/null here
        check(std::filesystem::exists(job.animation ? *job.animation : job.output),
              "exit code 0 without a picture");
        std::filesystem::remove(job.output);
        if (job.animation)
            std::filesystem::remove(*job.animation);
        break;
    case ExitRejected:
    case ExitArithmetic:
    case ExitTooLong:
        check(!err.str().empty(), "a failure without a report");
        break;
    default:
        check(false, "an exit code the tool does not document for a job");
    }
    return 0;
}
