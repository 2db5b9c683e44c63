#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/letterbox.h"
#include "engine/sdl/sdl_painter.h"
#include "engine/sdl/sdl_resources.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_PixelFormat;

namespace engine {

class Group;
class Input;

struct VideoSettings {
    std::string title;
    int contentWidth = 640;
    int contentHeight = 960;
    bool headless = false;  // dummy driver, software renderer on an off-screen surface
    std::string resourcesDir;
    std::string iconPath;  // relative to resourcesDir, "" for the system's default icon
    UiFonts uiFonts;
    bool fullscreen = false;  // the window starts full screen
    // A window even on a driver that shows nothing (dummy): for tests of what it holds.
    bool unseenWindow = false;
};

// What the window tells the App besides input.
struct VideoEvents {
    std::function<void()> quit;
    std::function<void()> suspend;  // minimised
    std::function<void()> resume;   // shown again
};

// The window (or the off-screen target), its renderer and the resources drawn with it.
class SdlVideo {
public:
    explicit SdlVideo(VideoSettings settings);
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    // Puts the window on screen before anything slow; open() does it when not done yet.
    // With QUENDO_WINDOW_LOG set, logs the monotonic ms at which the window was shown (and
    // draw() when the first frame was presented).
    bool showWindow();
    // False with a log line when no window or renderer can be made.
    bool open();
    bool headless() const { return settings_.headless; }

    // Window events go to `events`, pointer and keys to `input` in logical coordinates.
    void poll(Input& input, const VideoEvents& events);
    // Blocks up to timeoutMs for an event (used only while suspended).
    void waitEvent(int timeoutMs);

    // Draws the tree and presents it: only where it differs from the frame on screen, or
    // whole when `whole` (or the screen's picture is not known). True when something drawn
    // asks for the next frame to be drawn too (see Painter::keepDrawing).
    bool draw(Group& root, double nowMs, bool whole = false);
    // Pixels drawn by the last draw(), 0 when nothing differed.
    long long lastDirtyPixels() const { return lastDirtyPixels_; }
    // The logical screen alone at 1:1, as a PNG; false with a log line on failure. Off screen
    // it is the picture last drawn, so a frame that was not drawn again shows what is there.
    bool capture(Group& root, double nowMs, const std::string& path);
    // A picture of the box (0,0)-(w,h) of a group's space at the scale frames are drawn at, on
    // opaque black; null when the renderer cannot draw off screen.
    std::unique_ptr<Texture> snapshot(Group& root, double nowMs, float w, float h);
    // Returns the new state.
    bool toggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    // Window size in screen units and the renderer's output in pixels (larger on a HiDPI
    // screen); 0 x 0 headless.
    struct Size {
        int width = 0, height = 0, pixelWidth = 0, pixelHeight = 0;
    };
    Size windowSize() const;
    // A native message box over the window; returns when it is closed, false when there is
    // none (headless, or an SDL without one).
    bool showErrorBox(const std::string& title, const std::string& message);
    // A window that is hidden or minimised shows nothing: drawing would be lost.
    bool presentable() const;
    // The window lost its picture or changed size since the last call: draw again.
    bool takeExposed();

    const Letterbox& letterbox() const { return drawBox_; }
    SDL_Window* window() const { return window_; }  // null headless
    SdlResources& resources() { return *resources_; }
    int lastDrawCalls() const { return drawCalls_; }
    std::string rendererName() const;

private:
    bool startSdl();
    void refreshLetterbox();
    // The 1:1 picture a software-rendered window is composed in, or null to draw straight.
    SDL_Texture* composeTarget();
    // A GPU window's picture, kept from frame to frame (its back buffer is not).
    SDL_Texture* keptTarget();
    // The format the composed picture is read back in for a window of this format.
    std::uint32_t readFormat(const SDL_PixelFormat* window) const;
    // Shows the composed picture's dirty parts in the window, scaled.
    void presentComposed(const DirtyRects& dirty, Group& root, double nowMs);
    void scaleComposed(SDL_Surface* window, const PixelRect& src, PixelRect& dst);
    // Pixels a logical unit has where the tree is drawn (1 when composed at 1:1).
    float drawScale() const { return composing_ ? 1.0f : drawBox_.scale; }
    void setWindowIcon();

    VideoSettings settings_;
    bool sdlReady_ = false;
    bool sdlFailed_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* offscreen_ = nullptr;
    std::unique_ptr<SdlResources> resources_;
    std::unique_ptr<SdlLayerPool> layers_;  // goes before the renderer
    SDL_Texture* composed_ = nullptr;       // goes before the renderer
    SDL_Texture* kept_ = nullptr;           // goes before the renderer
    int keptWidth_ = 0, keptHeight_ = 0;
    DrawList lists_[2];  // the frame on screen and the one being drawn
    int shown_ = 0;
    bool shownValid_ = false;  // lists_[shown_] is what the target holds
    DirtyRects dirty_;
    long long lastDirtyPixels_ = 0;
    std::vector<std::uint32_t> composedCopy_;  // the composed picture, read back for scaling
    std::vector<std::uint32_t> readBack_;      // a changed box as drawn now
    std::vector<PixelRect> changed_;           // the parts of the boxes whose pixels differ
    // Boxes put together in memory (SdlPainter::composeOwn), one after another, and where
    // each dirty box's pixels start there (-1: drawn by SDL, read back).
    std::vector<std::uint32_t> ownPixels_;
    std::vector<std::ptrdiff_t> ownAt_;
    bool ownBlending_ = false;  // the renderer blends as argb:: does, into ARGB8888
    struct Taps {
        std::vector<int> first, second, weight;
        // Per window pixel, the weights of its two taps repeated for the four channels,
        // laid out as the SSE2 mix takes them.
        std::vector<std::int16_t> pairs;
    };
    Taps tapsX_, tapsY_;
    std::vector<std::uint32_t> blendRow_;
    bool software_ = false;   // SDL's own renderer draws the window
    bool composing_ = false;  // the tree is drawn at 1:1, then scaled once
    Letterbox drawBox_;       // renderer output pixels
    Letterbox inputBox_;      // window coordinates of pointer events
    int drawCalls_ = 0;
    bool fullscreen_ = false;
    bool exposed_ = true;
    bool firstPresented_ = false;
};

}  // namespace engine
