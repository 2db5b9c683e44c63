#include <emscripten/fetch.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <vector>

#include "engine/log.h"
#include "engine/platform/browser.h"
#include "engine/platform/net.h"
#include "engine/platform/net_delivery.h"

// The browser build's HTTP: the page's fetch (emscripten_fetch) behind the same Net as the
// desktop's curl. The browser follows redirects and enforces CORS; a server that sends no
// CORS headers answers with status 0, which the game takes as offline, like the desktop.
namespace engine {

namespace {

// What the fetch callbacks get: the Net and the id, so a cancelled transfer is simply not
// found any more.
struct Ticket {
    void* impl = nullptr;  // the Net::Impl
    RequestId id = 0;
};

struct Transfer {
    RequestId id = 0;
    HttpCallback callback;
    std::string url;
    unsigned long timeoutMs = 0;
    std::size_t maxBytes = 0;
    std::string dest;  // downloads only
    Ticket ticket;
    emscripten_fetch_t* fetch = nullptr;  // null while it waits for poll() to start it
    bool started = false;
};

bool writeFileAtomic(const std::string& dest, const char* data, std::size_t size) {
    const std::string part = dest + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(data, static_cast<std::streamsize>(size));
        if (!out.flush()) {
            std::remove(part.c_str());
            return false;
        }
    }
    if (std::rename(part.c_str(), dest.c_str()) != 0) {
        std::remove(part.c_str());
        return false;
    }
    return true;
}

}  // namespace

struct Net::Impl {
    OnlineMode mode = OnlineMode::Detect;
    RequestId nextId = 1;
    std::map<RequestId, std::unique_ptr<Transfer>> running;  // started or waiting to be
    detail::NetDelivery<Transfer> delivery;  // complete, waiting for delivery by poll()
    // The start-up frame starts nothing, as on the desktop, so the first frame is not held up.
    bool polledOnce = false;

    void fail(std::unique_ptr<Transfer> transfer, std::string error) {
        delivery.fail(std::move(transfer), std::move(error));
    }

    RequestId start(std::string_view url, const HttpOptions& options, HttpCallback callback,
                    std::string_view dest) {
        auto transfer = std::make_unique<Transfer>();
        const RequestId id = nextId++;
        transfer->id = id;
        transfer->callback = std::move(callback);
        transfer->maxBytes = options.maxBytes;
        transfer->timeoutMs = static_cast<unsigned long>(std::max(1L, options.timeoutMs));
        transfer->ticket = {this, id};
        if (!isFetchable(url)) {
            logLine("net: refused address " + std::string(url.substr(0, 200)));
            fail(std::move(transfer), "address refused");
            return id;
        }
        transfer->url = std::string(url);
        transfer->dest = std::string(dest);
        running.emplace(id, std::move(transfer));
        return id;
    }

    void launchWaiting() {
        std::vector<RequestId> waiting;
        for (auto& [id, t] : running) {
            if (!t->started) waiting.push_back(id);
        }
        for (const RequestId id : waiting) {
            auto found = running.find(id);
            if (found == running.end()) continue;
            Transfer& t = *found->second;
            t.started = true;
            emscripten_fetch_attr_t attr;
            emscripten_fetch_attr_init(&attr);
            std::strcpy(attr.requestMethod, "GET");
            attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
            attr.timeoutMSecs = t.timeoutMs;
            attr.userData = &t.ticket;
            attr.onsuccess = onFetchDone;
            attr.onerror = onFetchDone;
            emscripten_fetch_t* fetch = emscripten_fetch(&attr, t.url.c_str());
            // A fetch that failed at once has already been moved to finished.
            if (auto again = running.find(id); again != running.end()) again->second->fetch = fetch;
        }
    }

    void complete(RequestId id, emscripten_fetch_t* fetch) {
        auto found = running.find(id);
        if (found == running.end()) return;  // cancelled: its fetch is being closed
        std::unique_ptr<Transfer> t = std::move(found->second);
        running.erase(found);
        t->fetch = nullptr;

        HttpResult result;
        result.status = fetch->status;
        const bool done = fetch->readyState == 4;
        if (fetch->status == 0 || !done) {
            result.status = 0;
            result.error = "no reply (offline, refused or no CORS headers)";
        } else if (fetch->numBytes > t->maxBytes) {
            result.error = "reply larger than " + std::to_string(t->maxBytes) + " bytes";
        } else if (fetch->status < 200 || fetch->status > 299) {
            result.error = "HTTP status " + std::to_string(fetch->status);
        } else if (!t->dest.empty()) {
            result.ok = writeFileAtomic(t->dest, fetch->data, fetch->numBytes);
            if (!result.ok) result.error = "cannot write " + t->dest;
        } else {
            result.ok = true;
            result.body.assign(fetch->data, fetch->numBytes);
        }
        emscripten_fetch_close(fetch);
        delivery.push(std::move(t), std::move(result));
    }

    static void onFetchDone(emscripten_fetch_t* fetch) {
        const auto* ticket = static_cast<const Ticket*>(fetch->userData);
        static_cast<Impl*>(ticket->impl)->complete(ticket->id, fetch);
    }

    // Leaves the map first, so the error callback that closing fires finds nothing.
    void abort(std::unique_ptr<Transfer> t) {
        if (t && t->fetch) emscripten_fetch_close(t->fetch);
    }
};

Net::Net(OnlineMode mode) : impl_(std::make_unique<Impl>()) {
    impl_->mode = mode;
}

Net::~Net() {
    cancelAll();
}

RequestId Net::get(std::string_view url, const HttpOptions& options, HttpCallback callback) {
    return impl_->start(url, options, std::move(callback), {});
}

RequestId Net::download(std::string_view url, std::string_view destPath, const HttpOptions& options,
                        HttpCallback callback) {
    if (destPath.empty()) {
        const RequestId id = impl_->start("", options, std::move(callback), {});
        impl_->delivery.last().error = "no destination";
        return id;
    }
    return impl_->start(url, options, std::move(callback), destPath);
}

void Net::poll(double) {
    if (impl_->polledOnce) impl_->launchWaiting();
    impl_->polledOnce = true;
    impl_->delivery.deliver();
}

void Net::cancel(RequestId id) {
    if (auto found = impl_->running.find(id); found != impl_->running.end()) {
        std::unique_ptr<Transfer> t = std::move(found->second);
        impl_->running.erase(found);
        impl_->abort(std::move(t));
        return;
    }
    impl_->delivery.cancel(id);
}

void Net::cancelAll() {
    auto running = std::move(impl_->running);
    impl_->running.clear();
    for (auto& [id, t] : running) impl_->abort(std::move(t));
    impl_->delivery.cancelAll();
}

std::size_t Net::pending() const {
    return impl_->running.size() + impl_->delivery.waiting();
}

bool Net::isOnline() {
    if (impl_->mode != OnlineMode::Detect) return impl_->mode == OnlineMode::Online;
    return browser::online();
}

}  // namespace engine
