#include "engine/sdl/sdl_video.h"

#include <SDL.h>
#include <SDL_image.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "engine/display/group.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/platform/browser.h"
#include "engine/platform/messages.h"
#include "engine/sdl/sdl_blend.h"
#include "engine/sdl/sdl_painter.h"

namespace engine {

namespace {

#ifdef __EMSCRIPTEN__
constexpr Uint32 kGlWindow = SDL_WINDOW_OPENGL;  // made for the WebGL renderer at once
#else
constexpr Uint32 kGlWindow = 0;
#endif
// The default window is this share of the usable display height, at the content's shape.
constexpr double kWindowShareOfDisplay = 0.85;

std::string keyName(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return "back";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "enter";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        case SDLK_SPACE:
            return "space";
        case SDLK_F11:
            return "f11";
        case SDLK_F12:
            return "f12";
        default:
            break;
    }
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>(key));
    std::string name = SDL_GetKeyName(key);
    std::string out;
    for (char c : name) {
        if (c != ' ') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// Mesa's drivers that draw on the CPU: there SDL's own software renderer does the same work
// at a fraction of the cost, memory and start-up time.
bool softwareGlName(std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
        if (name.find(soft) != std::string::npos) return true;
    }
    return false;
}

// Known without starting GL: Mesa told to draw in software, or no GPU device to draw with.
bool glIsSoftwareForSure() {
    const char* always = SDL_getenv("LIBGL_ALWAYS_SOFTWARE");
    if (always && *always && std::string(always) != "0") return true;
    if (const char* gallium = SDL_getenv("GALLIUM_DRIVER"); gallium && softwareGlName(gallium)) {
        return true;
    }
    std::error_code ec;
    if (std::filesystem::exists("/dev/nvidia0", ec)) return false;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        (void)entry;
        return false;
    }
    return true;
}

// The name of the GL driver behind the current context ("" when unknown).
std::string currentGlRenderer() {
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString || !SDL_GL_GetCurrentContext()) return "";
    const unsigned char* name = getString(kGlRenderer);
    return name ? reinterpret_cast<const char*>(name) : "";
}

// GL where there is a GPU, SDL's software renderer where GL would draw on the CPU anyway.
// SDL_RENDER_DRIVER, when set, chooses instead.
SDL_Renderer* makeWindowRenderer(SDL_Window* window) {
    constexpr Uint32 kFlags = SDL_RENDERER_TARGETTEXTURE;
#ifdef __EMSCRIPTEN__
    // WebGL draws at the canvas's device pixels; SDL's software path would put a picture of
    // CSS pixels in its top-left corner.
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | kFlags)) {
        return r;
    }
    logLine(std::string("no WebGL renderer (") + SDL_GetError() + "), using software");
#endif
    if (const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER); forced && *forced) {
        if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, kFlags)) return r;
        logLine(std::string("renderer ") + forced + " failed (" + SDL_GetError() + ")");
    }
    if (!glIsSoftwareForSure()) {
        SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | kFlags);
        if (r) {
            SDL_RendererInfo info{};
            const bool gl = SDL_GetRendererInfo(r, &info) == 0 &&
                            std::string(info.name).rfind("opengl", 0) == 0;
            if (!gl || !softwareGlName(currentGlRenderer())) return r;
            SDL_DestroyRenderer(r);
        } else {
            logLine(std::string("no accelerated renderer (") + SDL_GetError() +
                    "), using software");
        }
    }
    // The window's pixels go straight to X: by default SDL would show them through a GL
    // texture, starting Mesa after all.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | kFlags);
}

// The content fitted inside the safe area (insets in window units times pixelsPerUnit); the
// bands around it still reach the window's edges.
Letterbox fitInsideSafeArea(int w, int h, const browser::SafeArea& safe, float pixelsPerUnit,
                            float cw, float ch) {
    const float left = safe.left * pixelsPerUnit, top = safe.top * pixelsPerUnit;
    const float right = safe.right * pixelsPerUnit, bottom = safe.bottom * pixelsPerUnit;
    const int iw = std::max(1, static_cast<int>(std::lround(w - left - right)));
    const int ih = std::max(1, static_cast<int>(std::lround(h - top - bottom)));
    Letterbox box = computeLetterbox(iw, ih, cw, ch);
    box.windowWidth = w;
    box.windowHeight = h;
    box.offsetX += left;
    box.offsetY += top;
    return box;
}

bool savePng(SDL_Surface* picture, const std::string& path) {
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    return IMG_SavePNG(picture, path.c_str()) == 0;
}

}  // namespace

SdlVideo::SdlVideo(VideoSettings settings)
    : settings_(std::move(settings)),
      resources_(std::make_unique<SdlResources>(settings_.resourcesDir, settings_.uiFonts)),
      layers_(std::make_unique<SdlLayerPool>()),
      fullscreen_(settings_.fullscreen && !settings_.headless) {}

SdlVideo::~SdlVideo() {
    layers_.reset();
    if (composed_) SDL_DestroyTexture(composed_);
    if (kept_) SDL_DestroyTexture(kept_);
    resources_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (offscreen_) SDL_FreeSurface(offscreen_);
    if (sdlReady_) {
        IMG_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

bool SdlVideo::startSdl() {
    if (sdlReady_) return true;
    if (sdlFailed_) return false;  // said once already
    if (settings_.headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // The painter ends a batch at each change of texture (see SdlPainter::use), so runs
    // of one atlas page become one draw.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_BATCHING, settings_.headless ? "0" : "1",
                            SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        sdlFailed_ = true;
        if (!settings_.headless && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
            logLine(tr("no display: set DISPLAY or WAYLAND_DISPLAY, or run with --headless"));
        } else {
            logLine(std::string("no video: ") + SDL_GetError());
        }
        return false;
    }
    if (!settings_.headless && !settings_.unseenWindow) {
        // SDL falls back to drivers that show nothing: a window nobody sees would run forever.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver.empty() || driver == "dummy" || driver == "offscreen") {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            sdlFailed_ = true;
            logLine(trFormat(
                "no display (video driver \"%s\"): set DISPLAY or WAYLAND_DISPLAY, or run with "
                "--headless",
                {driver}));
            return false;
        }
    }
    sdlReady_ = true;
    // The hints were for this start only; a later window in the same process is real.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return true;
}

bool SdlVideo::showWindow() {
    if (settings_.headless || window_) return window_ != nullptr || settings_.headless;
    if (!startSdl()) return false;
    const int cw = settings_.contentWidth, ch = settings_.contentHeight;
    SDL_Rect usable{0, 0, cw, ch};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, cw, ch};
    int h = static_cast<int>(usable.h * kWindowShareOfDisplay);
    int w = h * cw / ch;
    if (w > usable.w) {
        w = usable.w;
        h = w * ch / cw;
    }
    // A plain window: one made for GL would wait for Mesa to start before it shows.
    window_ = SDL_CreateWindow(settings_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, std::max(w, 160), std::max(h, 240),
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | kGlWindow |
                                   (fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window_) {
        logLine(std::string("no window: ") + SDL_GetError());
        return false;
    }
    SDL_PumpEvents();
    if (SDL_getenv("QUENDO_WINDOW_LOG")) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        logLine("window shown at " +
                std::to_string(std::chrono::duration<double, std::milli>(now).count()) +
                " ms (monotonic)");
    }
    return true;
}

bool SdlVideo::open() {
    if (!startSdl()) return false;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    const int cw = settings_.contentWidth, ch = settings_.contentHeight;

    if (settings_.headless) {
        offscreen_ = SDL_CreateRGBSurfaceWithFormat(0, cw, ch, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = offscreen_ ? SDL_CreateSoftwareRenderer(offscreen_) : nullptr;
    } else {
        if (!showWindow()) return false;
        setWindowIcon();
        renderer_ = makeWindowRenderer(window_);
    }
    if (!renderer_) {
        logLine(std::string("no renderer: ") + SDL_GetError());
        return false;
    }
    if (window_ && SDL_getenv("QUENDO_WINDOW_LOG")) logLine("renderer " + rendererName());
    SDL_RendererInfo info{};
    software_ = window_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    refreshLetterbox();
    return true;
}

// Set after the window is on screen, with SDL_image ready; a missing file costs only the icon.
void SdlVideo::setWindowIcon() {
    if (!window_ || settings_.iconPath.empty()) return;
    const auto path = std::filesystem::path(settings_.resourcesDir) / settings_.iconPath;
    SDL_Surface* icon = IMG_Load(path.c_str());
    if (!icon) {
        logLine("no window icon " + path.string() + ": " + IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

std::string SdlVideo::rendererName() const {
    SDL_RendererInfo info{};
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "none";
    return info.name;
}

void SdlVideo::refreshLetterbox() {
    int ow = settings_.contentWidth, oh = settings_.contentHeight;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    int ww = ow, wh = oh;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    // A phone's notch and home bar (only a page knows them: zero elsewhere).
    const browser::SafeArea safe = window_ ? browser::safeArea() : browser::SafeArea{};
    const float cw = settings_.contentWidth, ch = settings_.contentHeight;
    drawBox_ = fitInsideSafeArea(ow, oh, safe, ww > 0 ? static_cast<float>(ow) / ww : 1, cw, ch);
    // The screen starts on a whole pixel: an edge halfway through one leaves that row to
    // neither the band nor the clipped screen, a dark line across a phone's picture.
    drawBox_.offsetX = std::floor(drawBox_.offsetX);
    drawBox_.offsetY = std::floor(drawBox_.offsetY);
    // Texts are rasterised for the screen's pixels once they are larger than the logical ones
    // (a HiDPI screen, a phone, a large full screen), at the next quarter step up, so they are
    // never scaled up: steps spare re-rendering every text at each step of a resize. The
    // software renderer keeps 1:1 below 1.25, where composing at 1:1 is far cheaper.
    const bool nearOne = software_ && drawBox_.scale < 1.25f;
    const float density =
        nearOne ? 1.0f : std::max(1.0f, std::ceil(drawBox_.scale * 4 - 0.01f) / 4);
    resources_->setTextDensity(density);
    // SDL's renderer scales a blended copy through temporary pictures, several passes each:
    // composing at 1:1 makes every copy a plain blit and leaves one scaled copy a frame. Not
    // where texts are rasterised finer than 1:1, which the composed picture would blur.
    composing_ = software_ && density == 1.0f && drawBox_.scale != 1.0f;
    if (!composing_ && composed_) {
        SDL_DestroyTexture(composed_);
        composed_ = nullptr;
    }
    // The picture on screen is not known any more: the next frame is drawn whole.
    shownValid_ = false;
    inputBox_ = fitInsideSafeArea(ww, wh, safe, 1, cw, ch);
}

void SdlVideo::poll(Input& input, const VideoEvents& events) {
    // One pump a frame, each costing a round of the display's and the devices' checks: the
    // pads' events stay queued for SdlGamepads::poll, which follows.
    SDL_PumpEvents();
    SDL_Event e;
    const auto next = [&e] {
        constexpr Uint32 kPadsFirst = SDL_JOYAXISMOTION, kPadsLast = SDL_CONTROLLERSENSORUPDATE;
        return SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, kPadsFirst - 1) > 0 ||
               SDL_PeepEvents(&e, 1, SDL_GETEVENT, kPadsLast + 1, SDL_LASTEVENT) > 0;
    };
    while (next()) {
        switch (e.type) {
            case SDL_QUIT:
                if (events.quit) events.quit();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        refreshLetterbox();
                        exposed_ = true;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        exposed_ = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:  // also a browser tab in the background
                        if (events.suspend) events.suspend();
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        refreshLetterbox();
                        exposed_ = true;
                        if (events.resume) events.resume();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    const Point p = inputBox_.windowToLogical(
                        {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                    input.press(p.x, p.y);
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.state & SDL_BUTTON_LMASK) {
                    const Point p = inputBox_.windowToLogical(
                        {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                    input.move(p.x, p.y);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    const Point p = inputBox_.windowToLogical(
                        {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                    input.release(p.x, p.y);
                }
                break;
            case SDL_MOUSEWHEEL: {
                // A wheel notch reaches the screens as a key press, so a page can scroll.
                int y = e.wheel.y;
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
                if (y != 0) {
                    const char* name = y > 0 ? "wheelup" : "wheeldown";
                    input.keyDown(name);
                    input.keyUp(name);
                }
                break;
            }
            case SDL_KEYDOWN:
                if (!e.key.repeat) input.keyDown(keyName(e.key.keysym.sym));
                break;
            case SDL_KEYUP:
                input.keyUp(keyName(e.key.keysym.sym));
                break;
            case SDL_TEXTINPUT:
                input.text(e.text.text);
                break;
            default:
                break;
        }
    }
}

void SdlVideo::waitEvent(int timeoutMs) {
    SDL_WaitEventTimeout(nullptr, timeoutMs);
}

bool SdlVideo::presentable() const {
    if (!renderer_) return false;
    if (!window_) return true;
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

bool SdlVideo::takeExposed() {
    const bool was = exposed_;
    exposed_ = false;
    return was;
}

SDL_Texture* SdlVideo::composeTarget() {
    if (!composing_) return nullptr;
    if (composed_) return composed_;
    // In the window's own format where the renderer draws in it (SDL's software one draws
    // into ARGB8888 whatever is asked for: see readFormat).
    Uint32 format = SDL_GetWindowPixelFormat(window_);
    if (SDL_BITSPERPIXEL(format) != 32 || SDL_ISPIXELFORMAT_INDEXED(format)) {
        format = SDL_PIXELFORMAT_ARGB8888;
    }
    composed_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET,
                                  settings_.contentWidth, settings_.contentHeight);
    if (!composed_) {
        logLine(std::string("no 1:1 picture (") + SDL_GetError() + "): drawn straight");
        composing_ = software_ = false;
        return nullptr;
    }
    SDL_SetTextureBlendMode(composed_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(composed_, SDL_ScaleModeLinear);
    Uint32 own = 0;
    ownBlending_ = SDL_QueryTexture(composed_, &own, nullptr, nullptr, nullptr) == 0 &&
                   own == SDL_PIXELFORMAT_ARGB8888 && argb::sameAsRenderer(renderer_) &&
                   !SDL_getenv("QUENDO_SDL_BLENDING");
    if (SDL_getenv("QUENDO_WINDOW_LOG")) {
        logLine(ownBlending_ ? "changed boxes put together in memory"
                             : "changed boxes drawn by SDL alone");
    }
    shownValid_ = false;
    return composed_;
}

SDL_Texture* SdlVideo::keptTarget() {
    if (!window_ || software_) return nullptr;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    if (kept_ && keptWidth_ == ow && keptHeight_ == oh) return kept_;
    if (kept_) SDL_DestroyTexture(kept_);
    kept_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, ow, oh);
    keptWidth_ = ow, keptHeight_ = oh;
    shownValid_ = false;
    if (!kept_) {
        logLine(std::string("no kept picture (") + SDL_GetError() + "): every frame drawn whole");
        return nullptr;
    }
    SDL_SetTextureBlendMode(kept_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(kept_, SDL_ScaleModeNearest);
    return kept_;
}

bool SdlVideo::draw(Group& root, double nowMs, bool whole) {
    if (!renderer_) return false;
    const int cw = settings_.contentWidth, ch = settings_.contentHeight;
    SDL_Texture* composed = composeTarget();
    SDL_Texture* kept = composed ? nullptr : keptTarget();
    // A GPU window without a kept picture starts from nothing each frame.
    if (window_ && !software_ && !kept) whole = true;
    SDL_SetRenderTarget(renderer_, composed ? composed : kept);
    const Letterbox box = composed ? computeLetterbox(cw, ch, cw, ch) : drawBox_;
    const int next = 1 - shown_;
    DrawList& list = lists_[next];
    list.clear();
    bool again = false;
    {
        SdlPainter painter(renderer_, *resources_, box, nowMs, layers_.get());
        painter.setBlendGeometryThroughScratch(window_ != nullptr);
        painter.record(&list);
        painter.drawTree(root);
        painter.record(nullptr);
        dirty_.reset(box.windowWidth, box.windowHeight);
        if (!list.complete) {
            // Off-screen layers cannot be replayed: drawn as they come, and the next frame
            // draws whole again.
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
            painter.drawTree(root);
            dirty_.markFull();
            shownValid_ = false;
        } else {
            if (whole || !shownValid_) {
                dirty_.markFull();
            } else {
                diffDrawLists(lists_[shown_], list, dirty_);
                coverWholeOnly(list, dirty_);
            }
            // Read back as it is, into the window's own format, or not at all.
            SDL_Surface* surface = composed && ownBlending_ && !dirty_.full()
                                       ? SDL_GetWindowSurface(window_)
                                       : nullptr;
            const bool own = surface && readFormat(surface->format) == SDL_PIXELFORMAT_ARGB8888;
            ownAt_.clear();
            std::size_t used = 0;
            for (const PixelRect& r : dirty_.rects()) {
                if (own) {
                    const auto need = static_cast<std::size_t>(r.x1 - r.x0) * (r.y1 - r.y0);
                    if (ownPixels_.size() < used + need) ownPixels_.resize(used + need);
                    if (painter.composeOwn(list, r, ownPixels_.data() + used, r.x1 - r.x0)) {
                        ownAt_.push_back(static_cast<std::ptrdiff_t>(used));
                        used += need;
                        continue;
                    }
                }
                ownAt_.push_back(-1);
                painter.replay(list, r);
            }
            shown_ = next;
            shownValid_ = true;
        }
        drawCalls_ = painter.drawCalls();
        again = painter.wantsNextFrame();
    }
    layers_->endFrame();
    lastDirtyPixels_ = dirty_.area();
    if (dirty_.empty()) return again;  // the screen already shows this frame
    if (composed) {
        presentComposed(dirty_, root, nowMs);
    } else if (kept) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, kept, nullptr, nullptr);
        ++drawCalls_;
        SDL_RenderPresent(renderer_);
    } else if (window_ && !dirty_.full()) {
        SDL_RenderFlush(renderer_);
        std::vector<SDL_Rect> rects;
        for (const PixelRect& r : dirty_.rects())
            rects.push_back({r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    } else {
        SDL_RenderPresent(renderer_);
    }
    if (!firstPresented_) {
        firstPresented_ = true;
        if (SDL_getenv("QUENDO_WINDOW_LOG")) {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            logLine("first frame at " +
                    std::to_string(std::chrono::duration<double, std::milli>(now).count()) +
                    " ms (monotonic)");
        }
    }
    return again;
}

namespace {

// For each window pixel of a row (or column) of `out` pixels showing `in` pixels: the two
// source pixels around its centre and the weight (of 256) of the second.
void makeTaps(int in, int out, std::vector<int>& first, std::vector<int>& second,
              std::vector<int>& weight) {
    first.resize(out), second.resize(out), weight.resize(out);
    for (int i = 0; i < out; ++i) {
        const double u = (i + 0.5) * in / out - 0.5;
        int a = static_cast<int>(std::floor(u));
        int w = static_cast<int>(std::lround((u - a) * 256));
        if (a < 0) a = 0, w = 0;
        if (a >= in - 1) a = in - 1, w = 0;
        if (w >= 256) ++a, w = 0;
        first[i] = a;
        second[i] = std::min(a + 1, in - 1);
        weight[i] = w;
    }
}

// Both 8-bit lanes pairs of two pixels at once: (a * (256 - w) + b * w) / 256 per channel.
inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    const std::uint32_t v = 256 - w;
    const std::uint32_t rb = (((a & 0xff00ffu) * v + (b & 0xff00ffu) * w) >> 8) & 0xff00ffu;
    const std::uint32_t ag =
        (((a >> 8) & 0xff00ffu) * v + ((b >> 8) & 0xff00ffu) * w) & 0xff00ff00u;
    return rb | ag;
}

// out[i] = mix(a[i], b[i], w) along a row: the weight is the row's, so four pixels go at once.
void mixRows(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t* out, int n,
             std::uint32_t w) {
    int i = 0;
#ifdef __SSE2__
    const __m128i wb = _mm_set1_epi16(static_cast<short>(w));
    const __m128i wa = _mm_set1_epi16(static_cast<short>(256 - w));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i lo =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pa, zero), wa),
                                         _mm_mullo_epi16(_mm_unpacklo_epi8(pb, zero), wb)),
                           8);
        const __m128i hi =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pa, zero), wa),
                                         _mm_mullo_epi16(_mm_unpackhi_epi8(pb, zero), wb)),
                           8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) out[i] = mix(a[i], b[i], w);
}

// The first pixel of [from, to) where two rows differ, or `to`: four at a time.
int firstDifference(const std::uint32_t* a, const std::uint32_t* b, int from, int to) {
    int x = from;
#ifdef __SSE2__
    for (; x + 4 <= to; x += 4) {
        const __m128i same =
            _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x)),
                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x)));
        const unsigned differ = ~static_cast<unsigned>(_mm_movemask_epi8(same)) & 0xffffu;
        if (differ) return x + __builtin_ctz(differ) / 4;
    }
#endif
    while (x < to && a[x] == b[x]) ++x;
    return x;
}

// One past the last pixel of [from, to) where two rows differ, or `from`.
int differenceEnd(const std::uint32_t* a, const std::uint32_t* b, int from, int to) {
    int end = to;
#ifdef __SSE2__
    for (; end - 4 >= from; end -= 4) {
        const __m128i same =
            _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + end - 4)),
                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + end - 4)));
        const unsigned differ = ~static_cast<unsigned>(_mm_movemask_epi8(same)) & 0xffffu;
        if (differ) return end - 4 + (31 - __builtin_clz(differ)) / 4 + 1;
    }
#endif
    while (end > from && a[end - 1] == b[end - 1]) --end;
    return end;
}

}  // namespace

void SdlVideo::scaleComposed(SDL_Surface* window, const PixelRect& src, PixelRect& dst) {
    const int cw = settings_.contentWidth, ch = settings_.contentHeight;
    const Letterbox& box = drawBox_;
    const int x0 = static_cast<int>(std::lround(box.offsetX));
    const int y0 = static_cast<int>(std::lround(box.offsetY));
    const int x1 = static_cast<int>(std::lround(box.offsetX + cw * box.scale));
    const int y1 = static_cast<int>(std::lround(box.offsetY + ch * box.scale));
    const int dw = x1 - x0, dh = y1 - y0;
    if (dw <= 0 || dh <= 0) return;
    if (static_cast<int>(tapsX_.first.size()) != dw) {
        makeTaps(cw, dw, tapsX_.first, tapsX_.second, tapsX_.weight);
        tapsX_.pairs.resize(static_cast<std::size_t>(dw) * 8);
        for (int i = 0; i < dw; ++i) {
            for (int c = 0; c < 4; ++c) {
                tapsX_.pairs[i * 8 + c * 2] = static_cast<std::int16_t>(256 - tapsX_.weight[i]);
                tapsX_.pairs[i * 8 + c * 2 + 1] = static_cast<std::int16_t>(tapsX_.weight[i]);
            }
        }
    }
    if (static_cast<int>(tapsY_.first.size()) != dh) {
        makeTaps(ch, dh, tapsY_.first, tapsY_.second, tapsY_.weight);
    }
    // The window pixels whose taps reach into src: the taps only grow along a row, so they
    // are a run from the first whose second tap reaches src to the last whose first is in it.
    const auto reach = [](const Taps& taps, int from, int to) {
        const auto begin =
            std::lower_bound(taps.second.begin(), taps.second.end(), from) - taps.second.begin();
        const auto end =
            std::upper_bound(taps.first.begin(), taps.first.end(), to - 1) - taps.first.begin();
        return std::make_pair(static_cast<int>(begin), static_cast<int>(end));
    };
    const auto [left, right] = reach(tapsX_, src.x0, src.x1);
    const auto [top, bottom] = reach(tapsY_, src.y0, src.y1);
    dst = PixelRect{x0 + left, y0 + top, x0 + right, y0 + bottom}.intersect(
        {0, 0, window->w, window->h});
    if (dst.empty()) return;
    const std::uint32_t* in = composedCopy_.data();
    // Each row: the two source rows blended once per source column, then along the row.
    // Whole runs of four window pixels where the scaled picture goes on that far: the few
    // past dst get the values they hold already (their sources are the kept picture's), and
    // no row ends in a pixel-by-pixel tail.
    const int runEnd = dst.x0 + (dst.x1 - dst.x0 + 3) / 4 * 4;
    const int xEnd = runEnd <= std::min(x1, window->w) ? runEnd : dst.x1;
    const int c0 = tapsX_.first[dst.x0 - x0];
    const int c1 = std::min(cw, c0 + (tapsX_.second[xEnd - 1 - x0] + 1 - c0 + 3) / 4 * 4);
    std::vector<std::uint32_t>& column = blendRow_;
    // One more than the row: a pixel's pair of taps is read at once, the second weighing
    // nothing at the right edge.
    column.resize(static_cast<std::size_t>(cw) + 1);
    for (int y = dst.y0; y < dst.y1; ++y) {
        const int ty = y - y0;
        const std::uint32_t* r0 = in + static_cast<std::size_t>(tapsY_.first[ty]) * cw;
        const std::uint32_t* r1 = in + static_cast<std::size_t>(tapsY_.second[ty]) * cw;
        const auto wy = static_cast<std::uint32_t>(tapsY_.weight[ty]);
        if (wy == 0) {
            std::copy(r0 + c0, r0 + c1, column.begin() + c0);
        } else {
            mixRows(r0 + c0, r1 + c0, column.data() + c0, c1 - c0, wy);
        }
        auto* out = reinterpret_cast<std::uint32_t*>(
            static_cast<Uint8*>(window->pixels) + static_cast<std::ptrdiff_t>(y) * window->pitch);
        const int* first = tapsX_.first.data() - x0;
        const int* second = tapsX_.second.data() - x0;
        const int* weight = tapsX_.weight.data() - x0;
        int x = dst.x0;
#ifdef __SSE2__
        // Four window pixels at once: each pixel's two taps side by side are one load, its
        // channels interleaved with the next pixel's and weighed in one multiply-add.
        const __m128i zero = _mm_setzero_si128();
        const auto* pairs =
            reinterpret_cast<const __m128i*>(tapsX_.pairs.data()) - static_cast<std::ptrdiff_t>(x0);
        const auto one = [&](int at) {
            const __m128i both = _mm_unpacklo_epi8(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(column.data() + first[at])), zero);
            const __m128i woven = _mm_unpacklo_epi16(both, _mm_srli_si128(both, 8));
            return _mm_srli_epi32(_mm_madd_epi16(woven, _mm_loadu_si128(pairs + at)), 8);
        };
        for (; x + 4 <= xEnd; x += 4) {
            const __m128i lo = _mm_packs_epi32(one(x), one(x + 1));
            const __m128i hi = _mm_packs_epi32(one(x + 2), one(x + 3));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; x < dst.x1; ++x) {
            out[x] =
                mix(column[first[x]], column[second[x]], static_cast<std::uint32_t>(weight[x]));
        }
    }
}

Uint32 SdlVideo::readFormat(const SDL_PixelFormat* window) const {
    Uint32 own = 0;
    SDL_QueryTexture(composed_, &own, nullptr, nullptr, nullptr);
    int bits = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    const bool sameColours = SDL_PixelFormatEnumToMasks(own, &bits, &r, &g, &b, &a) && bits == 32 &&
                             window->BitsPerPixel <= 32 && window->Rmask == r &&
                             window->Gmask == g && window->Bmask == b &&
                             (window->Amask == 0 || window->Amask == a);
    return sameColours ? own : window->format;
}

void SdlVideo::presentComposed(const DirtyRects& dirty, Group& root, double nowMs) {
    const int cw = settings_.contentWidth, ch = settings_.contentHeight;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || surface->format->BytesPerPixel != 4) {
        // No surface of ours to write: the renderer scales the whole picture.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, composed_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        return;
    }
    // The composed picture's changed parts, read back as they are where the window keeps
    // its colours in the same places (its padding byte takes the alpha): else each box would
    // go through a conversion. A box drawn again often holds many pixels as they were (a
    // flat part of a moved picture): past the first frame, only the bands of rows that
    // differ, cut to the columns that do, are scaled and shown.
    const Uint32 format = readFormat(surface->format);
    composedCopy_.resize(static_cast<std::size_t>(cw) * ch);
    changed_.clear();
    for (std::size_t k = 0; k < dirty.rects().size(); ++k) {
        const PixelRect& r = dirty.rects()[k];
        const SDL_Rect area{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
        std::uint32_t* kept = composedCopy_.data() + static_cast<std::size_t>(r.y0) * cw + r.x0;
        if (dirty.full()) {
            SDL_RenderReadPixels(renderer_, &area, format, kept, cw * 4);
            changed_.push_back(r);
            continue;
        }
        const std::uint32_t* drawn = nullptr;
        if (k < ownAt_.size() && ownAt_[k] >= 0) {
            drawn = ownPixels_.data() + ownAt_[k];
        } else {
            // Grown only: a resize up fills what it adds.
            const auto need = static_cast<std::size_t>(area.w) * area.h;
            if (readBack_.size() < need) readBack_.resize(need);
            SDL_RenderReadPixels(renderer_, &area, format, readBack_.data(), area.w * 4);
            drawn = readBack_.data();
        }
        constexpr int kBand = 16;
        for (int band = 0; band < area.h; band += kBand) {
            int left = area.w, right = 0;
            for (int y = band; y < std::min(area.h, band + kBand); ++y) {
                const std::uint32_t* now = drawn + static_cast<std::size_t>(y) * area.w;
                std::uint32_t* was = kept + static_cast<std::size_t>(y) * cw;
                // Only what widens the band's span is looked for.
                const int x = firstDifference(now, was, 0, left);
                if (x < area.w) {
                    left = std::min(left, x);
                    right = std::max(right, differenceEnd(now, was, std::max(right, x), area.w));
                }
                std::copy(now, now + area.w, was);
            }
            if (left >= right) continue;
            const PixelRect part{r.x0 + left, r.y0 + band, r.x0 + right,
                                 r.y0 + std::min(area.h, band + kBand)};
            // A band that reaches as far as the one above it goes on with it.
            PixelRect* last = changed_.empty() ? nullptr : &changed_.back();
            if (last && last->y1 == part.y0 && last->x0 == part.x0 && last->x1 == part.x1) {
                last->y1 = part.y1;
            } else {
                changed_.push_back(part);
            }
        }
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    const Letterbox& box = drawBox_;
    const int x0 = static_cast<int>(std::lround(box.offsetX));
    const int y0 = static_cast<int>(std::lround(box.offsetY));
    const int x1 = static_cast<int>(std::lround(box.offsetX + cw * box.scale));
    const int y1 = static_cast<int>(std::lround(box.offsetY + ch * box.scale));
    const bool bands = x0 > 0 || y0 > 0 || x1 < box.windowWidth || y1 < box.windowHeight;
    if (dirty.full() && bands) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        // Only what lies outside the logical screen shows there; each band is a clip of
        // the whole tree at the window's scale.
        const Bounds all = box.visibleBounds();
        const Bounds around[4] = {{all.xMin, all.yMin, all.xMax, 0},
                                  {all.xMin, static_cast<float>(ch), all.xMax, all.yMax},
                                  {all.xMin, 0, 0, static_cast<float>(ch)},
                                  {static_cast<float>(cw), 0, all.xMax, static_cast<float>(ch)}};
        SdlPainter painter(renderer_, *resources_, box, nowMs, layers_.get());
        painter.setBlendGeometryThroughScratch(true);
        for (const Bounds& b : around) {
            if (b.xMax - b.xMin <= 0 || b.yMax - b.yMin <= 0) continue;
            painter.pushClip(b);
            painter.drawTree(root);
            painter.popClip();
        }
        drawCalls_ += painter.drawCalls();
    }
    SDL_RenderFlush(renderer_);
    const bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
    std::vector<SDL_Rect> shown;
    for (const PixelRect& r : changed_) {
        PixelRect dst;
        scaleComposed(surface, r, dst);
        if (!dst.empty()) shown.push_back({dst.x0, dst.y0, dst.x1 - dst.x0, dst.y1 - dst.y0});
    }
    if (locked) SDL_UnlockSurface(surface);
    ++drawCalls_;
    if (dirty.full()) {
        SDL_UpdateWindowSurface(window_);
    } else if (!shown.empty()) {
        SDL_UpdateWindowSurfaceRects(window_, shown.data(), static_cast<int>(shown.size()));
    }
}

bool SdlVideo::capture(Group& root, double nowMs, const std::string& path) {
    if (!renderer_) return false;
    const int cw = settings_.contentWidth, ch = settings_.contentHeight;
    if (offscreen_) {
        SDL_RenderFlush(renderer_);
        if (savePng(offscreen_, path)) return true;
        logLine("capture: cannot write " + path + " (" + SDL_GetError() + ")");
        return false;
    }
    if (composed_ && shownValid_) {
        // The picture the window shows, before its scaling: where boxes were put together
        // in memory, the copy kept of it holds them (the composed texture does not).
        SDL_Surface* window = ownBlending_ ? SDL_GetWindowSurface(window_) : nullptr;
        const bool kept = window && readFormat(window->format) == SDL_PIXELFORMAT_ARGB8888 &&
                          composedCopy_.size() == static_cast<std::size_t>(cw) * ch;
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, cw, ch, 32, SDL_PIXELFORMAT_ARGB8888);
        bool ok = shot != nullptr;
        if (ok && kept) {
            for (int y = 0; y < ch; ++y) {
                std::copy_n(
                    composedCopy_.data() + static_cast<std::size_t>(y) * cw, cw,
                    reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * shot->pitch));
            }
        } else if (ok) {
            SDL_Texture* before = SDL_GetRenderTarget(renderer_);
            SDL_SetRenderTarget(renderer_, composed_);
            ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                      shot->pitch) == 0;
            SDL_SetRenderTarget(renderer_, before);
        }
        if (ok) {
            // Composed without alpha: the shot is opaque.
            SDL_SetSurfaceBlendMode(shot, SDL_BLENDMODE_NONE);
            Uint32* px = static_cast<Uint32*>(shot->pixels);
            for (int i = 0; i < cw * ch; ++i) px[i] |= 0xff000000u;
            ok = savePng(shot, path);
        }
        if (!ok) logLine("capture: cannot write " + path + " (" + SDL_GetError() + ")");
        if (shot) SDL_FreeSurface(shot);
        return ok;
    }
    SDL_Texture* target =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, cw, ch);
    if (!target) {
        logLine(std::string("capture: no target (") + SDL_GetError() + ")");
        return false;
    }
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    {
        SdlPainter painter(renderer_, *resources_, computeLetterbox(cw, ch, cw, ch), nowMs,
                           layers_.get());
        painter.drawTree(root);
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, cw, ch, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = shot && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                           shot->pixels, shot->pitch) == 0;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_DestroyTexture(target);
    if (ok) ok = savePng(shot, path);
    if (!ok) logLine("capture: cannot write " + path + " (" + SDL_GetError() + ")");
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

std::unique_ptr<Texture> SdlVideo::snapshot(Group& root, double nowMs, float w, float h) {
    if (!renderer_ || w <= 0 || h <= 0) return nullptr;
    const int pw = std::max(1, static_cast<int>(std::lround(w * drawScale())));
    const int ph = std::max(1, static_cast<int>(std::lround(h * drawScale())));
    SDL_Texture* picture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, pw, ph);
    if (!picture) return nullptr;
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, picture) != 0) {
        SDL_DestroyTexture(picture);
        return nullptr;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    {
        Letterbox box = computeLetterbox(pw, ph, w, h);
        box.offsetX = box.offsetY = 0;
        SdlPainter painter(renderer_, *resources_, box, nowMs, layers_.get());
        painter.setBlendGeometryThroughScratch(window_ != nullptr);
        painter.drawTree(root);
    }
    SDL_SetRenderTarget(renderer_, before);
    return std::make_unique<SdlTexture>(renderer_, picture, pw, ph);
}

bool SdlVideo::toggleFullscreen() {
    if (!window_) return fullscreen_;
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    refreshLetterbox();
    return fullscreen_;
}

SdlVideo::Size SdlVideo::windowSize() const {
    Size size;
    if (window_) SDL_GetWindowSize(window_, &size.width, &size.height);
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &size.pixelWidth, &size.pixelHeight);
    return size;
}

bool SdlVideo::showErrorBox(const std::string& title, const std::string& message) {
    if (settings_.headless || !sdlReady_) return false;
    // SDL's own box needs no font or renderer of ours, which may be what is missing; not
    // every SDL build has one.
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(),
                                    window_) == 0;
}

}  // namespace engine
