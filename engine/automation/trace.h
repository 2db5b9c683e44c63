#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// One JSON object a line for every observable event of a run. Every engine service that
// has a trace type writes through the one Trace of the App; a Trace with no file is a no-op,
// so services never test whether tracing is on.
class Trace {
public:
    Trace() = default;
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Opens (truncates) the trace file; false when it cannot be created (failure() says why).
    bool open(const std::string& path);
    bool enabled() const { return file_ != nullptr; }
    // A line could not be written (a full disk, say): a run whose trace has holes is no
    // record, so the App ends it with an error.
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }

    // The loop sets the frame number before it runs a frame's work.
    void setFrame(std::uint64_t frame) { frame_ = frame; }
    std::uint64_t frame() const { return frame_; }

    // Writes {"frame":F,"type":T, ...fields} and flushes, so a crashed run keeps its lines.
    void write(std::string_view type, const nlohmann::json& fields = nlohmann::json::object());

private:
    std::FILE* file_ = nullptr;
    std::uint64_t frame_ = 0;
    std::string failure_;
};

}  // namespace engine
