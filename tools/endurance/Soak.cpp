/*
 * Runs the game headless on autoplay and judges whether its memory stays flat over many levels.
 * One loop samples the child's resident memory and drains its two output streams; each line that
 * ends a level closes one entry in the list of peaks. Figures go to a CSV file as they come. The
 * return code is drawn from the peaks of the first and last levels, the exit status, the sanitizer
 * reports and the number of levels finished.
 */
#include "ChildProcess.h"
#include "Harness.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

namespace Endurance {

namespace fs = std::filesystem;
using Clock = ChildProcess::Clock;

namespace {
bool SanitizerReport(const std::string& line) {
    return line.find("ERROR: AddressSanitizer") != std::string::npos ||
           line.find("ERROR: LeakSanitizer") != std::string::npos ||
           line.find("runtime error:") != std::string::npos;
}

// The range is half open and must not be empty, because max_element would then return an iterator
// that cannot be read. The callers below check n first.
long PeakOf(const std::vector<long>& peaks, std::size_t from, std::size_t to) {
    return *std::max_element(peaks.begin() + static_cast<std::ptrdiff_t>(from),
                             peaks.begin() + static_cast<std::ptrdiff_t>(to));
}
} // namespace

int RunSoak(const SoakOptions& options) {
    std::error_code ec;
    // Everything under root is deleted before the game starts, so it must be a folder kept for
    // this purpose.
    fs::remove_all(options.root, ec);
    fs::create_directories(options.root, ec);
    ChildProcess game(options.game, {"--headless", "--autoplay", std::to_string(options.levels), "--data-dir",
                                     (options.root / "data").string()});
    if (!game.Started()) {
        std::fprintf(stderr, "soak: cannot run %s\n", options.game.c_str());
        return 2;
    }
    std::ofstream csv(options.root / "memory.csv");
    csv << "level,won,peak_rss_kb\n";
    std::ofstream errors(options.root / "stderr.log");
    std::vector<long> peaks;
    long peak = 0;
    int won = 0, reports = 0;
    const Clock::time_point begin = Clock::now();
    bool open = true;
    while (open) {
        open = game.Read(std::chrono::milliseconds(50));
        peak = std::max(peak, game.ResidentKb());
        // Both streams are drained even on the pass where Read returns false, so lines that came
        // with the last read still count.
        while (const auto line = game.NextErrLine()) {
            errors << *line << '\n';
            if (SanitizerReport(*line)) ++reports;
        }
        while (const auto line = game.NextOutLine()) {
            if (!EndsLevel(*line)) continue;
            const bool levelWon = LevelWonBy(*line) > 0;
            won += levelWon ? 1 : 0;
            peaks.push_back(peak);
            csv << peaks.size() << ',' << (levelWon ? 1 : 0) << ',' << peak << '\n' << std::flush;
            if (peaks.size() % 25 == 0)
                std::fprintf(stderr, "soak: %zu levels, peak %.1f MB, %.0f s\n", peaks.size(), peak / 1024.0,
                             std::chrono::duration<double>(Clock::now() - begin).count());
            // The next level starts from the memory held now, so one level's spike is not charged
            // to those after it.
            peak = game.ResidentKb();
        }
    }
    const int status = game.Wait();
    // WEXITSTATUS has a meaning only when WIFEXITED holds; a game ended by a signal counts as
    // failed.
    const bool exitedWell = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const std::size_t n = peaks.size();
    // With 120 levels this compares levels 1 to 50 with 71 to 120. Up to 50 levels both windows
    // cover the whole run and the change is 0.
    const std::size_t window = std::min<std::size_t>(50, n);
    const double first = n ? PeakOf(peaks, 0, window) / 1024.0 : 0.0;
    const double last = n ? PeakOf(peaks, n - window, n) / 1024.0 : 0.0;
    // A first peak of 200 MB and a last one of 230 MB give +15%, which is over the limit of 10.
    const double change = first > 0.0 ? (last - first) / first * 100.0 : 0.0;
    // A leak shows as growth: memory that falls after the first levels' warm-up (caches filled, pools
    // grown once) is no fault.
    const bool flat = change <= 10.0;
    std::printf("soak levels=%zu won=%d lost=%zu sanitizer_reports=%d exit=%s first50_peak_mb=%.1f "
                "last50_peak_mb=%.1f change=%+.1f%% flat=%s seconds=%.0f\n",
                n, won, n - static_cast<std::size_t>(won), reports, exitedWell ? "ok" : "failed", first, last,
                change, flat ? "yes" : "no", std::chrono::duration<double>(Clock::now() - begin).count());
    std::printf("soak: per-level figures in %s, the game's standard error in %s\n",
                (options.root / "memory.csv").string().c_str(),
                (options.root / "stderr.log").string().c_str());
    const bool complete = n >= static_cast<std::size_t>(options.levels);
    return reports == 0 && exitedWell && flat && complete ? 0 : 1;
}

} // namespace Endurance
