#pragma once

#include <sys/types.h>

#include <string_view>
#include <vector>

namespace engine {

class Trace;

// Hands addresses to the system (browser, store app). Only http, https, market and
// itms-apps are accepted; everything else is refused with a log line. Every accepted
// address writes a `url` trace line. Headless runs trace only and never start a process.
class UrlOpener {
public:
    UrlOpener(Trace& trace, bool headless);
    ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    // False when the address is refused or the opener could not be started.
    bool open(std::string_view address);

    static bool isAllowed(std::string_view address);

    // Children (xdg-open) that have not been reaped yet; open() reaps finished ones.
    std::size_t runningChildren() const { return children_.size(); }

private:
    void reap();

    Trace& trace_;
    bool headless_;
    std::vector<pid_t> children_;
};

}  // namespace engine
