#include "engine/platform/net.h"

#include <curl/curl.h>
#include <dlfcn.h>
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

namespace engine {

namespace {

constexpr std::size_t kMaxUrl = 8192;
constexpr double kOnlineCheckMs = 1000;  // the interface list is read at most once a second
constexpr long kMaxRedirects = 5;
constexpr const char* kCurlLibrary = "libcurl.so.4";

// libcurl is opened when the first transfer starts rather than linked: with its TLS, HTTP/2,
// LDAP and Kerberos libraries it is a large share of the loader's work at start-up, and the
// first request can wait. The header still gives the types, so each pointer has the library's
// exact signature and a misspelt name does not compile.
#define QUENDO_CURL_FUNCTIONS(X)                   \
    X(globalInit, curl_global_init)                \
    X(globalCleanup, curl_global_cleanup)          \
    X(multiInit, curl_multi_init)                  \
    X(multiCleanup, curl_multi_cleanup)            \
    X(multiAddHandle, curl_multi_add_handle)       \
    X(multiRemoveHandle, curl_multi_remove_handle) \
    X(multiPerform, curl_multi_perform)            \
    X(multiInfoRead, curl_multi_info_read)         \
    X(easyInit, curl_easy_init)                    \
    X(easyCleanup, curl_easy_cleanup)              \
    X(easySetopt, curl_easy_setopt)                \
    X(easyGetinfo, curl_easy_getinfo)              \
    X(easyStrerror, curl_easy_strerror)

struct CurlApi {
#define QUENDO_CURL_POINTER(member, symbol) decltype(&symbol) member = nullptr;
    QUENDO_CURL_FUNCTIONS(QUENDO_CURL_POINTER)
#undef QUENDO_CURL_POINTER
    std::string error;  // why the library is unusable; empty when every function was found
};

CurlApi loadCurlApi() {
    CurlApi api;
    void* library = ::dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = ::dlerror();
        api.error = why ? why : std::string("cannot open ") + kCurlLibrary;
        return api;
    }
#define QUENDO_CURL_RESOLVE(member, symbol)                                          \
    if (api.error.empty()) {                                                         \
        api.member = reinterpret_cast<decltype(&symbol)>(::dlsym(library, #symbol)); \
        if (!api.member) api.error = std::string(kCurlLibrary) + " lacks " #symbol;  \
    }
    QUENDO_CURL_FUNCTIONS(QUENDO_CURL_RESOLVE)
#undef QUENDO_CURL_RESOLVE
    // Never closed: every Net of the process shares it, and its TLS library keeps state.
    return api;
}

#undef QUENDO_CURL_FUNCTIONS

// Opened once per process; a failure is kept too, so later requests fail the same way.
const CurlApi& curlApi() {
    static const CurlApi api = loadCurlApi();
    return api;
}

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

    ~Transfer() {
        if (file) std::fclose(file);
        if (!partPath.empty()) std::remove(partPath.c_str());
    }
};

struct Finished {
    std::unique_ptr<Transfer> transfer;
    HttpResult result;
    bool cancelled = false;
};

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
    const CurlApi* curl = nullptr;  // set when the first transfer starts and libcurl is usable
    CURLM* multi = nullptr;
    std::string curlError;  // set instead when it is not
    OnlineMode mode = OnlineMode::Detect;
    RequestId nextId = 1;
    std::map<RequestId, std::unique_ptr<Transfer>> running;  // started or waiting to be
    std::vector<Finished> finished;               // complete, waiting for delivery by poll()
    std::vector<Finished>* delivering = nullptr;  // the batch poll() is delivering
    double nowMs = 0;
    double checkedAtMs = -std::numeric_limits<double>::infinity();
    bool online = false;
    // False until the first poll is over. That poll is the start-up frame: opening libcurl
    // there would delay the first drawn frame by tens of ms, so what was asked for before
    // it waits for the next one.
    bool polledOnce = false;

    void fail(std::unique_ptr<Transfer> transfer, std::string error) {
        HttpResult result;
        result.error = std::move(error);
        finished.push_back({std::move(transfer), std::move(result)});
    }

    // Opens libcurl and the multi handle on first use; false (curlError set) when unusable.
    bool ready();
    RequestId start(std::string_view url, const HttpOptions& options, HttpCallback callback,
                    std::string_view dest);
    // Called by poll(): hands the waiting transfers to curl, or fails them when it is missing.
    void launchWaiting();
    void complete(CURL* easy, CURLcode code);
};

bool Net::Impl::ready() {
    if (multi) return true;
    if (!curlError.empty()) return false;
    const CurlApi& api = curlApi();
    if (!api.error.empty()) {
        curlError = "no HTTP library: " + api.error;
    } else if (api.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        curlError = "no HTTP library: libcurl did not start";
    } else if (!(multi = api.multiInit())) {
        api.globalCleanup();
        curlError = "no HTTP library: out of transfer handles";
    } else {
        curl = &api;
        return true;
    }
    logLine("net: " + curlError);
    return false;
}

RequestId Net::Impl::start(std::string_view url, const HttpOptions& options, HttpCallback callback,
                           std::string_view dest) {
    auto transfer = std::make_unique<Transfer>();
    const RequestId id = nextId++;
    transfer->id = id;
    transfer->callback = std::move(callback);
    transfer->maxBytes = options.maxBytes;
    transfer->timeoutMs = std::max(1L, options.timeoutMs);

    if (!isFetchable(url)) {
        logLine("net: refused address " + std::string(url.substr(0, 200)));
        fail(std::move(transfer), "address refused");
        return id;
    }
    transfer->url = std::string(url);
    if (!dest.empty()) {
        transfer->dest = std::string(dest);
        std::string part = transfer->dest + ".part-XXXXXX";
        const int fd = ::mkstemp(part.data());
        if (fd < 0) {
            fail(std::move(transfer), "cannot create " + transfer->dest);
            return id;
        }
        transfer->partPath = part;
        transfer->file = ::fdopen(fd, "wb");
        if (!transfer->file) {
            ::close(fd);
            fail(std::move(transfer), "cannot create " + transfer->dest);
            return id;
        }
    }

    running.emplace(id, std::move(transfer));
    return id;
}

void Net::Impl::launchWaiting() {
    for (auto at = running.begin(); at != running.end();) {
        Transfer& t = *at->second;
        if (t.easy) {
            ++at;
            continue;
        }
        std::string error;
        CURL* easy = ready() ? curl->easyInit() : nullptr;
        if (!easy) {
            error = curlError.empty() ? "out of transfer handles" : curlError;
        } else {
            curl->easySetopt(easy, CURLOPT_URL, t.url.c_str());
            curl->easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
            curl->easySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
            curl->easySetopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
            curl->easySetopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
            curl->easySetopt(easy, CURLOPT_TIMEOUT_MS, t.timeoutMs);
            curl->easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
            curl->easySetopt(easy, CURLOPT_ACCEPT_ENCODING, "");
            curl->easySetopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBytes));
            curl->easySetopt(easy, CURLOPT_WRITEFUNCTION, onBody);
            curl->easySetopt(easy, CURLOPT_WRITEDATA, &t);
            curl->easySetopt(easy, CURLOPT_PRIVATE, &t);
            if (curl->multiAddHandle(multi, easy) == CURLM_OK) {
                t.easy = easy;
                ++at;
                continue;
            }
            curl->easyCleanup(easy);
            error = "cannot start the transfer";
        }
        std::unique_ptr<Transfer> failed = std::move(at->second);
        at = running.erase(at);
        fail(std::move(failed), std::move(error));
    }
}

void Net::Impl::complete(CURL* easy, CURLcode code) {
    char* raw = nullptr;
    curl->easyGetinfo(easy, CURLINFO_PRIVATE, &raw);
    long status = 0;
    curl->easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    auto* key = reinterpret_cast<Transfer*>(raw);
    auto found = std::find_if(running.begin(), running.end(),
                              [key](const auto& entry) { return entry.second.get() == key; });
    curl->multiRemoveHandle(multi, easy);
    curl->easyCleanup(easy);
    if (found == running.end()) return;
    std::unique_ptr<Transfer> t = std::move(found->second);
    running.erase(found);
    t->easy = nullptr;

    HttpResult result;
    result.status = status;
    if (t->overCap || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "reply larger than " + std::to_string(t->maxBytes) + " bytes";
    } else if (t->writeFailed) {
        result.error = "cannot write " + t->dest;
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        result.error = "timed out";
    } else if (code != CURLE_OK) {
        result.error = curl->easyStrerror(code);
    } else if (status < 200 || status > 299) {
        result.error = "HTTP status " + std::to_string(status);
    } else {
        result.ok = true;
    }

    if (t->file) {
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
        result.body = std::move(t->body);
    }
    finished.push_back({std::move(t), std::move(result)});
}

// libcurl waits for the first transfer to start (see polledOnce).
Net::Net(OnlineMode mode) : impl_(std::make_unique<Impl>()) {
    impl_->mode = mode;
}

Net::~Net() {
    cancelAll();
    if (impl_->multi) {
        impl_->curl->multiCleanup(impl_->multi);
        impl_->curl->globalCleanup();
    }
}

RequestId Net::get(std::string_view url, const HttpOptions& options, HttpCallback callback) {
    return impl_->start(url, options, std::move(callback), {});
}

RequestId Net::download(std::string_view url, std::string_view destPath, const HttpOptions& options,
                        HttpCallback callback) {
    if (destPath.empty()) {
        const RequestId id = impl_->start("", options, std::move(callback), {});
        impl_->finished.back().result.error = "no destination";
        return id;
    }
    return impl_->start(url, options, std::move(callback), destPath);
}

void Net::poll(double nowMs) {
    impl_->nowMs = nowMs;
    if (impl_->polledOnce) impl_->launchWaiting();
    impl_->polledOnce = true;
    if (impl_->multi && !impl_->running.empty()) {
        int stillRunning = 0;
        impl_->curl->multiPerform(impl_->multi, &stillRunning);
        int left = 0;
        while (CURLMsg* message = impl_->curl->multiInfoRead(impl_->multi, &left)) {
            if (message->msg == CURLMSG_DONE)
                impl_->complete(message->easy_handle, message->data.result);
        }
    }
    // Callbacks may start or cancel transfers; new completions wait for the next poll.
    std::vector<Finished> due;
    due.swap(impl_->finished);
    impl_->delivering = &due;
    for (Finished& entry : due) {
        if (entry.cancelled) continue;
        entry.cancelled = true;
        if (entry.transfer->callback) entry.transfer->callback(entry.result);
    }
    impl_->delivering = nullptr;
}

void Net::cancel(RequestId id) {
    if (auto found = impl_->running.find(id); found != impl_->running.end()) {
        if (CURL* easy = found->second->easy) {
            impl_->curl->multiRemoveHandle(impl_->multi, easy);
            impl_->curl->easyCleanup(easy);
        }
        impl_->running.erase(found);
        return;
    }
    for (auto* list : {&impl_->finished, impl_->delivering}) {
        if (!list) continue;
        for (Finished& entry : *list) {
            if (entry.transfer->id == id) entry.cancelled = true;
        }
    }
}

void Net::cancelAll() {
    for (auto& [id, transfer] : impl_->running) {
        if (!transfer->easy) continue;
        impl_->curl->multiRemoveHandle(impl_->multi, transfer->easy);
        impl_->curl->easyCleanup(transfer->easy);
    }
    impl_->running.clear();
    for (auto* list : {&impl_->finished, impl_->delivering}) {
        if (!list) continue;
        for (Finished& entry : *list) entry.cancelled = true;
    }
}

std::size_t Net::pending() const {
    std::size_t waiting = 0;
    for (const auto* list : {&impl_->finished, impl_->delivering}) {
        if (!list) continue;
        waiting += static_cast<std::size_t>(std::count_if(
            list->begin(), list->end(), [](const Finished& entry) { return !entry.cancelled; }));
    }
    return impl_->running.size() + waiting;
}

bool Net::isOnline() {
    if (impl_->mode != OnlineMode::Detect) return impl_->mode == OnlineMode::Online;
    if (impl_->nowMs - impl_->checkedAtMs >= kOnlineCheckMs || impl_->nowMs < impl_->checkedAtMs) {
        impl_->online = anyInterfaceUp();
        impl_->checkedAtMs = impl_->nowMs;
    }
    return impl_->online;
}

std::string Net::urlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0f];
        }
    }
    return out;
}

bool Net::isFetchable(std::string_view url) {
    if (url.size() > kMaxUrl) return false;
    if (std::any_of(url.begin(), url.end(),
                    [](unsigned char c) { return c <= 0x20 || c == 0x7f; })) {
        return false;
    }
    auto startsWith = [url](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

}  // namespace engine
