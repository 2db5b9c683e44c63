/*
 * Loads an input script, checks it and plays it into a ScriptHost frame by frame. readScriptFile
 * yields the text, parseScript turns it into a list of ScriptCommand or a single error, and
 * ScriptRunner works through that list. Each call of step is one frame: it first finishes what
 * earlier commands left over, kept in drag_ and pending_, then issues new commands until one of
 * them needs a later frame. Syntax and ranges are settled while parsing, so step does not check
 * them again.
 */
#include "engine/automation/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace engine {

namespace {

// Letters count in lower case only, so "A" is refused. The error text for key commands in
// parseScript repeats this list, and the two have to be changed together.
bool validKey(const std::string& name) {
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return true;
    for (const char* key :
         {"back", "enter", "left", "right", "up", "down", "space", "pageup", "pagedown", "home",
          "end", "wheelup", "wheeldown", "f11", "f12", "tab", "shift", "pause"})
        if (name == key) return true;
    return false;
}

// strtof, as libc++ 14 (the browser build) has no floating-point from_chars; the checks
// before it keep from_chars' grammar: no leading space, no '+', no hexadecimal.
bool toNumber(const std::string& text, float& out) {
    // The cast matters because isspace is undefined for a negative char, which a non-ASCII byte
    // can be.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+' ||
        text.find_first_of("xX") != std::string::npos) {
        return false;
    }
    // strtof sets errno on a range error but does not clear it on success, so a stale ERANGE would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    // "nan" and "inf" are numbers to strtof, but no place on the screen.
    return end == text.c_str() + text.size() && errno != ERANGE && std::isfinite(out);
}

// Takes a whole decimal integer and nothing after it; empty text fails. A minus sign passes, so
// callers check the range themselves.
bool toCount(const std::string& text, std::int64_t& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

// On failure error holds the full message. Text is left alone until the file has passed its
// checks, but a read that fails midway leaves a partial script in it, so the result must be tested
// first.
bool readScriptFile(const std::string& path, std::string& text, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = "cannot read the script " + path + ": " + why;
        return false;
    };
    // O_NONBLOCK keeps the open from hanging on a named pipe that has no writer; the file type
    // check below then turns the pipe down.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    struct stat info {};
    // Asking the open descriptor, not the path, means the file checked is the file read. If fstat
    // itself fails, the zeroed st_mode is no folder, and the second message is used.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const bool folder = S_ISDIR(info.st_mode);
        ::close(fd);
        return fail(folder ? "it is a folder, not a file" : "it is not a regular file");
    }
    // The shift by 20 turns bytes into whole megabytes: 1048576 would read as 1 MB.
    const auto tooLong = "longer than " + std::to_string(kMaxScriptBytes >> 20) + " MB";
    if (static_cast<std::uint64_t>(info.st_size) > kMaxScriptBytes) {
        ::close(fd);
        return fail(tooLong);
    }
    text.clear();
    char buffer[65536];
    for (;;) {
        // Reads up to the end of the file instead of relying on st_size, which can be out of date
        // if the file is still being written.
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the read before it got any data; it is simply tried again.
            if (errno == EINTR) continue;
            // The text is taken before close, which may change errno.
            const std::string why = std::strerror(errno);
            ::close(fd);
            return fail(why);
        }
        // Tested before appending, so text does not grow past the limit even if the file grew
        // after fstat. A file of exactly kMaxScriptBytes is accepted.
        if (text.size() + static_cast<std::size_t>(n) > kMaxScriptBytes) {
            ::close(fd);
            return fail(tooLong);
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

// All or nothing: the first bad line empties the command list and sets error. A source with
// nothing but blank lines and comments gives an empty list and no error.
ScriptParse parseScript(std::string_view source) {
    ScriptParse result;
    std::istringstream in{std::string(source)};
    std::string line;
    int number = 0;
    using K = ScriptCommand::Kind;
    while (std::getline(in, line)) {
        // Counted before any line is skipped, so the number matches what an editor shows.
        ++number;
        // Drops the carriage return of a CRLF file, which would otherwise show up in the quoted
        // line of an error.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> w;
        // Words are split at white space and there is no quoting, so a file name with a space in
        // it makes too many arguments.
        for (std::string s; words >> s;) w.push_back(s);
        // A "#" starts a comment only as the first character of the first word; after a command it
        // counts as an argument, so "tap 10 20 # here" is refused.
        if (w.empty() || w[0][0] == '#') continue;
        auto bad = [&](const std::string& why) {
            result.commands.clear();
            result.error = "script line " + std::to_string(number) + ": " + why + ": " + line;
            return result;
        };
        ScriptCommand c;
        c.line = number;
        const std::string& verb = w[0];
        const std::size_t args = w.size() - 1;
        // Reads words 1 to n into x1, y1, x2, y2 in that order. The number of arguments must be
        // checked before the call, as the words are indexed unchecked, and n may be at most 4.
        auto points = [&](std::size_t n) {
            float* slots[4] = {&c.x1, &c.y1, &c.x2, &c.y2};
            for (std::size_t i = 0; i < n; ++i) {
                if (!toNumber(w[i + 1], *slots[i])) return false;
            }
            return true;
        };
        if (verb == "wait") {
            // "wait 0" is allowed and has no effect: step goes on to the next command in the same
            // frame.
            if (args != 1 || !toCount(w[1], c.count) || c.count < 0) return bad("wait N");
            c.kind = K::Wait;
        } else if (verb == "tap" || verb == "press" || verb == "move" || verb == "release") {
            if (args != 2 || !points(2)) return bad(verb + " X Y");
            c.kind = verb == "tap"     ? K::Tap
                     : verb == "press" ? K::Press
                     : verb == "move"  ? K::Move
                                       : K::Release;
        } else if (verb == "drag") {
            // At least one frame is required because step divides by this count.
            if (args != 5 || !points(4) || !toCount(w[5], c.count) || c.count < 1) {
                return bad("drag X1 Y1 X2 Y2 F");
            }
            if (c.count > kMaxDragFrames) {
                return bad("drag F is at most " + std::to_string(kMaxDragFrames) + " frames");
            }
            c.kind = K::Drag;
        } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
            if (args != 1 || !validKey(w[1]))
                return bad(verb +
                           " NAME (back, enter, left, right, up, down, space, pageup, pagedown, "
                           "home, end, "
                           "wheelup, wheeldown, f11, f12, tab, shift, pause, a-z)");
            c.kind = verb == "key" ? K::Key : verb == "keydown" ? K::KeyDown : K::KeyUp;
            c.text = w[1];
        } else if (verb == "answer") {
            // The limits also bound the count before step narrows it to int.
            if (args != 1 || !toCount(w[1], c.count) || c.count < 1 || c.count > kMaxAnswerButton)
                return bad("answer K (1 to " + std::to_string(kMaxAnswerButton) + ")");
            c.kind = K::Answer;
        } else if (verb == "ad") {
            if (args != 1 || (w[1] != "completed" && w[1] != "skipped" && w[1] != "displayed")) {
                return bad("ad completed|skipped|displayed");
            }
            c.kind = K::Ad;
            c.text = w[1];
        } else if (verb == "shot") {
            if (args != 1) return bad("shot FILE");
            c.kind = K::Shot;
            c.text = w[1];
        } else if (verb == "pad") {
            static const char* kPad[] = {"attach", "detach", "a",    "b",    "start",
                                         "up",     "down",   "left", "right"};
            // Testing args first keeps w[1] from being read when "pad" stands alone. "stick" is
            // not in the list, so without its two numbers it falls through to the error.
            const bool known = args == 1 && std::any_of(std::begin(kPad), std::end(kPad),
                                                        [&](const char* n) { return w[1] == n; });
            if (args == 3 && w[1] == "stick") {
                // The stick's position travels in x1 and y1, the fields that otherwise hold a
                // screen point; both ends of the range are allowed.
                if (!toNumber(w[2], c.x1) || !toNumber(w[3], c.y1) || std::abs(c.x1) > 1 ||
                    std::abs(c.y1) > 1)
                    return bad("pad stick X Y (-1 to 1)");
                c.kind = K::PadStick;
            } else if (known) {
                c.kind = K::Pad;
                c.text = w[1];
            } else {
                return bad("pad attach|detach|a|b|start|up|down|left|right, or pad stick X Y");
            }
        } else if (verb == "layout") {
            if (args != 0) return bad("layout");
            c.kind = K::Layout;
        } else {
            return bad("unknown command");
        }
        result.commands.push_back(std::move(c));
    }
    return result;
}

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}

// A tap shows the rhythm: the press goes out in frame n, the release in frame n+1, and the command
// after it can start in that same frame n+1.
void ScriptRunner::step(ScriptHost& host) {
    using K = ScriptCommand::Kind;
    // Follow-ups of earlier commands that fall on this frame.
    bool busy = false;
    if (drag_.active) {
        ++drag_.done;
        if (drag_.done <= drag_.frames) {
            // With 4 frames from x 0 to 100 the moves go to 25, 50, 75 and 100, the last one
            // exactly on the target. The release follows in a fifth frame of its own.
            const float t = static_cast<float>(drag_.done) / static_cast<float>(drag_.frames);
            host.scriptMove(drag_.x1 + (drag_.x2 - drag_.x1) * t,
                            drag_.y1 + (drag_.y2 - drag_.y1) * t);
            busy = true;
        } else {
            host.scriptRelease(drag_.x2, drag_.y2);
            drag_.active = false;
        }
    }
    for (auto& p : pending_) {
        if (--p.inFrames > 0) {
            busy = true;
            continue;
        }
        switch (p.kind) {
            case K::Move:
                host.scriptMove(p.x, p.y);
                break;
            case K::Release:
                host.scriptRelease(p.x, p.y);
                break;
            case K::KeyUp:
                host.scriptKeyUp(p.name);
                break;
            case K::PadUp:
                host.scriptPad(p.name, false);
                break;
            default:
                break;
        }
    }
    // Finished entries are removed after the loop, since erasing inside it would invalidate the
    // iteration.
    std::erase_if(pending_, [](const Pending& p) { return p.inFrames <= 0; });
    if (busy) return;  // a tap, key or drag still runs: the next command waits for it
    // After "wait 3" in frame n the counter goes to 2 and 1 in the next two frames, which return
    // here; in frame n+3 it reaches 0 and the next command runs.
    if (waitFrames_ > 0 && --waitFrames_ > 0) return;

    // Commands without a follow-up, such as press, move or shot, run back to back in one frame. A
    // tap, key, drag, pad button or non-zero wait makes the condition false and ends the frame's
    // work.
    while (next_ < commands_.size() && pending_.empty() && waitFrames_ == 0 && !drag_.active) {
        const ScriptCommand& c = commands_[next_++];
        switch (c.kind) {
            case K::Wait:
                waitFrames_ = c.count;
                break;
            case K::Tap:
                host.scriptPress(c.x1, c.y1);
                pending_.push_back({1, K::Release, c.x1, c.y1, {}});
                break;
            case K::Press:
                host.scriptPress(c.x1, c.y1);
                break;
            case K::Move:
                host.scriptMove(c.x1, c.y1);
                break;
            case K::Release:
                host.scriptRelease(c.x1, c.y1);
                break;
            case K::Drag:
                host.scriptPress(c.x1, c.y1);
                // The count of finished frames starts at 0, so the first move comes with the next
                // step, not together with the press.
                drag_ = {true, c.x1, c.y1, c.x2, c.y2, c.count, 0};
                break;
            case K::Key:
                host.scriptKeyDown(c.text);
                pending_.push_back({1, K::KeyUp, 0, 0, c.text});
                break;
            case K::KeyDown:
                host.scriptKeyDown(c.text);
                break;
            case K::KeyUp:
                host.scriptKeyUp(c.text);
                break;
            case K::Answer:
                host.scriptAnswer(static_cast<int>(c.count));
                break;
            case K::Ad:
                host.scriptAd(c.text);
                break;
            case K::Shot:
                host.scriptShot(c.text);
                break;
            case K::Layout:
                host.scriptLayout();
                break;
            case K::Pad:
                // Attaching and detaching are single events; a button is held for one frame and
                // let go through PadUp.
                if (c.text == "attach" || c.text == "detach") {
                    host.scriptPad(c.text, true);
                } else {
                    host.scriptPad(c.text, true);
                    pending_.push_back({1, K::PadUp, 0, 0, c.text});
                }
                break;
            // Nothing is queued to undo this, so a script that wants the stick back at rest has to
            // send "pad stick 0 0".
            case K::PadStick:
                host.scriptPadStick(c.x1, c.y1);
                break;
            // parseScript does not produce this kind; it serves as a follow-up in pending_.
            case K::PadUp:
                break;
        }
    }
}

}  // namespace engine
