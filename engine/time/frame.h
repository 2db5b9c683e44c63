#pragma once

#include <cstdint>
#include <functional>

namespace engine {

struct FrameEvent {
    std::uint64_t frame = 0;
    double timeMs = 0;   // running ms
    double deltaMs = 0;  // since the previous frame
};

using FrameListener = std::function<void(const FrameEvent&)>;

// Whatever runs the frames (the App) and calls its listeners once a frame, in the order added.
// Removal is safe while they run.
class FrameSource {
public:
    virtual int addFrameListener(FrameListener listener) = 0;
    virtual void removeFrameListener(int id) = 0;

protected:
    ~FrameSource() = default;
};

}  // namespace engine
