#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/net.h"

namespace engine::detail {

// The finished transfers of either Net backend, held until poll() delivers them. Transfer
// needs `id` and `callback`; it stays alive until its result has been delivered, so what it
// owns (a partial file) outlives the callback as before.
template <class Transfer>
class NetDelivery {
public:
    void push(std::unique_ptr<Transfer> transfer, HttpResult result) {
        finished_.push_back({std::move(transfer), std::move(result)});
    }

    void fail(std::unique_ptr<Transfer> transfer, std::string error) {
        HttpResult result;
        result.error = std::move(error);
        push(std::move(transfer), std::move(result));
    }

    // The result most recently pushed (there must be one).
    HttpResult& last() { return finished_.back().result; }

    // Callbacks may start or cancel transfers; completions they cause wait for the next call.
    void deliver() {
        std::vector<Entry> due;
        due.swap(finished_);
        delivering_ = &due;
        for (Entry& entry : due) {
            if (entry.cancelled) continue;
            entry.cancelled = true;
            if (entry.transfer->callback) entry.transfer->callback(entry.result);
        }
        delivering_ = nullptr;
    }

    void cancel(RequestId id) {
        for (auto* list : {&finished_, delivering_}) {
            if (!list) continue;
            for (Entry& entry : *list) {
                if (entry.transfer->id == id) entry.cancelled = true;
            }
        }
    }

    void cancelAll() {
        for (auto* list : {&finished_, delivering_}) {
            if (!list) continue;
            for (Entry& entry : *list) entry.cancelled = true;
        }
    }

    // Results still to be delivered.
    std::size_t waiting() const {
        std::size_t count = 0;
        const std::vector<Entry>* lists[] = {&finished_, delivering_};
        for (const auto* list : lists) {
            if (!list) continue;
            count += static_cast<std::size_t>(std::count_if(
                list->begin(), list->end(), [](const Entry& entry) { return !entry.cancelled; }));
        }
        return count;
    }

private:
    struct Entry {
        std::unique_ptr<Transfer> transfer;
        HttpResult result;
        bool cancelled = false;
    };
    std::vector<Entry> finished_;               // complete, waiting for delivery
    std::vector<Entry>* delivering_ = nullptr;  // the batch deliver() is going through
};

}  // namespace engine::detail
