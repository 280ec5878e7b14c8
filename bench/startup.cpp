// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up time and peak memory of the program against a bare Qt Widgets program, both ended
// after their first painted frame on the offscreen platform. The two run in turn, RUNS times
// each, and the medians are compared.
//
//   bench_startup PROGRAM BARE [OTHER...] [RUNS]

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

struct Run
{
    double seconds{0}; // from the start of the process to its first painted frame
    long peakKib{0};   // the most memory it ever held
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
    long long frame = 0;
    if (std::sscanf(said.c_str(), "first frame %lld", &frame) != 1)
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
        }
    }
    std::printf("start-up to the first frame, %d runs each (medians)\n", runs);
    for (size_t p = 0; p < programs.size(); ++p) {
        std::printf("  %-40s %6.1f ms, peak %ld KiB\n", programs[p], median(times[p]) * 1e3,
                    median(peaks[p]));
    }
    std::printf("  time ratio %.3f (goal <= 1.25), memory ratio %.3f (goal <= 1.15)\n",
                median(times[0]) / median(times[1]),
                static_cast<double>(median(peaks[0])) / static_cast<double>(median(peaks[1])));
    return 0;
}
