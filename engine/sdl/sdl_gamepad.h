#pragma once

#include <map>
#include <memory>
#include <string>

namespace engine {

class Input;

// Game controllers through SDL's GameController API, plugged in and out while the game runs:
// their buttons reach the game as keys (see KeyEvent): the d-pad and the left stick as the
// arrows, A as "enter", B as "back", Start as "pause". A direction held repeats, as a held
// key does. An automated run takes none of the machine's own pads, only the virtual one its
// script attaches (SDL's virtual joystick), so a run is the same on any machine.
class SdlGamepads {
public:
    explicit SdlGamepads(bool machinePads);
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Once a frame after SdlVideo::poll, which pumps SDL's queue: takes the pads' events off
    // it and hands their buttons to `input`. Starts SDL's controller support the first
    // time (a window's first frame is not kept waiting for it).
    void poll(Input& input, double nowMs);
    int connected() const;

    // The script's pad: attach / detach it, hold or let go of a button ("a", "b", "start",
    // "up", "down", "left", "right"), tilt the left stick (-1..1 each way; 0 0 lets go).
    bool attachVirtual();
    bool detachVirtual();
    bool setVirtualButton(const std::string& name, bool down);
    bool setVirtualStick(float x, float y);

private:
    bool start();
    void added(int deviceIndex);
    void removed(int instanceId);

    bool machinePads_;
    bool started_ = false;
    bool failed_ = false;
    int polls_ = 0;
    struct Devices;  // SDL's handles
    std::unique_ptr<Devices> devices_;
    // Directions held: by the d-pad and by the stick, with the time of the next repeat.
    struct Held {
        bool pad = false, stick = false;
        double nextMs = 0;
    };
    std::map<std::string, Held> held_;
};

}  // namespace engine
