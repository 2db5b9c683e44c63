#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/display_object.h"
#include "engine/display/painter.h"
#include "engine/display/resources.h"

namespace engine {

struct SheetFrame {
    std::string name;  // may be empty
    int x = 0, y = 0, width = 0, height = 0;
};

// One picture cut into frames, numbered from 1 (and optionally named).
class ImageSheet {
public:
    // Frames of w x h read left to right, top to bottom; count 0 takes all that fit.
    static std::shared_ptr<const ImageSheet> uniform(Resources& resources, const std::string& path,
                                                     int frameWidth, int frameHeight,
                                                     int count = 0);
    static std::shared_ptr<const ImageSheet> named(Resources& resources, const std::string& path,
                                                   std::vector<SheetFrame> frames);

    const Texture* texture() const { return texture_; }
    const std::string& path() const { return path_; }
    int frameCount() const { return static_cast<int>(frames_.size()); }
    // number from 1; out of range gives an empty frame.
    const SheetFrame& frame(int number) const;
    // 0 when no frame has that name.
    int frameNumber(std::string_view name) const;

private:
    ImageSheet() = default;
    const Texture* texture_ = nullptr;
    std::string path_;
    std::vector<SheetFrame> frames_;
};

// Draws a texture region into its box; shared by Image and Sprite.
void drawPicture(Painter& painter, const DisplayObject& object, const DrawState& state,
                 const Texture* texture, const TextureRegion& region, Size box);

class Image : public DisplayObject {
public:
    // Natural size of the picture.
    Image(Resources& resources, std::string path);
    // Drawn at width x height whatever the picture's size.
    Image(Resources& resources, std::string path, float width, float height);
    // One frame of a sheet.
    Image(std::shared_ptr<const ImageSheet> sheet, int frame);

    const std::string& path() const { return path_; }
    bool loaded() const { return texture_ != nullptr; }

    Size size() const override { return size_; }
    void setSize(float width, float height) override { assign(size_, Size{width, height}); }
    void drawSelf(Painter& painter, const DrawState& state) override;

private:
    std::string path_;
    const Texture* texture_ = nullptr;
    std::shared_ptr<const ImageSheet> sheet_;
    TextureRegion region_;
    Size size_;
};

// A picture that owns its texture (a screen drawn off screen), shown in a box of the size
// asked for with its top-left corner at its position. It takes no touches.
class Snapshot : public DisplayObject {
public:
    Snapshot(std::unique_ptr<Texture> texture, float width, float height);

    const Texture* texture() const { return texture_.get(); }
    Size size() const override { return size_; }
    void drawSelf(Painter& painter, const DrawState& state) override;
    bool containsLocal(Point) const override { return false; }

private:
    std::unique_ptr<Texture> texture_;
    Size size_;
};

struct SpriteSequence {
    std::string name;
    std::vector<int> frames;  // sheet frame numbers from 1
    double timeMs = 0;        // one pass through the frames; 0 with several frames: 1/60 s each
    int loopCount = 0;        // 0 repeats forever
};

// An animated frame sequence of a sheet. It animates by the clock of the frame it is drawn
// in, so a paused game (minimised window) holds it still.
class Sprite : public DisplayObject {
public:
    Sprite(std::shared_ptr<const ImageSheet> sheet, std::vector<SpriteSequence> sequences);

    // Switches sequence and shows its first frame; stops playing.
    void setSequence(std::string_view name);
    const std::string& sequence() const;
    void play();
    void pause();
    bool isPlaying() const { return playing_; }
    // Index within the current sequence, from 1.
    void setFrame(int index);
    // Shows the sheet frame with this name (it need not be in the sequence).
    void setFrame(std::string_view frameName);
    int frame() const { return index_; }
    // The sheet frame number on show.
    int sheetFrame() const;

    // Moves the animation to the time; the draw pass calls it with the frame's time.
    void advance(double nowMs);

    Size size() const override;
    void drawSelf(Painter& painter, const DrawState& state) override;

private:
    const SpriteSequence* current() const;

    std::shared_ptr<const ImageSheet> sheet_;
    std::vector<SpriteSequence> sequences_;
    int sequenceIndex_ = 0;
    int index_ = 1;
    int forcedSheetFrame_ = 0;  // set by setFrame(name)
    bool playing_ = false;
    bool restart_ = false;  // play() waits for the next advance to learn the time
    double startMs_ = 0;
    int startIndex_ = 1;
};

}  // namespace engine
