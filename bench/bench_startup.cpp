// Start-up costs: the whole process to its first drawn frame (headless, and in a window when
// a display is there), the save, the special-letter build and the per-frame life check.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "bench_support.h"
#include "engine/app.h"
#include "engine/platform/files.h"
#include "game.h"
#include "rules/functions.h"
#include "rules/letterTable.h"

extern char** environ;

namespace {

std::atomic<long> gAllocations{0};

// The game built beside this benchmark.
const std::string kBinary = QUENDO_BINARY;

struct ProcessRun {
    double ms = 0;
    double shownMs = -1;       // spawn to the window on screen, when the game logged it
    double firstFrameMs = -1;  // spawn to the first frame presented, when the game logged it
    long maxRssKb = 0;
    int status = 0;
};

// Runs the game for one frame; the wall time covers start-up, the first frame and exit.
ProcessRun runOnce(std::vector<std::string> args, const std::string& logFile = {}) {
    std::vector<char*> argv;
    args.insert(args.begin(), kBinary);
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    ProcessRun run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!logFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, 2, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    }
    const int spawned = posix_spawn(&pid, kBinary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        run.status = -1;
        return run;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (!logFile.empty()) {
        // The game logs the steady clock's ms at which its window was shown.
        std::ifstream log(logFile);
        const double t0Ms =
            std::chrono::duration<double, std::milli>(t0.time_since_epoch()).count();
        const auto after = [&](const std::string& line, const std::string& mark) {
            const auto at = line.find(mark);
            return at == std::string::npos ? -1.0 : std::stod(line.substr(at + mark.size())) - t0Ms;
        };
        for (std::string line; std::getline(log, line);) {
            if (const double ms = after(line, "window shown at "); ms >= 0) run.shownMs = ms;
            if (const double ms = after(line, "first frame at "); ms >= 0) run.firstFrameMs = ms;
        }
    }
    run.maxRssKb = usage.ru_maxrss;
    run.status = status;
    return run;
}

std::string scratch(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("qh-bench-" + std::string(name));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

void processToFirstFrame(benchmark::State& state, bool headless) {
    if (!headless && !std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY (run under Xvfb)");
        return;
    }
    const std::string dir = scratch(headless ? "headless" : "window");
    long peak = 0;
    double exitMs = 0;
    setenv("QUENDO_WINDOW_LOG", "1", 1);
    for (auto _ : state) {
        std::vector<std::string> args{"--frames", "1",          "--documents", dir + "/doc",
                                      "--temp",   dir + "/tmp", "--seed",      "1"};
        if (headless) args.insert(args.begin(), "--headless");
        const ProcessRun run = runOnce(args, dir + "/stderr.txt");
        if (run.status != 0 || run.firstFrameMs < 0) {
            state.SkipWithError("the game did not draw its first frame and exit cleanly");
            break;
        }
        // exec to the first frame presented; the exit that follows is counted apart.
        state.SetIterationTime(run.firstFrameMs / 1000.0);
        peak = std::max(peak, run.maxRssKb);
        exitMs = std::max(exitMs, run.ms);
    }
    unsetenv("QUENDO_WINDOW_LOG");
    state.counters["peakRssMB"] = static_cast<double>(peak) / 1024.0;
    state.counters["toExitMs"] = exitMs;
}

// Spawn to the window on screen (the game logs when, with QUENDO_WINDOW_LOG set).
void BM_ProcessToWindowShown(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY (run under Xvfb)");
        return;
    }
    const std::string dir = scratch("shown");
    setenv("QUENDO_WINDOW_LOG", "1", 1);
    for (auto _ : state) {
        const ProcessRun run = runOnce(
            {"--frames", "1", "--documents", dir + "/doc", "--temp", dir + "/tmp", "--seed", "1"},
            dir + "/stderr.txt");
        if (run.status != 0 || run.shownMs < 0) {
            state.SkipWithError("the game did not log its window");
            break;
        }
        state.SetIterationTime(run.shownMs / 1000.0);
    }
    unsetenv("QUENDO_WINDOW_LOG");
}

void BM_ProcessToFirstFrameHeadless(benchmark::State& state) {
    processToFirstFrame(state, true);
}
void BM_ProcessToFirstFrameWindow(benchmark::State& state) {
    processToFirstFrame(state, false);
}

// A Game started headless on the real content, shared by the in-process benchmarks.
using Booted = benchsupport::BootedGame;

Booted& booted() {
    static Booted b("startup");
    return b;
}

void BM_SaveGameData(benchmark::State& state) {
    auto& game = *booted().game;
    for (auto _ : state) benchmark::DoNotOptimize(game.SaveGameData());
}

void BM_SpecialLetterBuild(benchmark::State& state) {
    auto& game = *booted().game;
    for (auto _ : state) game.buildSpecialLetterTable();
}

void BM_CheckNewLife(benchmark::State& state) {
    std::int64_t now = 1'772'452'800;
    const long before = gAllocations.load();
    for (auto _ : state) {
        ++now;
        benchmark::DoNotOptimize(hangman::CheckNewLife(now - 100, 5, 5, 12, now));
        benchmark::DoNotOptimize(hangman::CheckNewLife(now - 100, 2, 5, 12, now));
    }
    const long allocations = gAllocations.load() - before;
    state.counters["allocations"] = static_cast<double>(allocations);
    if (allocations != 0) state.SkipWithError("CheckNewLife allocated");
}

}  // namespace

// Counts every allocation of the process, so a per-frame check that allocates is caught.
// GCC pairs the inlined malloc and free of these replacements with the new-expressions
// that call them and warns of a mismatch that is not there.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

// One process per repetition; the median is the figure that counts.
BENCHMARK(BM_ProcessToFirstFrameHeadless)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ProcessToFirstFrameWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ProcessToWindowShown)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveGameData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpecialLetterBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckNewLife);

BENCHMARK_MAIN();
