// What a screen costs while the player looks at it: the whole game process (all threads) in a
// real window, its CPU time over 10 s after a warm-up, as a share of one core. Still screens
// should cost next to nothing (no frame is drawn when nothing changed); animated ones follow
// the area they cover.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

const std::string kBinary = QUENDO_BINARY;
constexpr auto kWarmUp = std::chrono::seconds(3);
constexpr auto kMeasured = std::chrono::seconds(10);

// User plus system time of the process so far, in seconds.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    // Fields after the command name, which is in parentheses and may hold spaces.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; rest >> field; ++i) {
        if (i == 14) utime = std::stod(field);
        if (i == 15) {
            stime = std::stod(field);
            break;
        }
    }
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long peakRssKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

// Opens the screen in a window, lets it settle, measures, then closes the game.
void idleScreen(benchmark::State& state, const std::string& scene, const std::string& script) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY (run under Xvfb)");
        return;
    }
    const auto dir = std::filesystem::temp_directory_path() / ("qh-bench-idle-" + scene);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::vector<std::string> args{kBinary,  "--start-scene", scene,    "--documents", (dir / "doc"),
                                  "--temp", (dir / "tmp"),   "--seed", "1",           "--offline"};
    if (!script.empty()) {
        std::ofstream(dir / "script.txt") << script;
        args.push_back("--script");
        args.push_back(dir / "script.txt");
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, kBinary.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the game");
            return;
        }
        std::this_thread::sleep_for(kWarmUp);
        const double before = cpuSeconds(pid);
        const auto t0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(kMeasured);
        const double used = cpuSeconds(pid) - before;
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const long rss = peakRssKb(pid);
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        state.SetIterationTime(used);
        state.counters["cpuPercent"] = 100.0 * used / wall;
        state.counters["peakRssMB"] = static_cast<double>(rss) / 1024.0;
    }
}

// Opens the reminder alert of the settings screen and leaves it open.
const std::string kAlertScript = "wait 60\ntap 100 755\nwait 100000\n";
// From the category screen into a match of its first category (open, with unsolved words),
// then waits for a letter: the countdown, the clouds and the swaying figure.
const std::string kMatchScript = "wait 30\ntap 200 300\nwait 100000\n";

}  // namespace

#define IDLE(name, scene, script)                  \
    void BM_Idle_##name(benchmark::State& state) { \
        idleScreen(state, scene, script);          \
    }                                              \
    BENCHMARK(BM_Idle_##name)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)

// Still screens.
IDLE(Settings, "gameSettings", "");
IDLE(Statistics, "gameStatus", "");
IDLE(AlertOverSettings, "gameSettings", kAlertScript);
// Animated screens: clouds, the countdown, the race.
IDLE(Title, "gameTitle", "");
IDLE(Category, "gameCategory", "");
IDLE(Match, "gameCategory", kMatchScript);
IDLE(Race, "gameMiniPuzzle", "");

BENCHMARK_MAIN();
