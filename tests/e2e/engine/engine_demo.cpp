// A small program on the engine alone, used by the end-to-end test: two screens of plain
// shapes and a text, a button that changes screen, keys that open a dialog or ask for a
// screen that does not exist.
#include <cstdio>

#include "engine/app.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"

namespace {

constexpr engine::Color kBlue{0, 0, 1, 1};
constexpr engine::Color kGreen{0, 1, 0, 1};
constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kYellow{1, 1, 0, 1};

class FirstScene : public engine::Scene {
public:
    explicit FirstScene(engine::App& app) : app_(app) {}

    void create(const nlohmann::json&) override {
        auto& bg = view().add<engine::Rect>(640, 960);
        bg.setPosition(320, 480);
        bg.setFillColor(kBlue);
        // The button: green, 200 x 100 around the centre.
        auto& button = view().add<engine::Rect>(200, 100);
        button.setPosition(320, 480);
        button.setFillColor(kGreen);
        button.setTouchHandler([this](const engine::TouchEvent& e) {
            if (e.phase == engine::TouchPhase::Ended) {
                app_.scenes().gotoScene("second", "fade", 100, {{"from", "first"}});
            }
            return true;
        });
        // Keys and gamepads press it too (a tap on its middle).
        focusable(button, "Go");
        auto& label = view().add<engine::Text>(app_.resources(), "Go", engine::TextStyle{"", 40});
        label.setPosition(320, 600);
        keys_ = app_.input().addKeyListener([this](const engine::KeyEvent& e) {
            if (e.phase != engine::KeyPhase::Up) return false;
            if (e.name == "u") app_.scenes().gotoScene("nowhere");
            if (e.name == "a") {
                app_.alerts().show("Question", "Go on?", {"Yes", "No"}, [this](int button) {
                    app_.trace().write("event", {{"category", "demo"},
                                                 {"action", "answer"},
                                                 {"label", std::to_string(button)}});
                });
            }
            return true;
        });
    }
    void destroy() override { app_.input().removeKeyListener(keys_); }

private:
    engine::App& app_;
    int keys_ = 0;
};

class SecondScene : public engine::Scene {
public:
    void create(const nlohmann::json& params) override {
        auto& bg = view().add<engine::Rect>(640, 960);
        bg.setPosition(320, 480);
        bg.setFillColor(params.value("from", "") == "first" ? kRed : kBlue);
        // A yellow square turned 45 degrees: its corners reach 141 units from the centre
        // along the axes, while the corners of its unturned box stay red.
        auto& diamond = view().add<engine::Rect>(200, 200);
        diamond.setPosition(320, 480);
        diamond.setRotation(45);
        diamond.setFillColor(kYellow);
        // Beyond the logical screen: shows only in the bars of a wide window.
        auto& band = view().add<engine::Rect>(300, 960);
        band.setAnchor(0, 0);
        band.setPosition(-300, 0);
        band.setFillColor(kGreen);
    }
};

}  // namespace

int main(int argc, char** argv) {
    engine::OptionsResult parsed = engine::parseOptions(argc, argv);
    if (parsed.exitStatus >= 0) {
        std::fputs(parsed.message.c_str(), parsed.exitStatus == 0 ? stdout : stderr);
        return parsed.exitStatus;
    }
    engine::AppConfig config;
    config.title = "engine demo";
    config.appFolder = "engine-demo";
    engine::App app(config, parsed.options);
    if (!app.start()) return app.exitStatus();
    app.scenes().registerScene("first", [&app] { return std::make_unique<FirstScene>(app); });
    app.scenes().registerScene("second", [] { return std::make_unique<SecondScene>(); });
    app.scenes().gotoScene("first", "fade", 0);
    return app.run();
}
