/*
 * Keeps one owner's listener registrations together so that they can be withdrawn as a group. A
 * registering call hands the listener to the frame source or the input, then records the id that
 * registry returned under an id of its own; cancel() and end() use that record to find the
 * registry again. Alert answers have no entry: they watch a shared token, which end() replaces.
 */
#include "engine/scene/subscriptions.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

Subscriptions::Subscriptions(SceneServices services) : services_(services) {}

Subscriptions::~Subscriptions() {
    end();
}

template <class Service>
Service& Subscriptions::need(Service* service, const char* what) {
    // A scene that registers before the manager gave it its services is a programming error.
    if (!service) throw std::logic_error(std::string("Subscriptions: no ") + what);
    return *service;
}

Subscriptions::Id Subscriptions::add(Kind kind, int registryId) {
    entries_.push_back({nextId_, kind, registryId});
    return nextId_++;
}

Subscriptions::Id Subscriptions::frame(FrameListener listener) {
    FrameSource& frames = need(services_.frames, "frame source");
    return add(Kind::Frame, frames.addFrameListener(std::move(listener)));
}

Subscriptions::Id Subscriptions::key(KeyHandler listener) {
    Input& input = need(services_.input, "input");
    return add(Kind::Key, input.addKeyListener(std::move(listener)));
}

Subscriptions::Id Subscriptions::touch(TouchHandler listener) {
    Input& input = need(services_.input, "input");
    return add(Kind::Touch, input.addTouchListener(std::move(listener)));
}

Subscriptions::Id Subscriptions::back(std::function<void()> onRelease) {
    return key([onRelease = std::move(onRelease)](const KeyEvent& e) {
        if (e.name != "back") return false;
        if (e.phase == KeyPhase::Up && onRelease) onRelease();
        return true;
    });
}

void Subscriptions::alert(std::string title, std::string message, std::vector<std::string> buttons,
                          AlertCallback onAnswer) {
    AlertManager& alerts = need(services_.alerts, "alert manager");
    AlertCallback answer;
    // An empty onAnswer stays empty, so the alert manager is not given a wrapper around nothing.
    if (onAnswer) {
        answer = [alive = std::weak_ptr<int>(alive_), onAnswer = std::move(onAnswer)](int b) {
            if (!alive.expired()) onAnswer(b);
        };
    }
    alerts.show(std::move(title), std::move(message), std::move(buttons), std::move(answer));
}

void Subscriptions::remove(const Entry& entry) {
    switch (entry.kind) {
        case Kind::Frame:
            if (services_.frames) services_.frames->removeFrameListener(entry.registryId);
            break;
        case Kind::Key:
            if (services_.input) services_.input->removeKeyListener(entry.registryId);
            break;
        case Kind::Touch:
            if (services_.input) services_.input->removeTouchListener(entry.registryId);
            break;
    }
}

void Subscriptions::cancel(Id id) {
    auto at =
        std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    if (at == entries_.end()) return;
    // Copied and erased before the registry is called, so a call back into this object finds the
    // entry already gone.
    const Entry entry = *at;
    entries_.erase(at);
    remove(entry);
}

void Subscriptions::end() {
    // Taken first: a registry may call back into this while removing.
    std::vector<Entry> entries = std::move(entries_);
    entries_.clear();
    for (const Entry& e : entries) remove(e);
    // Replacing the token lets go of the old one, which expires it for alerts already shown;
    // alerts shown from now on watch the new one.
    alive_ = std::make_shared<int>(0);
}

}  // namespace engine
