// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up time and peak memory of the program against a bare Qt Widgets program, both ended
// after their first painted frame on the offscreen platform. The two run in turn, RUNS times
// each, and the medians are compared, against BARE and against each OTHER. The program's marks
// (MIROKASA_START_TRACE) give the breakdown of its start: the median moment of each step from
// the process's start, and what that step took after the one before.
//
//   bench_startup PROGRAM BARE [OTHER...] [RUNS]

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Run
{
    double seconds{0};    // from the start of the process to its first painted frame
    long peakKib{0};      // the most memory it ever held
    long framePeakKib{0}; // the most it held up to the turn after its first frame (Linux)
    // The program's marks in their order: a step's name and its moment from the start.
    std::vector<std::pair<std::string, double>> marks;
};

long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

bool runOnce(const char *program, Run *run)
{
    int out[2];
    if (pipe(out) != 0)
        return false;
    const long long start = monotonicNanoseconds();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("MIROKASA_START_TRACE", "1", 1);
        execl(program, program, static_cast<char *>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string said;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
        return false;
    long long frame = -1;
    run->marks.clear();
    run->framePeakKib = 0;
    std::istringstream lines(said);
    for (std::string line; std::getline(lines, line);) {
        long long at = 0;
        const std::size_t space = line.rfind(' ');
        long kib = 0;
        if (std::sscanf(line.c_str(), "first frame %lld", &at) == 1)
            frame = at;
        else if (std::sscanf(line.c_str(), "peak at first frame %ld", &kib) == 1)
            run->framePeakKib = kib;
        else if (line.starts_with("mark ") && space > 5 &&
                 std::sscanf(line.c_str() + space, " %lld", &at) == 1)
            run->marks.emplace_back(line.substr(5, space - 5),
                                    static_cast<double>(at - start) / 1e9);
    }
    if (frame < 0)
        return false;
    run->seconds = static_cast<double>(frame - start) / 1e9;
    run->peakKib = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

template <typename T> T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    // PROGRAM BARE [OTHER...] [RUNS]: the ratios compare PROGRAM with BARE; OTHER are shown too.
    std::vector<const char *> programs(argv + 1, argv + argc);
    int runs = 25;
    if (!programs.empty() && std::atoi(programs.back()) > 0) {
        runs = std::atoi(programs.back());
        programs.pop_back();
    }
    if (programs.size() < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM BARE [OTHER...] [RUNS]\n", argv[0]);
        return 2;
    }
    std::vector<std::vector<double>> times(programs.size());
    std::vector<std::vector<long>> peaks(programs.size());
    std::vector<std::vector<long>> framePeaks(programs.size());
    std::vector<std::string> markOrder;
    std::map<std::string, std::vector<double>> markTimes;
    Run run;
    for (const char *program : programs)
        runOnce(program, &run); // fills the file cache
    for (int i = 0; i < runs; ++i) {
        for (size_t p = 0; p < programs.size(); ++p) {
            if (!runOnce(programs[p], &run)) {
                std::fprintf(stderr, "a run of %s failed\n", programs[p]);
                return 1;
            }
            times[p].push_back(run.seconds);
            peaks[p].push_back(run.peakKib);
            framePeaks[p].push_back(run.framePeakKib);
            for (const auto &[name, at] : run.marks) {
                if (p != 0)
                    break;
                if (!markTimes.contains(name))
                    markOrder.push_back(name);
                markTimes[name].push_back(at);
            }
        }
    }
    std::printf("start-up to the first frame, %d runs each (medians); peak memory up to the "
                "first frame, and over the whole run\n",
                runs);
    for (size_t p = 0; p < programs.size(); ++p) {
        std::printf("  %-40s %6.1f ms, peak %ld KiB at the first frame, %ld KiB in all\n",
                    programs[p], median(times[p]) * 1e3, median(framePeaks[p]), median(peaks[p]));
    }
    const auto ratio = [](long a, long b) {
        return static_cast<double>(a) / static_cast<double>(b);
    };
    for (size_t p = 1; p < programs.size(); ++p) {
        std::printf("  against %s: time ratio %.3f (goal <= 1.25), memory ratio %.3f at the first "
                    "frame (goal <= 1.15), %.3f in all\n",
                    programs[p], median(times[0]) / median(times[p]),
                    ratio(median(framePeaks[0]), median(framePeaks[p])),
                    ratio(median(peaks[0]), median(peaks[p])));
    }
    if (!markOrder.empty()) {
        std::printf("start-up of %s step by step (medians from the process's start)\n",
                    programs[0]);
        double before = 0;
        for (const std::string &name : markOrder) {
            const double at = median(markTimes[name]);
            std::printf("  %-38s %6.2f ms  %+6.2f ms\n", name.c_str(), at * 1e3,
                        (at - before) * 1e3);
            before = at;
        }
    }
    return 0;
}
