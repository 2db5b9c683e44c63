/*
 * Turns textures into pictures on screen: whole images, sheet frames, timed sequences and textures
 * handed over by the caller all end in drawPicture(), which applies filter, tint, opacity and coin
 * flip. A sheet is shared by its users and hands out frames by 1-based number; a number out of
 * range gives an empty frame, which has size 0 and draws nothing. In a Sprite, a frame forced by
 * name wins over the position in the current sequence. That position follows the painter's clock
 * during drawSelf(), so time starts to run at the first draw after play().
 */
#include "engine/display/image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/log.h"

namespace engine {

namespace {

const SheetFrame kNoFrame{};

}  // namespace

std::shared_ptr<const ImageSheet> ImageSheet::uniform(Resources& resources, const std::string& path,
                                                      int frameWidth, int frameHeight, int count) {
    auto sheet = std::shared_ptr<ImageSheet>(new ImageSheet());
    sheet->path_ = path;
    sheet->texture_ = resources.texture(path);
    // Leaves the sheet without frames and keeps zero out of the divisions below.
    if (frameWidth <= 0 || frameHeight <= 0) return sheet;
    // Only whole frames count: a 100x50 texture with 30x25 frames has 3 columns and 2 rows, and i
    // = 4 starts at (30, 25). Without a texture the grid is 1 by 1.
    const int columns = sheet->texture_ ? std::max(1, sheet->texture_->width() / frameWidth) : 1;
    const int rows = sheet->texture_ ? std::max(1, sheet->texture_->height() / frameHeight) : 1;
    const int total = count > 0 ? count : columns * rows;
    for (int i = 0; i < total; ++i) {
        sheet->frames_.push_back(
            {"", (i % columns) * frameWidth, (i / columns) * frameHeight, frameWidth, frameHeight});
    }
    return sheet;
}

std::shared_ptr<const ImageSheet> ImageSheet::named(Resources& resources, const std::string& path,
                                                    std::vector<SheetFrame> frames) {
    auto sheet = std::shared_ptr<ImageSheet>(new ImageSheet());
    sheet->path_ = path;
    sheet->texture_ = resources.texture(path);
    sheet->frames_ = std::move(frames);
    return sheet;
}

const SheetFrame& ImageSheet::frame(int number) const {
    if (number < 1 || number > frameCount()) return kNoFrame;
    return frames_[number - 1];
}

int ImageSheet::frameNumber(std::string_view name) const {
    for (int i = 0; i < frameCount(); ++i) {
        if (frames_[i].name == name) return i + 1;
    }
    return 0;
}

void drawPicture(Painter& painter, const DisplayObject& object, const DrawState& state,
                 const Texture* texture, const TextureRegion& region, Size box) {
    if (!texture || region.width <= 0 || region.height <= 0) return;
    const Texture* shown = texture;
    if (!object.filter().isIdentity()) {
        // A null result falls back to the unfiltered texture.
        if (const Texture* f = painter.resources().filtered(*texture, object.filter())) shown = f;
    }
    Color color = state.tint;
    color.a *= state.alpha;
    const CoinFlip& flip = object.coinFlip();
    if (flip.angle == 0) {
        painter.drawTexture(*shown, region, state.world, box.width, box.height, color, state.blend);
        return;
    }
    // Turning coin: darker towards edge-on, and the edge nearer the eye a little taller.
    const double radians = flip.angle * std::numbers::pi / 180.0;
    const float facing = static_cast<float>(std::fabs(std::cos(radians)));
    // Colour modulation can only darken, so the lit side stays at full colour.
    const float shade = std::clamp(1.0f - flip.darkness * (1.0f - facing), 0.0f, 1.0f);
    // With darkness 0.75 at 60 degrees, facing is 0.5 and shade 0.625. Alpha is left alone, so the
    // picture darkens without fading.
    color.r *= shade;
    color.g *= shade;
    color.b *= shade;
    // At 90 degrees with perspective 0.25, lean is 0.125: a box 100 high gets a left edge of 112.5
    // and a right edge of 87.5. Between 180 and 360 degrees the sine is negative and the right
    // edge is the taller one.
    const float lean = flip.perspective * static_cast<float>(std::sin(radians)) * 0.5f;
    const float hw = box.height / 2;
    const float leftGrow = hw * (1 + lean), rightGrow = hw * (1 - lean);
    // region is in pixels of the original texture, so that size divides it even when a filtered
    // one is shown.
    const float u0 = region.x / texture->width(), v0 = region.y / texture->height();
    const float u1 = (region.x + region.width) / texture->width();
    const float v1 = (region.y + region.height) / texture->height();
    const Vertex tl{state.world.apply({0, hw - leftGrow}), color, {u0, v0}};
    const Vertex tr{state.world.apply({box.width, hw - rightGrow}), color, {u1, v0}};
    const Vertex bl{state.world.apply({0, hw + leftGrow}), color, {u0, v1}};
    const Vertex br{state.world.apply({box.width, hw + rightGrow}), color, {u1, v1}};
    const Vertex quad[6] = {tl, tr, br, tl, br, bl};
    painter.drawTriangles(quad, 6, shown, state.blend);
}

Image::Image(Resources& resources, std::string path) : path_(std::move(path)) {
    texture_ = resources.texture(path_);
    if (texture_) {
        size_ = {static_cast<float>(texture_->width()), static_cast<float>(texture_->height())};
        region_ = {0, 0, size_.width, size_.height};
    }
}

Image::Image(Resources& resources, std::string path, float width, float height)
    : Image(resources, std::move(path)) {
    // Only the box changes; region_ still covers the whole texture, so the picture is stretched to
    // fit.
    size_ = {width, height};
}

Image::Image(std::shared_ptr<const ImageSheet> sheet, int frame) : sheet_(std::move(sheet)) {
    path_ = sheet_->path();
    texture_ = sheet_->texture();
    const SheetFrame& f = sheet_->frame(frame);
    region_ = {static_cast<float>(f.x), static_cast<float>(f.y), static_cast<float>(f.width),
               static_cast<float>(f.height)};
    size_ = {region_.width, region_.height};
}

void Image::drawSelf(Painter& painter, const DrawState& state) {
    drawPicture(painter, *this, state, texture_, region_, size_);
}

Sprite::Sprite(std::shared_ptr<const ImageSheet> sheet, std::vector<SpriteSequence> sequences)
    : sheet_(std::move(sheet)), sequences_(std::move(sequences)) {
    // Guarantees at least one sequence, which sequence() relies on when it dereferences current().
    // Zero time and loop count make it run at 60 frames a second without end.
    if (sequences_.empty()) {
        SpriteSequence all{"default", {}, 0, 0};
        for (int i = 1; i <= sheet_->frameCount(); ++i) all.frames.push_back(i);
        sequences_.push_back(std::move(all));
    }
}

const SpriteSequence* Sprite::current() const {
    if (sequences_.empty()) return nullptr;
    return &sequences_[sequenceIndex_];
}

void Sprite::setSequence(std::string_view name) {
    for (std::size_t i = 0; i < sequences_.size(); ++i) {
        if (sequences_[i].name == name) {
            sequenceIndex_ = static_cast<int>(i);
            // A new sequence starts stopped at its first entry; play() has to follow.
            index_ = 1;
            forcedSheetFrame_ = 0;
            playing_ = false;
            markChanged();
            return;
        }
    }
    logLine("sprite: no sequence named \"" + std::string(name) + "\"");
}

const std::string& Sprite::sequence() const {
    return current()->name;
}

void Sprite::play() {
    if (playing_) return;
    playing_ = true;
    // The next advance() takes its time as the start. index_ is kept, so playing goes on from the
    // position last reached.
    restart_ = true;
    forcedSheetFrame_ = 0;
    markChanged();
}

void Sprite::pause() {
    if (playing_) markChanged();
    playing_ = false;
}

void Sprite::setFrame(int index) {
    const SpriteSequence* seq = current();
    const int count = seq ? static_cast<int>(seq->frames.size()) : 0;
    // The inner max keeps the limits in order, as clamp needs, when the sequence is empty.
    index_ = std::clamp(index, 1, std::max(1, count));
    forcedSheetFrame_ = 0;
    restart_ = true;
    markChanged();
}

void Sprite::setFrame(std::string_view frameName) {
    const int number = sheet_->frameNumber(frameName);
    if (number == 0) {
        logLine("sprite: no frame named \"" + std::string(frameName) + "\"");
        return;
    }
    if (forcedSheetFrame_ != number || playing_) markChanged();
    // Holds until play(), setSequence() or setFrame(int) clears it.
    forcedSheetFrame_ = number;
    playing_ = false;
}

int Sprite::sheetFrame() const {
    if (forcedSheetFrame_) return forcedSheetFrame_;
    const SpriteSequence* seq = current();
    if (!seq || seq->frames.empty()) return 1;
    // index_ counts within the sequence, not the sheet: with frames {5, 6, 7} and index_ 2 this
    // gives 6.
    return seq->frames[index_ - 1];
}

void Sprite::advance(double nowMs) {
    if (!playing_) {
        restart_ = true;
        return;
    }
    const SpriteSequence* seq = current();
    if (!seq || seq->frames.size() < 2) return;
    // The first draw only notes the time, so a wait between play() and this draw skips no frames.
    if (restart_) {
        restart_ = false;
        startMs_ = nowMs;
        startIndex_ = index_;
        return;
    }
    const int count = static_cast<int>(seq->frames.size());
    const double frameMs = seq->timeMs > 0 ? seq->timeMs / count : 1000.0 / 60.0;
    // Counted from the start each time, so slow draws skip frames and rounding does not add up.
    // With 4 frames in 400 ms from index 1, 250 ms gives position 2, index 3; with loopCount 2,
    // position 8 at 800 ms ends it on index 4.
    const auto steps = static_cast<long long>((nowMs - startMs_) / frameMs);
    const long long position = startIndex_ - 1 + steps;
    if (seq->loopCount > 0 && position >= static_cast<long long>(count) * seq->loopCount) {
        index_ = count;
        playing_ = false;
        return;
    }
    index_ = static_cast<int>(position % count) + 1;
}

Size Sprite::size() const {
    const SheetFrame& f = sheet_->frame(sheetFrame());
    return {static_cast<float>(f.width), static_cast<float>(f.height)};
}

void Sprite::drawSelf(Painter& painter, const DrawState& state) {
    // Must run before playing_ is read and the frame is looked up, as it may move or end the
    // sequence in this very draw.
    advance(painter.nowMs());
    // Its frames follow the clock, not a setter: the next frame must be drawn too.
    if (playing_) painter.keepDrawing();
    const SheetFrame& f = sheet_->frame(sheetFrame());
    const TextureRegion region{static_cast<float>(f.x), static_cast<float>(f.y),
                               static_cast<float>(f.width), static_cast<float>(f.height)};
    drawPicture(painter, *this, state, sheet_->texture(), region, size());
}

// Takes over the texture; width and height set the drawn box and may differ from its pixel size.
Snapshot::Snapshot(std::unique_ptr<Texture> texture, float width, float height)
    : texture_(std::move(texture)), size_{width, height} {
    setAnchor(0, 0);
}

void Snapshot::drawSelf(Painter& painter, const DrawState& state) {
    if (!texture_) return;
    const TextureRegion all{0, 0, static_cast<float>(texture_->width()),
                            static_cast<float>(texture_->height())};
    drawPicture(painter, *this, state, texture_.get(), all, size_);
}

}  // namespace engine
