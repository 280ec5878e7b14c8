// Start-up time and peak memory of the program against a bare Qt Widgets program, both ended
// after their first painted frame on the offscreen platform. The two run in turn, RUNS times
// each, and the medians are compared.
//
//   bench_startup PROGRAM BARE [RUNS]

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
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PROGRAM BARE [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 25;
    std::vector<double> programTimes, bareTimes;
    std::vector<long> programPeaks, barePeaks;
    Run warmup;
    runOnce(argv[1], &warmup); // fills the file cache for both
    runOnce(argv[2], &warmup);
    for (int i = 0; i < runs; ++i) {
        Run program, bare;
        if (!runOnce(argv[1], &program) || !runOnce(argv[2], &bare)) {
            std::fprintf(stderr, "a run failed\n");
            return 1;
        }
        programTimes.push_back(program.seconds);
        programPeaks.push_back(program.peakKib);
        bareTimes.push_back(bare.seconds);
        barePeaks.push_back(bare.peakKib);
    }
    const double tp = median(programTimes), tb = median(bareTimes);
    const long mp = median(programPeaks), mb = median(barePeaks);
    std::printf("start-up, %d runs each (medians)\n", runs);
    std::printf("  mirokasa: %.1f ms, peak %ld KiB\n", tp * 1e3, mp);
    std::printf("  bare Qt:  %.1f ms, peak %ld KiB\n", tb * 1e3, mb);
    std::printf("  time ratio %.3f (goal <= 1.25), memory ratio %.3f (goal <= 1.15)\n", tp / tb,
                static_cast<double>(mp) / static_cast<double>(mb));
    return 0;
}
