#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ScriptCommand {
    enum class Kind {
        Wait,
        Tap,
        Press,
        Move,
        Release,
        Drag,
        Key,
        KeyDown,
        KeyUp,
        Answer,
        Ad,
        Shot,
        Layout,
        Pad,
        PadUp,
        PadStick
    };
    Kind kind = Kind::Wait;
    int line = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::int64_t count = 0;  // wait frames, drag frames, answer button
    std::string text;        // key name, ad event, shot file, pad button
};

struct ScriptParse {
    std::vector<ScriptCommand> commands;
    std::string error;  // "script line 3: ..." ; empty when the whole script is good
    bool ok() const { return error.empty(); }
};

// Longest drag a script may ask for: an hour of frames. Moves are made one a frame, but a
// count past this is a typing error, not a test.
inline constexpr std::int64_t kMaxDragFrames = 60 * 60 * 60;
// Alert buttons are few; a larger number is a typing error.
inline constexpr std::int64_t kMaxAnswerButton = 100;

ScriptParse parseScript(std::string_view source);

// A script is a typed text: a few megabytes hold any test many times over.
inline constexpr std::size_t kMaxScriptBytes = 16u << 20;

// The script file's text. Regular files only, opened without blocking (a FIFO with no writer
// or a device never stalls the start), at most kMaxScriptBytes; false with a message
// naming the file and the reason otherwise.
bool readScriptFile(const std::string& path, std::string& text, std::string& error);

// What a script drives. Input goes through the same calls as the window's.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual void scriptPress(float x, float y) = 0;
    virtual void scriptMove(float x, float y) = 0;
    virtual void scriptRelease(float x, float y) = 0;
    virtual void scriptKeyDown(const std::string& name) = 0;
    virtual void scriptKeyUp(const std::string& name) = 0;
    virtual void scriptAnswer(int button) = 0;
    virtual void scriptAd(const std::string& event) = 0;
    virtual void scriptShot(const std::string& file) = 0;
    // Checks the layout of the frame being drawn and traces what it found.
    virtual void scriptLayout() = 0;
    // The script's virtual gamepad: "attach", "detach", or a button held (down) or let go.
    virtual void scriptPad(const std::string& what, bool down) { (void)what, (void)down; }
    // Its left stick, -1..1 each way.
    virtual void scriptPadStick(float x, float y) { (void)x, (void)y; }
};

// Runs the commands against the frames: step() once at the start of every frame does what
// falls on that frame. `wait N` makes the next command start N frames later; tap and key
// release one frame after the press; drag F presses, moves on each of the next F frames
// and releases on the frame after; `pad BUTTON` lets go one frame after it pressed.
class ScriptRunner {
public:
    explicit ScriptRunner(std::vector<ScriptCommand> commands);
    void step(ScriptHost& host);
    bool finished() const {
        return next_ >= commands_.size() && pending_.empty() && waitFrames_ == 0 && !drag_.active;
    }

private:
    struct Pending {
        std::int64_t inFrames;
        ScriptCommand::Kind kind;
        float x, y;
        std::string name;
    };
    std::vector<ScriptCommand> commands_;
    std::size_t next_ = 0;
    std::int64_t waitFrames_ = 0;
    std::vector<Pending> pending_;
    // The drag under way: its moves are made as their frames come, never queued.
    struct Drag {
        bool active = false;
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        std::int64_t frames = 0;
        std::int64_t done = 0;  // frames since the press
    } drag_;
};

}  // namespace engine
