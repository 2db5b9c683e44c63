#pragma once

#include <vector>

#include "engine/display/display_object.h"

namespace engine {

// Filled shapes with an optional stroke centred on the outline.
class Shape : public DisplayObject {
public:
    const Color& fillColor() const { return fill_; }
    void setFillColor(Color color) { assign(fill_, color); }
    const Color& strokeColor() const { return stroke_; }
    void setStrokeColor(Color color) { assign(stroke_, color); }
    float strokeWidth() const { return strokeWidth_; }
    void setStrokeWidth(float width) { assign(strokeWidth_, width); }

private:
    Color fill_ = Color::white();
    Color stroke_ = Color::black();
    float strokeWidth_ = 0;
};

class Rect : public Shape {
public:
    Rect(float width, float height) : size_{width, height} {}
    Size size() const override { return size_; }
    void setSize(float width, float height) override { assign(size_, Size{width, height}); }
    void drawSelf(Painter& painter, const DrawState& state) override;

private:
    Size size_;
};

class RoundedRect : public Shape {
public:
    RoundedRect(float width, float height, float radius) : size_{width, height}, radius_(radius) {}
    float radius() const { return radius_; }
    void setRadius(float radius) { assign(radius_, radius); }
    Size size() const override { return size_; }
    void setSize(float width, float height) override { assign(size_, Size{width, height}); }
    void drawSelf(Painter& painter, const DrawState& state) override;
    bool containsLocal(Point p) const override;

private:
    Size size_;
    float radius_;
};

class Circle : public Shape {
public:
    explicit Circle(float radius) : radius_(radius) {}
    float radius() const { return radius_; }
    void setRadius(float radius) { assign(radius_, radius); }
    Size size() const override { return {radius_ * 2, radius_ * 2}; }
    void setSize(float width, float height) override {
        assign(radius_, std::min(width, height) / 2);
    }
    void drawSelf(Painter& painter, const DrawState& state) override;
    bool containsLocal(Point p) const override;

private:
    float radius_;
};

// A polyline in the stroke colour and width. Points are in the parent's space; the object's
// position is the first point and moving it moves the whole line. The anchor is ignored.
class Line : public DisplayObject {
public:
    Line(Point from, Point to);
    void append(Point p);
    const Color& color() const { return color_; }
    void setColor(Color color) { assign(color_, color); }
    float lineWidth() const { return width_; }
    void setLineWidth(float width) { assign(width_, width); }

    Size size() const override;
    Matrix localMatrix() const override;
    void drawSelf(Painter& painter, const DrawState& state) override;
    bool containsLocal(Point p) const override;

private:
    std::vector<Point> points_;  // relative to the first, shifted into the box
    Point boxOrigin_;            // top-left of the points' box relative to the first point
    void refreshBox();
    Color color_ = Color::white();
    float width_ = 1;
    Size box_;
};

}  // namespace engine
