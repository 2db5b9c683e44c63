#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct HttpOptions {
    long timeoutMs = 15000;           // whole transfer, connection included
    std::size_t maxBytes = 8u << 20;  // a larger body aborts the transfer
};

struct HttpResult {
    bool ok = false;    // transfer complete and status 2xx
    long status = 0;    // HTTP status, 0 when no reply came
    std::string body;   // get: the reply; download: empty
    std::string error;  // why ok is false
};

using HttpCallback = std::function<void(const HttpResult&)>;
using RequestId = std::uint64_t;

enum class OnlineMode { Detect, Online, Offline };

// HTTP for the game loop: curl multi, no threads. Transfers move only inside poll(), and
// every callback runs from poll() (a refused address included), never from get() itself,
// so callers see one order whatever happens. Only http and https addresses are fetched,
// also across redirects.
class Net {
public:
    explicit Net(OnlineMode mode = OnlineMode::Detect);
    ~Net();
    Net(const Net&) = delete;
    Net& operator=(const Net&) = delete;

    RequestId get(std::string_view url, const HttpOptions& options, HttpCallback callback);
    // Streams into a sibling of destPath and renames it into place when the transfer
    // succeeds; any failure (status, timeout, size cap) removes the partial file.
    RequestId download(std::string_view url, std::string_view destPath, const HttpOptions& options,
                       HttpCallback callback);

    // Called by the loop once a frame; nowMs is the loop clock (it paces the online check).
    void poll(double nowMs);

    // Drops a transfer; its callback is never called. Unknown ids are ignored.
    void cancel(RequestId id);
    void cancelAll();
    std::size_t pending() const;

    // Forced by the mode, else: some non-loopback interface is up. Re-checked at most
    // once a second of loop time.
    bool isOnline();

    // Percent-encodes everything but unreserved characters (RFC 3986).
    static std::string urlEncode(std::string_view text);
    static bool isFetchable(std::string_view url);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
