#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/display/resources.h"
#include "engine/sdl/sdl_atlas.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;
// SDL_ttf's own name for its font, declared as SDL_ttf.h does.
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier)

namespace engine {

// A picture kept as a surface (for filters and for renderers made later) and uploaded to
// the renderer the first time it is drawn.
class SdlTexture : public Texture {
public:
    SdlTexture(SDL_Surface* surface, std::size_t* liveBytes);
    // A picture drawn on the renderer itself (no surface behind it): it is that renderer's
    // alone and cannot be filtered.
    SdlTexture(SDL_Renderer* owner, SDL_Texture* native, int width, int height);
    ~SdlTexture() override;

    // Null for a picture drawn on the renderer.
    SDL_Surface* surface() const { return surface_; }
    // Every pixel fully opaque (known for the big pictures only): drawn without blending.
    bool opaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }

    // What a draw of this picture uses: the native texture (null when the upload fails),
    // its drawing state, where the picture sits in it and the native texture's size.
    struct Bound {
        SDL_Texture* native = nullptr;
        NativeState* state = nullptr;
        int x = 0, y = 0;
        int width = 0, height = 0;
    };
    // Made on first use: a texture of its own, or the atlas page the picture was put in.
    Bound bind(SDL_Renderer* renderer) const;
    void placeInAtlas(AtlasPage* page, int x, int y);
    bool inAtlas() const { return page_ != nullptr; }

private:
    SDL_Surface* surface_ = nullptr;
    mutable SDL_Texture* native_ = nullptr;
    mutable SDL_Renderer* owner_ = nullptr;
    mutable NativeState state_;
    AtlasPage* page_ = nullptr;
    int atlasX_ = 0, atlasY_ = 0;
    bool opaque_ = false;
    std::size_t* liveBytes_ = nullptr;
};

// The system's own DejaVu Sans (or its bold), where a distribution keeps it; "" when absent.
std::string systemFontPath(bool bold = false);

// The faces of texts that name no font (alerts, the web view), relative to the resource
// folder. When one is missing it is named in the log and the system's copy is used.
struct UiFonts {
    std::string regular = "data/font/DejaVuSans.ttf";
    std::string bold = "data/font/DejaVuSans-Bold.ttf";
};

class SdlResources : public Resources {
public:
    // root: the resource folder relative paths are read from.
    explicit SdlResources(std::string root, UiFonts uiFonts = {});
    ~SdlResources() override;

    const Texture* texture(const std::string& path) override;
    std::unique_ptr<Texture> renderText(const std::string& text, const TextStyle& style) override;
    float textWidth(const std::string& text, const TextStyle& style) override;

    // Limits of one text picture: longer texts are cut (with a log line) before rendering,
    // so no text, however long, costs more than one bounded picture.
    static constexpr std::size_t kMaxTextBytes = 16 * 1024;
    static constexpr int kMaxTextSide = 4096;
    const Texture* filtered(const Texture& source, const Filter& filter) override;
    std::size_t textureBytes() const override { return liveBytes_; }

    std::string resolve(const std::string& path) const;

private:
    TTF_Font* font(const std::string& path, int size, bool bold = false);
    std::string uiFontFile(bool bold);
    // Small pictures that live as long as the resources share atlas pages.
    void pack(SdlTexture& texture);

    std::string root_;
    UiFonts uiFonts_;
    std::set<std::string> uiFontMissingLogged_;
    bool ttfReady_ = false;
    std::size_t liveBytes_ = 0;
    // Before the pictures: they are drawn from the pages.
    std::vector<std::unique_ptr<AtlasPage>> pages_;
    std::map<std::string, std::unique_ptr<SdlTexture>> textures_;
    std::set<std::string> missing_;
    std::set<const Texture*> cached_;
    std::map<std::tuple<const Texture*, int, int>, std::unique_ptr<SdlTexture>> filtered_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

}  // namespace engine
