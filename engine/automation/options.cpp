/*
 * Turns the command line into an OptionsResult and makes the folders named in it. parseOptions
 * walks the arguments once from left to right, splits off an inline value and hands each name to
 * one long chain of comparisons that fills AppOptions. The first error, --help or --version ends
 * the walk, with the outcome in exitStatus; a walk that reaches the end leaves it at -1.
 * createOptionFolders works on the finished options, so it belongs after a successful parse.
 */
#include "engine/automation/options.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/platform/messages.h"

namespace engine {

namespace {

// Accepts text only when from_chars consumes the whole of it: "12" passes, while "12x", "+5", " 5"
// and a number too large for T fail. After "12x" out already holds 12, so it must not be used when
// the result is false.
template <class T>
bool parseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Decides which names may carry "=value"; reading the value is up to the branch in parseOptions. A
// new option with a value has to be added in both places, or its --name=value form is refused as
// unknown.
const std::set<std::string_view> kValueOptions = {"--frames",
                                                  "--script",
                                                  "--trace",
                                                  "--documents",
                                                  "--temp",
                                                  "--resources",
                                                  "--seed",
                                                  "--clock",
                                                  "--platform",
                                                  "--server",
                                                  "--ads",
                                                  "--start-scene",
                                                  "--launch-notification",
                                                  "--cache"};
// Consulted just to word the error for "--name=value": a name found here is told that it takes no
// value.
const std::set<std::string_view> kFlagOptions = {"--headless", "--dev",        "--online",
                                                 "--offline",  "--fullscreen", "--window",
                                                 "--help",     "--version"};

}  // namespace

// The text is written by hand, not derived from the sets above, so an option added to parseOptions
// needs its line here too.
std::string optionsHelp(const std::string& program) {
    // The file name only: the help (and the manual made from it) reads the same anywhere.
    return trFormat("Usage: %s [options]\n", {std::filesystem::path(program).filename().string()}) +
           tr("  --headless                 no window and no sound device; frames still render\n"
              "  --frames N                 run N frames, then quit with status 0\n"
              "  --script FILE              scripted input, one command a line\n"
              "  --trace FILE               one JSON object a line for every observable event\n"
              "  --documents DIR            documents folder (saves)\n"
              "  --cache DIR                cache folder (cache/ of --documents when given)\n"
              "  --temp DIR                 temporary folder\n"
              "  --resources DIR            resource folder (holds data/)\n"
              "  --seed N                   seed of the random generator\n"
              "  --clock EPOCH              virtual clock starting at this Unix time\n"
              "  --platform desktop|android|ios\n"
              "                             the platform the game believes it runs on\n"
              "  --online | --offline       force the device's online status\n"
              "  --server URL               base address of the maker's server\n"
              "  --start-scene NAME         open this scene after start-up\n"
              "  --launch-notification JSON\n"
              "                             start as if launched from a notification\n"
              "  --ads loaded|empty         the fake ad networks' fill (android, ios)\n"
              "  --fullscreen | --window    start full screen or in a window (remembered)\n"
              "  --dev                      developer aids\n"
              "  --frame-times              trace how long each frame took (debugging)\n") +
           tr("  --accessibility            trace what a screen reader is told\n") +
           tr("  --help                     this text\n"
              "  --version                  the version of the program\n") +
           tr("Every option with a value also takes the form --option=value.\n");
}

// A repeated option overwrites its earlier value, so "--online --offline" ends offline. Because
// the walk stops at the first outcome, "--help --bogus" returns the help with status 0, while
// "--bogus --help" is an error with status 2.
OptionsResult parseOptions(int argc, const char* const* argv) {
    OptionsResult result;
    AppOptions& o = result.options;
    const std::string program = argc > 0 ? argv[0] : "program";
    // Returns a copy of result that still holds the options read before the error; exitStatus is
    // what marks it as failed.
    auto fail = [&](const std::string& message) {
        result.exitStatus = 2;
        result.message = trFormat("%s: %s (try --help)\n", {program, message});
        return result;
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // "--name=value" is the same as "--name value".
        std::optional<std::string_view> inlineValue;
        // Splits at the first "=", so "--script=a=b.txt" gives the name --script and the value
        // a=b.txt. An argument with a single dash is not split.
        if (arg.starts_with("--")) {
            if (const auto eq = arg.find('='); eq != std::string_view::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        // Uses the inline value if there is one, else moves i forward so that the loop does not
        // read the value again as an option. The next argument is taken whatever it looks like,
        // which lets "--clock -5" pass a negative number. False means that the command line ended
        // first.
        auto value = [&](std::string_view& out) {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        const bool takesValue = kValueOptions.count(arg) > 0;
        // Without this check "--headless=0" would reach the --headless branch with its value
        // dropped and turn headless on.
        if (inlineValue && !takesValue) {
            if (!kFlagOptions.count(arg)) return fail(trFormat("unknown option %s", {arg}));
            return fail(trFormat("%s takes no value", {arg}));
        }
        std::string_view v;
        if (arg == "--version") {
            result.exitStatus = 0;
            result.version = true;
            return result;
        }
        if (arg == "--help" || arg == "-h") {
            result.exitStatus = 0;
            result.message = optionsHelp(program);
            return result;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--dev") {
            o.dev = true;
        } else if (arg == "--frame-times") {
            o.frameTimes = true;
        } else if (arg == "--accessibility") {
            o.accessibility = true;
        } else if (arg == "--online") {
            // Both switches write the same optional, which stays unset when neither is given;
            // unset is thus distinct from offline.
            o.online = true;
        } else if (arg == "--offline") {
            o.online = false;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--window") {
            o.fullscreen = false;
        } else if (arg == "--frames") {
            std::int64_t n = 0;
            // value(v) has to run first, since it fills v for parseNumber. Zero is a valid count,
            // and "--frames=" fails because parseNumber refuses empty text.
            if (!value(v) || !parseNumber(v, n) || n < 0) return fail(tr("--frames needs a count"));
            o.frames = n;
        } else if (arg == "--seed") {
            std::uint64_t n = 0;
            // For an unsigned type from_chars knows no minus sign, so "-1" is refused instead of
            // wrapping to a huge seed.
            if (!value(v) || !parseNumber(v, n)) return fail(tr("--seed needs a whole number"));
            o.seed = n;
        } else if (arg == "--clock") {
            std::int64_t n = 0;
            // Signed and without a lower limit, so times before 1970 are accepted.
            if (!value(v) || !parseNumber(v, n)) return fail(tr("--clock needs a Unix time"));
            o.clockEpoch = n;
        } else if (arg == "--platform") {
            // The comparison is exact, so "Android" is refused.
            if (!value(v) || (v != "desktop" && v != "android" && v != "ios")) {
                return fail(tr("--platform is desktop, android or ios"));
            }
            o.platform = std::string(v);
        } else if (arg == "--ads") {
            if (!value(v) || (v != "loaded" && v != "empty"))
                return fail(tr("--ads is loaded or empty"));
            o.ads = std::string(v);
        } else if (arg == "--script" || arg == "--trace" || arg == "--documents" ||
                   arg == "--temp" || arg == "--resources" || arg == "--server" ||
                   arg == "--start-scene" || arg == "--launch-notification" || arg == "--cache") {
            // An empty value is refused because an empty string in AppOptions stands for an option
            // that was not given.
            if (!value(v) || v.empty()) return fail(trFormat("%s needs a value", {arg}));
            std::string text(v);
            if (arg == "--script") o.scriptPath = text;
            if (arg == "--trace") o.tracePath = text;
            if (arg == "--documents") o.documentsDir = text;
            if (arg == "--cache") o.cacheDir = text;
            if (arg == "--temp") o.tempDir = text;
            if (arg == "--resources") o.resourcesDir = text;
            if (arg == "--server") o.serverUrl = text;
            if (arg == "--start-scene") o.startScene = text;
            if (arg == "--launch-notification") o.launchNotification = text;
        } else {
            // An argument without dashes ends here too: no positional arguments are accepted.
            return fail(trFormat("unknown option %s", {arg}));
        }
    }
    return result;
}

// Works through the list in order and stops at the first failure, leaving the folders made so far
// in place. A folder that already exists is no error.
bool createOptionFolders(const AppOptions& options, std::string& error) {
    namespace fs = std::filesystem;
    std::vector<std::string> folders = {options.documentsDir, options.tempDir};
    // The trace is a file, so its parent is what must exist: "out/run/t.json" adds "out/run",
    // while a bare "t.json" adds an empty name that the loop below skips.
    for (const std::string& file : {options.tracePath}) {
        if (!file.empty()) folders.push_back(fs::path(file).parent_path().string());
    }
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        std::error_code ec;
        fs::create_directories(folder, ec);
        // An error code counts only if the folder is still not there afterwards.
        if (ec && !fs::is_directory(folder)) {
            error = trFormat("cannot create the folder %s: %s", {folder, ec.message()});
            return false;
        }
    }
    return true;
}

}  // namespace engine
