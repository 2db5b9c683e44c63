/*
 * Runs HTTP requests on libcurl's multi interface, driven by the caller's loop. get and download
 * only queue a Transfer in the running map; poll hands waiting ones to curl, moves data, and
 * passes finished ones through complete to the delivery queue, which it empties last. Requests
 * that fail before they start go to the same queue. The map owns each Transfer while curl holds
 * raw pointers to it, so an easy handle must be detached before its Transfer is destroyed.
 */
#include "engine/platform/net.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <vector>

#include "engine/log.h"
#include "engine/platform/net_delivery.h"

namespace engine {

namespace {

constexpr double kOnlineCheckMs = 1000;  // the interface list is read at most once a second
constexpr long kMaxRedirects = 5;
// One request from queueing to delivery. It is held by unique_ptr because curl keeps its address,
// which must not change when ownership moves.
struct Transfer {
    RequestId id = 0;
    CURL* easy = nullptr;  // null while it waits for poll() to start it
    HttpCallback callback;
    std::string url;
    long timeoutMs = 0;
    std::size_t maxBytes = 0;
    std::size_t received = 0;
    bool overCap = false;
    bool writeFailed = false;
    std::string body;
    // Downloads only.
    std::string dest;
    std::string partPath;
    std::FILE* file = nullptr;

    // partPath is empty once complete has renamed or removed the part file, so this cleans up only
    // after downloads that were cancelled or never started.
    ~Transfer() {
        if (file) std::fclose(file);
        if (!partPath.empty()) std::remove(partPath.c_str());
    }
};

// Returning less than was offered makes curl abort with a general write error; the two flags let
// complete tell the causes apart. The cap is tested before storing: with maxBytes 100 and 90
// received, a chunk of 10 is kept and one of 11 aborts.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (t->received + bytes > t->maxBytes) {
        t->overCap = true;
        return 0;  // aborts the transfer
    }
    t->received += bytes;
    if (t->file) {
        if (std::fwrite(data, 1, bytes, t->file) != bytes) {
            t->writeFailed = true;
            return 0;
        }
    } else {
        t->body.append(data, bytes);
    }
    return bytes;
}

// Tells only that some non-loopback interface is up and running with an IPv4 or IPv6 address, not
// that a server can be reached.
bool anyInterfaceUp() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    bool up = false;
    for (const ifaddrs* at = list; at && !up; at = at->ifa_next) {
        if (!at->ifa_addr) continue;
        const int family = at->ifa_addr->sa_family;
        const unsigned flags = at->ifa_flags;
        up = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) &&
             (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    ::freeifaddrs(list);
    return up;
}

}  // namespace

struct Net::Impl {
    CURLM* multi = nullptr;  // made when the first transfer starts
    std::string curlError;   // set instead when libcurl could not start
    OnlineMode mode = OnlineMode::Detect;
    RequestId nextId = 1;
    std::map<RequestId, std::unique_ptr<Transfer>> running;  // started or waiting to be
    detail::NetDelivery<Transfer> delivery;  // complete, waiting for delivery by poll()
    double nowMs = 0;
    // Minus infinity makes the first isOnline call in Detect mode read the interfaces, whatever
    // the clock says.
    double checkedAtMs = -std::numeric_limits<double>::infinity();
    bool online = false;
    // False until the first poll is over. That poll is the start-up frame: starting libcurl
    // (its TLS library included) there would delay the first drawn frame by tens of ms, so what was
    // asked for before it waits for the next one.
    bool polledOnce = false;

    void fail(std::unique_ptr<Transfer> transfer, std::string error) {
        delivery.fail(std::move(transfer), std::move(error));
    }

    // Starts libcurl and the multi handle on first use; false (curlError set) when unusable.
    bool ready();
    RequestId start(std::string_view url, const HttpOptions& options, HttpCallback callback,
                    std::string_view dest);
    // Called by poll(): hands the waiting transfers to curl, or fails them when it is missing.
    void launchWaiting();
    void complete(CURL* easy, CURLcode code);
};

// A failure stays in curlError, so it is logged once and not tried again. When the multi handle
// cannot be made, the global start is undone here, because the destructor does that only when
// multi is set.
bool Net::Impl::ready() {
    if (multi) return true;
    if (!curlError.empty()) return false;
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        curlError = "no HTTP library: libcurl did not start";
    } else if (!(multi = curl_multi_init())) {
        curl_global_cleanup();
        curlError = "no HTTP library: out of transfer handles";
    } else {
        return true;
    }
    logLine("net: " + curlError);
    return false;
}

// Makes no curl call. A refused address or a part file that cannot be created still gets an id,
// and its error waits in the delivery queue.
RequestId Net::Impl::start(std::string_view url, const HttpOptions& options, HttpCallback callback,
                           std::string_view dest) {
    auto transfer = std::make_unique<Transfer>();
    const RequestId id = nextId++;
    transfer->id = id;
    transfer->callback = std::move(callback);
    transfer->maxBytes = options.maxBytes;
    // curl takes a timeout of 0 as no limit, so anything below 1 becomes 1 ms.
    transfer->timeoutMs = std::max(1L, options.timeoutMs);

    if (!isFetchable(url)) {
        logLine("net: refused address " + std::string(url.substr(0, 200)));
        fail(std::move(transfer), "address refused");
        return id;
    }
    transfer->url = std::string(url);
    if (!dest.empty()) {
        transfer->dest = std::string(dest);
        // The part file sits beside the target so that the rename in complete stays within one
        // folder. mkstemp writes the name it chose into part.
        std::string part = transfer->dest + ".part-XXXXXX";
        // The text is made before the call: the transfer is moved into it.
        std::string cannotCreate = "cannot create " + transfer->dest;
        const int fd = ::mkstemp(part.data());
        if (fd < 0) {
            fail(std::move(transfer), std::move(cannotCreate));
            return id;
        }
        // Set before fdopen, so the destructor removes the file if that call fails.
        transfer->partPath = part;
        transfer->file = ::fdopen(fd, "wb");
        if (!transfer->file) {
            ::close(fd);
            fail(std::move(transfer), std::move(cannotCreate));
            return id;
        }
    }

    running.emplace(id, std::move(transfer));
    return id;
}

// Goes through all of running but skips transfers that already have an easy handle. A failed one
// is erased on the way, and erase supplies the next position.
void Net::Impl::launchWaiting() {
    for (auto at = running.begin(); at != running.end();) {
        Transfer& t = *at->second;
        if (t.easy) {
            ++at;
            continue;
        }
        std::string error;
        CURL* easy = ready() ? curl_easy_init() : nullptr;
        if (!easy) {
            // An empty curlError means libcurl itself is running and only this easy handle could
            // not be made.
            error = curlError.empty() ? "out of transfer handles" : curlError;
        } else {
            curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
            curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, t.timeoutMs);
            // Keeps curl from using signals, which would affect the whole process.
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
            // Ends a transfer early when the announced length is over the cap; onBody enforces it
            // when no length was announced.
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBytes));
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
            // Lets complete find the Transfer from nothing but the easy handle.
            curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
            if (curl_multi_add_handle(multi, easy) == CURLM_OK) {
                t.easy = easy;
                ++at;
                continue;
            }
            curl_easy_cleanup(easy);
            error = "cannot start the transfer";
        }
        // Moved out before the erase, which would otherwise destroy it.
        std::unique_ptr<Transfer> failed = std::move(at->second);
        at = running.erase(at);
        fail(std::move(failed), std::move(error));
    }
}

// Detaches the handle, takes the Transfer out of running, settles the result and any part file,
// then queues both for delivery. The callback is not called here.
void Net::Impl::complete(CURL* easy, CURLcode code) {
    char* raw = nullptr;
    // Both values must be read before curl_easy_cleanup, which frees the handle.
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &raw);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    auto* key = reinterpret_cast<Transfer*>(raw);
    auto found = std::find_if(running.begin(), running.end(),
                              [key](const auto& entry) { return entry.second.get() == key; });
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    if (found == running.end()) return;
    std::unique_ptr<Transfer> t = std::move(found->second);
    running.erase(found);
    t->easy = nullptr;

    HttpResult result;
    result.status = status;
    // The flags come before the general code test, because an abort by onBody arrives as a plain
    // curl write error and would hide the real cause.
    if (t->overCap || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "reply larger than " + std::to_string(t->maxBytes) + " bytes";
    } else if (t->writeFailed) {
        result.error = "cannot write " + t->dest;
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        result.error = "timed out";
    } else if (code != CURLE_OK) {
        result.error = curl_easy_strerror(code);
    } else if (status < 200 || status > 299) {
        result.error = "HTTP status " + std::to_string(status);
    } else {
        result.ok = true;
    }

    if (t->file) {
        // Buffered bytes may reach the disk only in fclose, so its result is checked before the
        // rename; the target is replaced only after a full, successful download.
        const bool closed = std::fclose(t->file) == 0;
        t->file = nullptr;
        if (result.ok && !closed) {
            result.ok = false;
            result.error = "cannot write " + t->dest;
        }
        if (result.ok && std::rename(t->partPath.c_str(), t->dest.c_str()) != 0) {
            result.ok = false;
            result.error = "cannot write " + t->dest;
        }
        // Renamed, or removed before the caller hears of the failure.
        if (!result.ok) std::remove(t->partPath.c_str());
        t->partPath.clear();
    } else {
        // Handed over on failure too, so a 404 reply keeps its text beside the error.
        result.body = std::move(t->body);
    }
    delivery.push(std::move(t), std::move(result));
}

// libcurl waits for the first transfer to start (see polledOnce).
Net::Net(OnlineMode mode) : impl_(std::make_unique<Impl>()) {
    impl_->mode = mode;
}

Net::~Net() {
    // Easy handles must leave the multi handle before it is cleaned up, and the global cleanup
    // comes last.
    cancelAll();
    if (impl_->multi) {
        curl_multi_cleanup(impl_->multi);
        curl_global_cleanup();
    }
}

RequestId Net::get(std::string_view url, const HttpOptions& options, HttpCallback callback) {
    return impl_->start(url, options, std::move(callback), {});
}

RequestId Net::download(std::string_view url, std::string_view destPath, const HttpOptions& options,
                        HttpCallback callback) {
    // start takes an empty destination as a request for a body in memory, so an empty path has to
    // be caught here.
    if (destPath.empty()) {
        const RequestId id = impl_->start("", options, std::move(callback), {});
        impl_->delivery.last().error = "no destination";
        return id;
    }
    return impl_->start(url, options, std::move(callback), destPath);
}

// Callers must keep calling this, as nothing moves between calls. Delivery comes last, when the
// loops over running are over, so a callback may start or cancel requests; a new one is launched
// by the next poll.
void Net::poll(double nowMs) {
    impl_->nowMs = nowMs;
    if (impl_->polledOnce) impl_->launchWaiting();
    impl_->polledOnce = true;
    if (impl_->multi && !impl_->running.empty()) {
        int stillRunning = 0;
        curl_multi_perform(impl_->multi, &stillRunning);
        int left = 0;
        // The handle and result are read as arguments before complete runs, since removing the
        // handle makes the message invalid.
        while (CURLMsg* message = curl_multi_info_read(impl_->multi, &left)) {
            if (message->msg == CURLMSG_DONE)
                impl_->complete(message->easy_handle, message->data.result);
        }
    }
    impl_->delivery.deliver();
}

// A request is either in running or in the delivery queue. Erasing a running one destroys its
// Transfer, which closes and removes any part file, and its callback is not called.
void Net::cancel(RequestId id) {
    if (auto found = impl_->running.find(id); found != impl_->running.end()) {
        if (CURL* easy = found->second->easy) {
            curl_multi_remove_handle(impl_->multi, easy);
            curl_easy_cleanup(easy);
        }
        impl_->running.erase(found);
        return;
    }
    impl_->delivery.cancel(id);
}

void Net::cancelAll() {
    for (auto& [id, transfer] : impl_->running) {
        if (!transfer->easy) continue;
        curl_multi_remove_handle(impl_->multi, transfer->easy);
        curl_easy_cleanup(transfer->easy);
    }
    impl_->running.clear();
    impl_->delivery.cancelAll();
}

std::size_t Net::pending() const {
    return impl_->running.size() + impl_->delivery.waiting();
}

bool Net::isOnline() {
    if (impl_->mode != OnlineMode::Detect) return impl_->mode == OnlineMode::Online;
    // After a check at 5000 ms, a call at 5999 uses the stored answer and one at 6000 reads again.
    // A clock that went back, say to 4000, also forces a read, or the old answer would last until
    // the clock caught up.
    if (impl_->nowMs - impl_->checkedAtMs >= kOnlineCheckMs || impl_->nowMs < impl_->checkedAtMs) {
        impl_->online = anyInterfaceUp();
        impl_->checkedAtMs = impl_->nowMs;
    }
    return impl_->online;
}

}  // namespace engine
