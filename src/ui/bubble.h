#pragma once

#include <memory>
#include <random>
#include <vector>

namespace engine {
class Group;
class Image;
class Resources;
}  // namespace engine

namespace hangman {

// One rising bubble of the race's sea; it starts again at the bottom once it leaves the top.
class Bubble {
public:
    Bubble(engine::Group& group, engine::Resources& resources, std::mt19937& rng);

    void Randomize();
    void Update();
    // Pushed back by the submarine's boost.
    void SpeedUp();

    float x() const;
    float y() const;
    int speed() const { return speed_; }

private:
    engine::Image* picture_ = nullptr;  // owned by the group
    std::mt19937& rng_;
    int speed_ = 0;
};

class Bubbles {
public:
    // Every bubble has run one Update, so each starts at the bottom.
    Bubbles(int count, engine::Group& group, engine::Resources& resources, std::mt19937& rng);

    void Update();
    void SpeedUp();
    const std::vector<std::unique_ptr<Bubble>>& all() const { return bubbles_; }

private:
    std::vector<std::unique_ptr<Bubble>> bubbles_;
};

}  // namespace hangman
