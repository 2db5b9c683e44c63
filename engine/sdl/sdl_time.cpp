#include "engine/sdl/sdl_time.h"

#include <SDL.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace engine {

SdlTimeSource::SdlTimeSource()
    : ticksToMs_(1000.0 / static_cast<double>(SDL_GetPerformanceFrequency())) {}

double SdlTimeSource::monotonicMs() {
    return static_cast<double>(SDL_GetPerformanceCounter()) * ticksToMs_;
}

double SdlTimeSource::wallMs() {
    using namespace std::chrono;
    return static_cast<double>(
               duration_cast<microseconds>(system_clock::now().time_since_epoch()).count()) /
           1000.0;
}

double SdlTimeSource::threadCpuMs() {
    timespec now{};
    if (::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return 0;
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

FramePacer::FramePacer(int fps) : frameMs_(1000.0 / (fps > 0 ? fps : 60)) {}

void FramePacer::waitForNextFrame() {
    const double now = time_.monotonicMs();
    if (dueMs_ < 0 || now - dueMs_ > frameMs_ * 4) {
        dueMs_ = now + frameMs_;  // first frame, or far behind: do not race to catch up
        return;
    }
    // One sleep to the due time (nanosleep's grain): no spinning or yielding on the way, so
    // an idle screen costs only its frame's logic.
    const double left = dueMs_ - time_.monotonicMs();
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(left));
    dueMs_ += frameMs_;
}

}  // namespace engine
