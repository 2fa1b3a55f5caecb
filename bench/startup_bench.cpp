// Start-up of the game's program, measured on whole processes (fork to exit, and the peak resident
// memory the kernel reports for the child):
//
// headless: `krevolt --headless --frames 1`, to the first frame and out; beside it, bare: the same program
// asked for its usage text (what loading the program costs at all).
// window: `krevolt --frames 30` in a 540 x 960 window (under a private Xvfb when there is no display, with
// SDL's dummy sound driver so that the sounds are decoded as for a player), by when the splash has given
// way to the game's first level; beside it, anchor: a minimal OpenGL program (startup_bench_window)
// showing one cleared frame in a window of the same size and settings, and anchor_draw: the same with one
// triangle drawn by a shader (on a software driver, what compiling any shader costs).
//
// Runs of each pair alternate, so that both see the same load of the machine; medians. Prints one line
// per scene, with or without `--summary`.
#include "support/SummaryFlag.h"
#include "support/TempFolder.h"
#include "support/XvfbServer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Run {
    double ms = 0.0;
    double peakMb = 0.0;
    bool ok = false;
};

// Runs a program with its output discarded; `env` entries (NAME=value) are added to the child's.
Run Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        for (const std::string& e : env)
            putenv(const_cast<char*>(e.c_str()));
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execv(args[0], args.data());
        _exit(127);
    }
    Run run;
    if (pid < 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0; // reported in KiB
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Each program's runs: wall times and peaks, and whether every run exited cleanly.
struct Series {
    std::vector<double> ms, mb;
    bool ok = true;
    double MedianMs() const { return Median(ms); }
    double MedianMb() const { return Median(mb); }
};

// The programs run in turn, `runs` rounds.
std::vector<Series> Alternate(int runs, const std::vector<std::vector<std::string>>& programs,
                              const std::vector<std::string>& env) {
    std::vector<Series> series(programs.size());
    for (int i = 0; i < runs; ++i)
        for (std::size_t p = 0; p < programs.size(); ++p) {
            const Run run = Spawn(programs[p], env);
            series[p].ok = series[p].ok && run.ok;
            series[p].ms.push_back(run.ms);
            series[p].mb.push_back(run.peakMb);
        }
    return series;
}

double Ratio(double a, double b) {
    return b > 0.0 ? a / b : 0.0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    BenchSupport::TakeSummaryFlag(argc, argv, rest);
    const std::string game = KREVOLT_GAME_BINARY;
    const std::string assets = std::string(KREVOLT_SOURCE_DIR) + "/assets";
    BenchSupport::TempFolder data("krevolt-startup-bench");

    const std::vector<std::string> headless = {game,       "--headless", "--frames",   "1",
                                               "--assets", assets,       "--data-dir", data.Path().string()};
    const auto h = Alternate(9, {headless, {game, "--help"}}, {});
    std::printf("scene=headless first_frame_ms=%.1f peak_mb=%.1f bare_ms=%.1f bare_mb=%.1f target_ms=60 "
                "target_mb=35 first_frame_over_target=%.2f peak_over_target=%.2f%s\n",
                h[0].MedianMs(), h[0].MedianMb(), h[1].MedianMs(), h[1].MedianMb(), h[0].MedianMs() / 60.0,
                h[0].MedianMb() / 35.0, h[0].ok && h[1].ok ? "" : " failed=1");
    std::fflush(stdout);

    TestSupport::XvfbServer display;
    if (!display.Ok()) {
        std::printf("scene=window skipped: no display and no Xvfb\n");
        return 0;
    }
    const std::vector<std::string> window = {game,       "--frames",   "30",
                                             "--window", "540x960",    "--assets",
                                             assets,     "--data-dir", data.Path().string()};
    const auto w = Alternate(
        5, {window, {KREVOLT_WINDOW_ANCHOR, "540", "960"}, {KREVOLT_WINDOW_ANCHOR, "540", "960", "draw"}},
        {"SDL_AUDIODRIVER=dummy"});
    std::printf("scene=window frames=30 run_ms=%.1f peak_mb=%.1f anchor_ms=%.1f anchor_mb=%.1f "
                "peak_over_anchor=%.2f anchor_draw_mb=%.1f peak_over_anchor_draw=%.2f%s\n",
                w[0].MedianMs(), w[0].MedianMb(), w[1].MedianMs(), w[1].MedianMb(),
                Ratio(w[0].MedianMb(), w[1].MedianMb()), w[2].MedianMb(),
                Ratio(w[0].MedianMb(), w[2].MedianMb()), w[0].ok && w[1].ok && w[2].ok ? "" : " failed=1");
    return 0;
}
