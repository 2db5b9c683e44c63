#pragma once

#include <cstddef>

namespace engine {

// A picture the backend can draw. Made and owned by Resources (or by the text it shows).
class Texture {
public:
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Pixels per logical unit: above 1 for a text drawn for a HiDPI screen.
    float density() const { return density_; }
    void setDensity(float density) { density_ = density; }
    // Four bytes a pixel, the estimate the memory overlay shows.
    std::size_t bytes() const { return static_cast<std::size_t>(width_) * height_ * 4; }

    // The part of the picture that holds ink (a text's glyphs without the line's leading);
    // the whole picture unless the maker measured it.
    struct Ink {
        int x = 0, y = 0, width = -1, height = -1;
    };
    Ink ink() const { return ink_.width < 0 ? Ink{0, 0, width_, height_} : ink_; }
    void setInk(Ink ink) { ink_ = ink; }

protected:
    Texture(int width, int height) : width_(width), height_(height) {}

private:
    int width_;
    int height_;
    float density_ = 1;
    Ink ink_;
};

}  // namespace engine
