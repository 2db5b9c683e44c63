#pragma once

#include <string>
#include <vector>

namespace engine {
class Circle;
class Group;
class Rect;
struct TouchEvent;
}  // namespace engine

namespace hangman {

// Turns raw touches into the motion of a strip of content: it follows the finger while it
// is down, then glides with per-frame easing to the target the release chose. In the paging
// modes (2 and 3) it snaps to whole pages and drives a row of page marks. It never moves
// the content itself: the owner asks for the position each frame and puts the content there.
//
// Modes per axis: 1 free scrolling within a pixel range, 2 paging by quarter-page drags,
// 3 paging with flicks that may cross several pages (the category screen's).
class Sliders {
public:
    struct Record {
        double start = 0;
        double ended = 0;
        double result = 0;
    };

    Sliders() = default;
    Sliders(const Sliders&) = delete;
    Sliders& operator=(const Sliders&) = delete;

    void Distance(double travel) { distanceAction = travel; }
    // Builds the hidden scroll bars in the group; the page marks go there too.
    void Create(engine::Group& group);
    // 1 horizontal, 2 vertical.
    void ViewBar(int axis);

    void SetLimitsX(int min, int max, int mode);
    void SetLimitsY(int min, int max, int mode);
    void SetCircleColorFore(int r, int g, int b);
    void SetCircleColorBack(int r, int g, int b);
    // Lays the dots out in a centred row at y and switches the marks on.
    void SetPositionMarkPager(float y, float spacing);

    // Running milliseconds of the last touch event handed in, rounded up.
    double ResetTimeX() const;
    double ResetTimeY() const { return ResetTimeX(); }

    void BeganX(const engine::TouchEvent& event);
    void MovedX(const engine::TouchEvent& event);
    void EndedX(const engine::TouchEvent& event);
    // One frame of easing; returns the position.
    double SliderX();
    void LastPositionX(double position);
    // After the owner moved the content itself.
    void Moviments(double position) { LastPositionX(position); }
    int GetPagerX() const;
    int GetPager() const { return idMark; }
    int MaxPager() const { return maxLimits_x + 1; }

    void BeganY(const engine::TouchEvent& event);
    void MovedY(const engine::TouchEvent& event);
    void EndedY(const engine::TouchEvent& event);
    double SliderY();
    void LastPositionY(double position);
    int GetPagerY() const;

    bool Moved() const { return action; }

    double resX = 640;
    double resY = 960;
    int minLimits_x = 0, maxLimits_x = 0;
    int minLimits_y = 0, maxLimits_y = 0;
    int styllus_x = 1, styllus_y = 1;
    double f_x = 0, f_y = 0;
    double destino_x = 0, destino_y = 0;
    bool moveX = false, moveY = false;
    bool action = false;
    double distanceAction = 30;
    double speed = 0;  // shared by both axes
    Record timer;      // seconds; shared by both axes
    Record distance;   // pixels; shared by both axes
    int idMark = 1;
    std::string modeMark = "bar";
    float largura = 10;
    bool view = false;

    // The page dots and the current-page mark (null before SetLimitsX).
    const std::vector<engine::Circle*>& circles() const { return circle_; }
    engine::Circle* mark() const { return mark_; }

    // floor(x + 0.5): halves go up, as everywhere in the game.
    static double nearest(double x);

private:
    // What differs between the two axes; the glide and release rules are shared.
    struct Axis {
        double& f;
        double& destino;
        bool& move;
        double& offset;
        int min, max, mode;
        double res;
        double quarter;  // drag that turns one page in the paging modes
        bool vertical;
    };
    Axis axisX();
    Axis axisY();
    void began(Axis a, double at, double timeMs);
    void moved(Axis a, double at);
    void ended(Axis a, double at, double timeMs);
    double slide(Axis a);
    void placeMark();
    void placeThumb(bool vertical);

    double offsetX_ = 0, offsetY_ = 0;
    double lastTouchMs_ = 0;
    double pressMs_ = 0;
    engine::Group* group_ = nullptr;
    std::vector<engine::Circle*> circle_;
    engine::Circle* mark_ = nullptr;
    struct Bar {
        engine::Rect* frame = nullptr;
        engine::Rect* track = nullptr;
        engine::Rect* thumb = nullptr;
    };
    Bar barX_, barY_;
};

}  // namespace hangman
