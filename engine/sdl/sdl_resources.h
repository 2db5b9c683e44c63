#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "engine/display/resources.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;
typedef struct _TTF_Font TTF_Font;

namespace engine {

// A picture kept as a surface (for filters and for renderers made later) and uploaded to
// the renderer the first time it is drawn.
class SdlTexture : public Texture {
public:
    SdlTexture(SDL_Surface* surface, std::size_t* liveBytes);
    ~SdlTexture() override;

    SDL_Surface* surface() const { return surface_; }
    // The renderer's copy, made on first use; null when the upload fails.
    SDL_Texture* native(SDL_Renderer* renderer) const;

    // Drawing state last set on the native texture, so unchanged state costs nothing.
    mutable std::uint32_t modColor = 0xffffffff;
    mutable int blendMode = -1;

private:
    SDL_Surface* surface_;
    mutable SDL_Texture* native_ = nullptr;
    mutable SDL_Renderer* owner_ = nullptr;
    std::size_t* liveBytes_;
};

std::string systemFontPath();

class SdlResources : public Resources {
public:
    // root: the resource folder relative paths are read from.
    explicit SdlResources(std::string root);
    ~SdlResources() override;

    const Texture* texture(const std::string& path) override;
    std::unique_ptr<Texture> renderText(const std::string& text, const TextStyle& style) override;
    const Texture* filtered(const Texture& source, const Filter& filter) override;
    std::size_t textureBytes() const override { return liveBytes_; }

    std::string resolve(const std::string& path) const;

private:
    TTF_Font* font(const std::string& path, int size);

    std::string root_;
    bool ttfReady_ = false;
    std::size_t liveBytes_ = 0;
    std::map<std::string, std::unique_ptr<SdlTexture>> textures_;
    std::set<std::string> missing_;
    std::set<const Texture*> cached_;
    std::map<std::tuple<const Texture*, int, int>, std::unique_ptr<SdlTexture>> filtered_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

}  // namespace engine
