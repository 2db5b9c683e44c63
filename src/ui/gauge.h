#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Group;
class Line;
class Rect;
class Resources;
class Text;
}  // namespace engine

namespace hangman {

// A bar of fixed width that shows a used share as a fill shrinking from the right and a
// percentage text. `count` is what is left of the fill after consume(), or the used amount
// after fix(): the two give the same picture but round exact halves differently.
class Gauge {
public:
    Gauge(engine::Group& group, engine::Resources& resources);
    Gauge(const Gauge&) = delete;
    Gauge& operator=(const Gauge&) = delete;

    void create(float x, float y, float w, float h);
    void backGroundColor(int r, int g, int b, std::optional<float> opacity = std::nullopt);
    void colorBorder(int r, int g, int b, std::optional<float> opacity = std::nullopt);
    void foreGroundColor(int r, int g, int b, std::optional<float> opacity = std::nullopt);
    void textColor(int r, int g, int b, std::optional<float> opacity = std::nullopt);
    // Takes `amount` off the fill; true once it is empty.
    bool consume(double amount);
    // Shows `used` as used; true when that is 0 or less.
    bool fix(double used);
    void recharge();
    // Red divider lines every `step` pixels.
    void divide(float step);
    void hide();
    void show();

    double count = 0;
    double initLenght = 0;
    std::vector<engine::Line*> parts;

    engine::Rect* background() const { return background_; }
    engine::Rect* fill() const { return fill_; }
    engine::Text* text() const { return text_; }

private:
    void setAll(bool visible);
    void setFillWidth(double width);
    // Percent of the full width; 0 before create().
    double percent(double amount) const;

    engine::Group& group_;
    engine::Resources& resources_;
    float x_ = 0, y_ = 0, h_ = 0;
    engine::Rect* background_ = nullptr;
    engine::Line* shadeBottom_ = nullptr;
    engine::Line* shadeRight_ = nullptr;
    engine::Group* fillClip_ = nullptr;  // holds the fill
    engine::Rect* fill_ = nullptr;
    engine::Text* text_ = nullptr;
};

}  // namespace hangman
