#pragma once

#include <string>

namespace engine {
class Group;
class Image;
class Resources;
}  // namespace engine

namespace hangman {

// An endless band of one picture in two copies that chase each other (mostly clouds).
class Parallax {
public:
    Parallax(engine::Group& group, engine::Resources& resources);

    void Create(const std::string& path);
    void SetPosition(float x, float y);
    void SetSpeed(float pixelsPerFrame) { speed = pixelsPerFrame; }
    void Orientation(const std::string& dir) { direction = dir; }
    // One frame of motion; the owner calls it once a frame. Under reduced motion the band
    // stays where it is.
    void Update();

    float speed = 0;
    std::string direction;
    float width = 0;
    float height = 0;
    bool widthOn = false;
    bool heightOn = false;

    engine::Image* copy(int index) const { return copies_[index]; }

private:
    engine::Group& group_;
    engine::Resources& resources_;
    engine::Image* copies_[2] = {nullptr, nullptr};
};

}  // namespace hangman
