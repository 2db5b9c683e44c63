#pragma once

#include "engine/time/timers.h"

namespace engine {
class App;
class Group;
class Image;
}  // namespace engine

namespace hangman {

// The turning wait indicator, made once at start and shown by screens that wait.
class Spinner {
public:
    explicit Spinner(engine::App& app);
    ~Spinner();

    // Shows it at the screen centre and starts turning.
    void update();
    // Hides it and stops turning.
    void cancel();
    // The group screens put into their own view while they wait.
    engine::Group& group() { return *group_; }

private:
    void turn();

    engine::App& app_;
    engine::Group* group_ = nullptr;
    engine::Image* picture_ = nullptr;
    engine::TimerId timer_ = 0;
};

}  // namespace hangman
