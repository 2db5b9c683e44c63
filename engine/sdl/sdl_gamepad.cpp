/*
 * Turns SDL controller events into named presses and releases on Input. poll drains the events,
 * opens and closes pads as they come and go, and merges D-pad and left stick into one held state
 * per direction, which it then repeats on a timer. SDL's controller subsystem starts late, from
 * poll or from attachVirtual, and a failed start is remembered. The virtual pad feeds SDL rather
 * than Input, so its buttons and stick take the same path through poll as a real pad's.
 */
#include "engine/sdl/sdl_gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/log.h"

namespace engine {

namespace {

// The stick counts as pressed past half way and as let go under a third: no flutter at
// the edge.
constexpr int kStickOn = 16384;
// Between the two limits the state stays as it was: 12000 keeps a held direction held but does not
// press a free one.
constexpr int kStickOff = 10923;
// A direction held from 0 ms is sent again at about 450, 590 and 730 ms, at the first poll past
// each time.
constexpr double kRepeatFirstMs = 450;
constexpr double kRepeatMs = 140;

// Null for buttons the game has no use for; poll skips those.
const char* buttonName(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return "enter";
        case SDL_CONTROLLER_BUTTON_B:
            return "back";
        case SDL_CONTROLLER_BUTTON_START:
            return "pause";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "right";
        default:
            return nullptr;
    }
}

// Directions go through held_ because two sources can hold them and they repeat; other buttons are
// passed on directly.
bool isDirection(const std::string& name) {
    return name == "up" || name == "down" || name == "left" || name == "right";
}

}  // namespace

// Owns the SDL handles. virtualIndex and virtualPad are set and cleared together; the virtual pad
// also gets an entry in open once poll has seen it arrive, one handle to drive it and one to
// receive from it.
struct SdlGamepads::Devices {
    std::map<SDL_JoystickID, SDL_GameController*> open;  // by joystick instance id
    int virtualIndex = -1;
    SDL_Joystick* virtualPad = nullptr;
};

SdlGamepads::SdlGamepads(bool machinePads)
    : machinePads_(machinePads), devices_(std::make_unique<Devices>()) {}

// Counts opened pads, so a device just attached is missing until poll has handled its event.
int SdlGamepads::connected() const {
    return static_cast<int>(devices_->open.size());
}

// Handles are closed before the virtual device is detached, and the subsystem they depend on goes
// last, only if start had brought it up.
SdlGamepads::~SdlGamepads() {
    for (auto& [id, controller] : devices_->open) SDL_GameControllerClose(controller);
    if (devices_->virtualPad) SDL_JoystickClose(devices_->virtualPad);
    if (devices_->virtualIndex >= 0) SDL_JoystickDetachVirtual(devices_->virtualIndex);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Can be called repeatedly: success is not initialised twice, and a failure is not retried on each
// frame.
bool SdlGamepads::start() {
    if (started_) return true;
    if (failed_) return false;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        failed_ = true;  // a build or a system without them: the game plays without
        return false;
    }
    started_ = true;
    return true;
}

void SdlGamepads::added(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // Without machinePads_ only virtual devices are opened, and real ones plugged in are ignored.
    if (!machinePads_ && !SDL_JoystickIsVirtual(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // Opening a pad again would raise SDL's reference count, while removed closes it just once.
    if (devices_->open.count(id)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        logLine(std::string("gamepad: ") + SDL_GetError());
        return;
    }
    devices_->open[id] = controller;
}

void SdlGamepads::removed(int instanceId) {
    auto it = devices_->open.find(instanceId);
    if (it == devices_->open.end()) return;
    SDL_GameControllerClose(it->second);
    devices_->open.erase(it);
}

// Reads only what SDL has already queued, as SDL_PeepEvents does not pump events itself.
void SdlGamepads::poll(Input& input, double nowMs) {
    // The machine's pads from the second frame on: the window shows first.
    if (!started_ && !(machinePads_ && ++polls_ > 1 && start())) return;
    SDL_Event events[32];
    int n = 0;
    // The range spans joystick and controller events and leaves keyboard, window and other events
    // queued. The raw joystick ones are taken out too and dropped by the default case.
    while ((n = SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_JOYAXISMOTION,
                               SDL_CONTROLLERSENSORUPDATE)) > 0) {
        for (int i = 0; i < n; ++i) {
            const SDL_Event& e = events[i];
            switch (e.type) {
                case SDL_CONTROLLERDEVICEADDED:
                    // SDL puts a device index in which for an arrival but an instance id for a
                    // removal, so the two handlers take different numbers.
                    added(e.cdevice.which);
                    break;
                case SDL_CONTROLLERDEVICEREMOVED:
                    removed(e.cdevice.which);
                    break;
                case SDL_CONTROLLERBUTTONDOWN:
                case SDL_CONTROLLERBUTTONUP: {
                    if (!devices_->open.count(e.cbutton.which)) break;
                    const char* name = buttonName(e.cbutton.button);
                    if (!name) break;
                    const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
                    if (isDirection(name)) {
                        // Shared by all pads. If the stick already holds right, pressing right on
                        // the D-pad sends nothing, and letting the D-pad go sends nothing either
                        // until the stick is released as well.
                        Held& h = held_[name];
                        const bool was = h.pad || h.stick;
                        h.pad = down;
                        if (down && !was) {
                            input.padDown(name);
                            h.nextMs = nowMs + kRepeatFirstMs;
                        } else if (!down && was && !h.stick) {
                            input.padUp(name);
                        }
                    } else if (down) {
                        input.padDown(name);
                    } else {
                        input.padUp(name);
                    }
                    break;
                }
                case SDL_CONTROLLERAXISMOTION: {
                    if (!devices_->open.count(e.caxis.which)) break;
                    const int axis = e.caxis.axis;
                    if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY)
                        break;
                    const bool x = axis == SDL_CONTROLLER_AXIS_LEFTX;
                    const int v = e.caxis.value;
                    const std::string less = x ? "left" : "up", more = x ? "right" : "down";
                    // One axis value settles both opposite directions. A jump from 20000 to -20000
                    // on X presses left and then releases right within the same event.
                    for (const std::string* name : {&less, &more}) {
                        const int along = name == &less ? -v : v;
                        Held& h = held_[*name];
                        const bool was = h.pad || h.stick;
                        // v is an int, so negating the lowest axis value, -32768, does not
                        // overflow.
                        const bool on = h.stick ? along > kStickOff : along > kStickOn;
                        h.stick = on;
                        if (on && !was) {
                            input.padDown(*name);
                            h.nextMs = nowMs + kRepeatFirstMs;
                        } else if (!on && was && !h.pad) {
                            input.padUp(*name);
                        }
                    }
                    break;
                }
                default:
                    break;
            }
        }
    }
    // Held directions repeat, as a held key does.
    for (auto& [name, h] : held_) {
        // A press from this same poll has its time in the future and is not doubled. The next time
        // counts from now, so a long frame yields one repeat, not a burst.
        if (!(h.pad || h.stick) || nowMs < h.nextMs) continue;
        input.padDown(name);
        h.nextMs = nowMs + kRepeatMs;
    }
}

bool SdlGamepads::attachVirtual() {
    if (devices_->virtualIndex >= 0) return true;
    if (!start()) return false;
    // Sized by the controller enums, so their button and axis numbers serve directly as joystick
    // indices in the setters below.
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) {
        logLine(std::string("gamepad: no virtual pad: ") + SDL_GetError());
        return false;
    }
    devices_->virtualPad = SDL_JoystickOpen(index);
    if (!devices_->virtualPad) {
        // Detached again so that a failed open leaves no device behind and a later call can start
        // afresh.
        SDL_JoystickDetachVirtual(index);
        return false;
    }
    devices_->virtualIndex = index;
    return true;
}

// False when nothing is attached. The entry in open stays until poll handles the removal event.
bool SdlGamepads::detachVirtual() {
    if (devices_->virtualIndex < 0) return false;
    SDL_JoystickClose(devices_->virtualPad);
    devices_->virtualPad = nullptr;
    SDL_JoystickDetachVirtual(devices_->virtualIndex);
    devices_->virtualIndex = -1;
    return true;
}

// Takes the pad's own labels, not the names Input gets: "a" arrives there as "enter", after a
// later poll. False without a pad, for an unknown name or when SDL refuses.
bool SdlGamepads::setVirtualButton(const std::string& name, bool down) {
    if (!devices_->virtualPad) return false;
    static const std::pair<const char*, SDL_GameControllerButton> kButtons[] = {
        {"a", SDL_CONTROLLER_BUTTON_A},
        {"b", SDL_CONTROLLER_BUTTON_B},
        {"start", SDL_CONTROLLER_BUTTON_START},
        {"up", SDL_CONTROLLER_BUTTON_DPAD_UP},
        {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
        {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
        {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT}};
    for (const auto& [n, button] : kButtons) {
        if (name == n)
            return SDL_JoystickSetVirtualButton(devices_->virtualPad, button, down ? 1 : 0) == 0;
    }
    return false;
}

bool SdlGamepads::setVirtualStick(float x, float y) {
    if (!devices_->virtualPad) return false;
    const auto value = [](float v) {
        // 0.5 becomes 16384, which is not above kStickOn and so presses nothing; 0.51 becomes
        // 16711 and does. Values beyond 1 are clamped first, since they would not fit Sint16.
        return static_cast<Sint16>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767));
    };
    return SDL_JoystickSetVirtualAxis(devices_->virtualPad, SDL_CONTROLLER_AXIS_LEFTX, value(x)) ==
               0 &&
           SDL_JoystickSetVirtualAxis(devices_->virtualPad, SDL_CONTROLLER_AXIS_LEFTY, value(y)) ==
               0;
}

}  // namespace engine
