#pragma once

#include <cstdint>
#include <vector>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

// Drawing state last set on a native texture, so unchanged state costs nothing.
struct NativeState {
    std::uint32_t modColor = 0xffffffff;
    int blendMode = -1;
    int scaleMode = -1;
    bool modStale = false;  // something changed the modulation behind the cache's back
};

// One big texture holding many small pictures. Consecutive draws from one page share a
// texture, so the renderer merges them and Mesa does not rebuild its sampler state for
// each picture (with a few pictures drawn in turn, that rebuild was most of a frame).
class AtlasPage {
public:
    static constexpr int kSide = 1024;
    // Larger pictures keep a texture of their own.
    static constexpr int kMaxPicture = 256;

    AtlasPage();
    ~AtlasPage();
    AtlasPage(const AtlasPage&) = delete;
    AtlasPage& operator=(const AtlasPage&) = delete;

    bool valid() const { return pixels_ != nullptr; }
    // Copies an ARGB8888 surface in with a one-pixel rim repeating its edge pixels, so
    // linear filtering at the picture's border samples as a texture of its own would.
    // False when it does not fit.
    bool add(SDL_Surface* picture, int& x, int& y);
    // The renderer's copy, with whatever was added since the last call uploaded.
    SDL_Texture* native(SDL_Renderer* renderer);

    NativeState state;

private:
    SDL_Surface* pixels_;
    SDL_Texture* native_ = nullptr;
    SDL_Renderer* owner_ = nullptr;
    struct Area {
        int x, y, w, h;
    };
    std::vector<Area> pending_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace engine
