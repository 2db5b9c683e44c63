// A --script file: parsed, then run for a few hundred frames against a host that does nothing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/automation/script.h"

namespace {

// The overrides are empty, so the commands a script holds have no effect here, and a run exercises
// the parser and the runner's stepping alone.
class IdleHost : public engine::ScriptHost {
public:
    void scriptPress(float, float) override {}
    void scriptMove(float, float) override {}
    void scriptRelease(float, float) override {}
    void scriptKeyDown(const std::string&) override {}
    void scriptKeyUp(const std::string&) override {}
    void scriptAnswer(int) override {}
    void scriptAd(const std::string&) override {}
    void scriptShot(const std::string&) override {}
    void scriptLayout() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parsed =
        engine::parseScript(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed.ok()) return 0;
    engine::ScriptRunner runner(parsed.commands);
    IdleHost host;
    // The cap of 600 steps bounds the work for one input: a script that asks for a very long wait
    // is dropped there instead of holding up the fuzzer.
    for (int frame = 0; frame < 600 && !runner.finished(); ++frame) runner.step(host);
    return 0;
}
