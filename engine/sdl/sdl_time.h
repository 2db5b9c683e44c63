#pragma once

#include "engine/time/clock.h"

namespace engine {

// The real clocks: SDL's performance counter and the system's wall clock.
class SdlTimeSource : public TimeSource {
public:
    SdlTimeSource();
    double monotonicMs() override;
    double wallMs() override;
    // Processor time the calling thread has used: the cost of work, whatever else runs.
    static double threadCpuMs();

private:
    double ticksToMs_;
};

// Sleeps to the next frame's due time; the only place the loop may wait.
class FramePacer {
public:
    explicit FramePacer(int fps);
    void waitForNextFrame();

private:
    SdlTimeSource time_;
    double frameMs_;
    double dueMs_ = -1;
};

}  // namespace engine
