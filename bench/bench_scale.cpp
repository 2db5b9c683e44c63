// The game on content 10 and 100 times the shipped one (bench/make-scale-fixture; x100 is
// 2,200 categories a language): headless start to the first frame and its peak memory, the
// category screen's build and frame (which must not grow with the number of pages), and the
// save. Goals at x100: start <= 60 ms, <= 80 MB; screen built <= 5 ms; save <= 5 ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "state/gameData.h"

extern char** environ;

namespace {

const std::string kBinary = QUENDO_BINARY;

// The fixture of one factor, written once a run.
std::string fixture(int factor) {
    static std::map<int, std::string> made;
    if (auto it = made.find(factor); it != made.end()) return it->second;
    const auto dir =
        std::filesystem::temp_directory_path() / ("qh-bench-x" + std::to_string(factor));
    const std::string command = std::string(QUENDO_SOURCE_DIR) + "/bench/make-scale-fixture " +
                                std::to_string(factor) + " " + dir.string();
    if (std::system(command.c_str()) != 0) return "";
    return made[factor] = dir.string();
}

struct Start {
    double firstFrameMs = -1;
    long maxRssKb = 0;
    int status = -1;
};

// Spawn to the first frame drawn (the game logs when, with QUENDO_WINDOW_LOG set).
Start startHeadless(const std::string& resources, const std::string& dir) {
    std::vector<std::string> args{kBinary,       "--headless", "--frames",    "1",
                                  "--resources", resources,    "--documents", dir + "/doc",
                                  "--temp",      dir + "/tmp", "--seed",      "1"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string log = dir + "/stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    setenv("QUENDO_WINDOW_LOG", "1", 1);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    Start run;
    const int spawned = posix_spawn(&pid, kBinary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    unsetenv("QUENDO_WINDOW_LOG");
    if (spawned != 0) return run;
    rusage usage{};
    wait4(pid, &run.status, 0, &usage);
    run.maxRssKb = usage.ru_maxrss;
    std::ifstream in(log);
    const std::string mark = "first frame at ";
    for (std::string line; std::getline(in, line);) {
        if (const auto at = line.find(mark); at != std::string::npos) {
            const double t0Ms =
                std::chrono::duration<double, std::milli>(t0.time_since_epoch()).count();
            run.firstFrameMs = std::stod(line.substr(at + mark.size())) - t0Ms;
        }
    }
    return run;
}

// A start with the content summary of an earlier start (every start but the first after an
// install or a content change), and the first start, which reads every word list.
void scaleStart(benchmark::State& state, bool first) {
    const std::string resources = fixture(static_cast<int>(state.range(0)));
    if (resources.empty()) {
        state.SkipWithError("cannot write the fixture");
        return;
    }
    const std::string dir = resources + "-run";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    startHeadless(resources, dir);
    long peak = 0;
    for (auto _ : state) {
        if (first) std::filesystem::remove(dir + "/doc/cache/ContentSummary.json");
        const Start run = startHeadless(resources, dir);
        if (run.status != 0 || run.firstFrameMs < 0) {
            state.SkipWithError("the game did not start cleanly");
            return;
        }
        state.SetIterationTime(run.firstFrameMs / 1000.0);
        peak = std::max(peak, run.maxRssKb);
    }
    state.counters["peakRssMB"] = static_cast<double>(peak) / 1024.0;
}

void BM_ScaleStartHeadless(benchmark::State& state) {
    scaleStart(state, false);
}
void BM_ScaleFirstStartHeadless(benchmark::State& state) {
    scaleStart(state, true);
}

// One booted game per factor, language BR, on the category screen. They close before main()
// returns: the game's own statics they save through outlive them only that way.
std::map<int, std::unique_ptr<benchsupport::BootedGame>>& bootedGames() {
    static std::map<int, std::unique_ptr<benchsupport::BootedGame>> games;
    return games;
}

benchsupport::BootedGame& booted(int factor) {
    auto& slot = bootedGames()[factor];
    if (!slot) {
        slot = std::make_unique<benchsupport::BootedGame>("scale" + std::to_string(factor),
                                                          fixture(factor));
        slot->game->data().language = "BR";
    }
    return *slot;
}

void openCategory(benchsupport::BootedGame& b, int page) {
    // The screen on show writes its own position into selectX every frame: it goes first.
    b.app->scenes().removeScene(b.app->scenes().currentName());
    b.app->runFrame();
    b.game->data().selectX = -(page - 1) * 640.0;
    b.game->gotoScene("gameCategory", "fade", 0);
    for (int i = 0; i < 30; ++i) b.app->runFrame();
}

void BM_ScaleCategoryBuild(benchmark::State& state) {
    auto& b = booted(static_cast<int>(state.range(0)));
    openCategory(b, 3);
    benchsupport::rebuildCategoryScreen(state, b);
    state.counters["objects"] = b.app->stage().countDescendants();
}

// A drawn frame on page 3 and on the middle page: the cost must not follow the page count.
void BM_ScaleCategoryFrame(benchmark::State& state) {
    auto& b = booted(static_cast<int>(state.range(0)));
    const int pages = static_cast<int>(b.game->categories().index().size());
    openCategory(b, state.range(1) == 0 ? 3 : pages / 2);
    b.app->setFullRedraw(true);
    for (auto _ : state) b.app->runFrame();
    b.app->setFullRedraw(false);
    state.counters["page"] = b.game->data().idCategory;
    state.counters["objects"] = b.app->stage().countDescendants();
    state.counters["textureMB"] = static_cast<double>(b.app->textureBytes()) / (1024.0 * 1024.0);
}

void BM_ScaleSaveGameData(benchmark::State& state) {
    auto& b = booted(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(b.game->SaveGameData());
}

// The text of the save alone, every category's marks written out (maxWords of them): the
// save's own cost, without the disk's sync.
void BM_ScaleSaveText(benchmark::State& state) {
    auto& b = booted(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = hangman::saveText(b.game->data());
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["saveKB"] = static_cast<double>(bytes) / 1024.0;
}

}  // namespace

BENCHMARK(BM_ScaleStartHeadless)
    ->Arg(10)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ScaleFirstStartHeadless)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ScaleCategoryBuild)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_ScaleCategoryFrame)
    ->Args({10, 0})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);
BENCHMARK(BM_ScaleSaveGameData)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleSaveText)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bootedGames().clear();
    return 0;
}
