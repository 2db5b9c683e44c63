#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/alert/alert.h"
#include "engine/input/input.h"
#include "engine/time/frame.h"

namespace engine {

class Accessibility;

// Where listeners are registered. The scene manager hands its services to every scene it
// makes; any of them may be missing where nothing registers with it (tests).
struct SceneServices {
    FrameSource* frames = nullptr;
    Input* input = nullptr;
    AlertManager* alerts = nullptr;
    Accessibility* accessibility = nullptr;
};

// Listeners and alert answers that belong to one owner and end with it: end() (or the
// destructor) removes every listener still registered, and an alert answer that arrives after
// it is dropped, so a callback never runs on an owner that is gone. A scene has one; a widget
// of a scene registers through the scene's. Ending is safe while listeners run.
class Subscriptions {
public:
    using Id = int;  // 0 is never an id

    explicit Subscriptions(SceneServices services = {});
    ~Subscriptions();
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;

    // Services given later (the manager gives them before the scene's create hook).
    void setServices(SceneServices services) { services_ = services; }
    const SceneServices& services() const { return services_; }

    // Once a frame, after tweens (the App's per-frame listeners).
    Id frame(FrameListener listener);
    // Asked newest first; true stops the key there.
    Id key(KeyHandler listener);
    // Every touch, after the objects under the finger were asked.
    Id touch(TouchHandler listener);
    // The hardware back key: its press and release are consumed, `onRelease` runs on the
    // release.
    Id back(std::function<void()> onRelease);
    // A native alert whose answer reaches `onAnswer` only while these subscriptions last.
    void alert(std::string title, std::string message, std::vector<std::string> buttons,
               AlertCallback onAnswer = {});

    // Ends one listener early; unknown or ended ids are ignored.
    void cancel(Id id);
    // Ends every listener and drops alert answers still to come. Registering again afterwards
    // starts afresh.
    void end();
    // Listeners registered and not ended (tests).
    std::size_t size() const { return entries_.size(); }

private:
    enum class Kind { Frame, Key, Touch };
    struct Entry {
        Id id;
        Kind kind;
        int registryId;  // the id the frame source or the input gave
    };

    Id add(Kind kind, int registryId);
    void remove(const Entry& entry);
    template <class Service>
    Service& need(Service* service, const char* what);

    SceneServices services_;
    std::vector<Entry> entries_;
    Id nextId_ = 1;
    // Alert answers hold a weak copy: reset by end(), so late answers find it expired.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace engine
