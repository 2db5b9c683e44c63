/*
 * Passes an accepted address on to the browser or to a spawned xdg-open. An address is checked
 * first, then traced, and only then opened, so headless runs leave the same trace without
 * launching anything. Started children are kept by pid and collected without blocking on a later
 * open or at destruction.
 */
#include "engine/platform/url.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "engine/automation/trace.h"
#include "engine/log.h"
#include "engine/platform/browser.h"

extern char** environ;

namespace engine {

namespace {

constexpr std::size_t kMaxAddress = 4096;  // longer is no store or web address

std::string lowerScheme(std::string_view address) {
    const auto colon = address.find(':');
    // Without a colon the scheme is empty, which matches no accepted scheme.
    if (colon == std::string_view::npos) return {};
    std::string scheme(address.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

}  // namespace

UrlOpener::UrlOpener(Trace& trace, bool headless) : trace_(trace), headless_(headless) {}

UrlOpener::~UrlOpener() {
    reap();
}

bool UrlOpener::isAllowed(std::string_view address) {
    if (address.empty() || address.size() > kMaxAddress) return false;
    // Control characters and spaces never belong in an address handed on.
    if (std::any_of(address.begin(), address.end(),
                    [](unsigned char c) { return c <= 0x20 || c == 0x7f; })) {
        return false;
    }
    static constexpr std::array<std::string_view, 4> kSchemes = {"http", "https", "market",
                                                                 "itms-apps"};
    const std::string scheme = lowerScheme(address);
    if (std::find(kSchemes.begin(), kSchemes.end(), scheme) == kSchemes.end()) return false;
    // Something must follow the scheme.
    return address.size() > scheme.size() + 1;
}

bool UrlOpener::open(std::string_view address) {
    reap();
    if (!isAllowed(address)) {
        logLine("url: refused address " + std::string(address.substr(0, 200)));
        return false;
    }
    trace_.write("url", {{"address", std::string(address)}});
    if (headless_) return true;
#ifdef __EMSCRIPTEN__
    if (!browser::openAddress(std::string(address))) {
        logLine("url: the browser blocked the new tab");
        return false;
    }
    return true;
#else
    std::string program = "xdg-open";
    std::string argument(address);
    // The spawn call takes writable, null-terminated arguments, hence the local copies. No shell
    // is involved, so the address arrives as one argument whatever characters it holds.
    std::array<char*, 3> argv = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Returns the error number itself rather than setting errno.
    const int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        logLine("url: cannot start xdg-open");
        return false;
    }
    children_.push_back(pid);
    return true;
#endif
}

void UrlOpener::reap() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        // With WNOHANG, 0 means still running, so the pid stays for the next round. A negative
        // result, such as no such child, drops it as well.
        return done == pid || done < 0;
    });
}

}  // namespace engine
