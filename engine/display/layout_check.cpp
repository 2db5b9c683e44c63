#include "engine/display/layout_check.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/display/group.h"
#include "engine/display/text.h"

namespace engine {

namespace {

// Anti-aliased edges and rounding: a pixel either way is not a fault.
constexpr float kSlack = 1.0f;
// Hardly visible objects (mid-fade) are not judged.
constexpr float kMinAlpha = 0.05f;
// Touchable objects larger than this share of the screen are backdrops that catch stray
// touches, not controls.
constexpr float kMaxControlShare = 0.25f;

struct Seen {
    const DisplayObject* object;
    Bounds bounds;
    int layer;
    int order = 0;  // place in the drawing order
};

// Pictures this large hide what they are drawn over (a board, a plate, a button).
constexpr float kMinCoverArea = 1500;
// A panel's middle may stray this far from the screen's before a player sees it lean.
constexpr float kCentreSlack = 3.0f;
// Pictures of neighbouring keys share their soft rims: buttons cross when more than that does.
constexpr float kTouchSlack = 3.0f;

struct Walk {
    std::vector<Seen> texts, decorations, controls, covers;
    float screenArea;
    int order = 0;

    void visit(const DisplayObject& o, float alpha, int layer) {
        if (!o.visible() || o.removalPending()) return;
        alpha *= o.alpha();
        if (alpha < kMinAlpha) return;
        ++order;
        if (o.decoration()) {
            decorations.push_back({&o, o.contentBounds(), layer, order});
        } else if (!o.isGroup() && alpha >= 1 && !dynamic_cast<const Text*>(&o)) {
            const Bounds b = o.contentBounds();
            if (b.width() * b.height() >= kMinCoverArea) covers.push_back({&o, b, layer, order});
        }
        if (o.isGroup()) {
            const auto& g = static_cast<const Group&>(o);
            for (int i = 0; i < g.numChildren(); ++i) visit(g.child(i), alpha, layer);
            return;
        }
        if (const auto* t = dynamic_cast<const Text*>(&o)) {
            if (!t->shown()) return;  // a shadow the high-contrast look leaves out
            const Bounds ink = t->inkBounds();
            if (!ink.empty()) texts.push_back({t, ink, layer, order});
            return;
        }
        if (o.hasTouchHandler()) {
            const Bounds b = o.contentBounds();
            if (b.width() * b.height() < kMaxControlShare * screenArea) {
                controls.push_back({&o, b, layer, order});
            }
        }
    }
};

bool inside(const Bounds& inner, const Bounds& outer) {
    return inner.xMin >= outer.xMin - kSlack && inner.yMin >= outer.yMin - kSlack &&
           inner.xMax <= outer.xMax + kSlack && inner.yMax <= outer.yMax + kSlack;
}

bool crossBy(const Bounds& a, const Bounds& b, float slack) {
    const float w = std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
    const float h = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
    return w > slack && h > slack;
}

bool cross(const Bounds& a, const Bounds& b) {
    return crossBy(a, b, kSlack);
}

// The part of `d` under `t` is hidden by a picture drawn between the two.
bool covered(const Walk& walk, const Seen& d, const Seen& t) {
    const Bounds r{std::max(d.bounds.xMin, t.bounds.xMin), std::max(d.bounds.yMin, t.bounds.yMin),
                   std::min(d.bounds.xMax, t.bounds.xMax), std::min(d.bounds.yMax, t.bounds.yMax)};
    return std::any_of(walk.covers.begin(), walk.covers.end(), [&](const Seen& c) {
        return c.order > d.order && c.order < t.order && inside(r, c.bounds);
    });
}

const std::string& textOf(const Seen& s) {
    return static_cast<const Text*>(s.object)->text();
}

std::string nameOf(const DisplayObject& o, const char* fallback) {
    return o.name().empty() ? fallback : o.name();
}

}  // namespace

LayoutReport checkLayout(const Group& root, float width, float height) {
    Walk walk{{}, {}, {}, {}, width * height};
    for (int i = 0; i < root.numChildren(); ++i) walk.visit(root.child(i), root.alpha(), i);

    LayoutReport report;
    for (const Seen& t : walk.texts) {
        report.texts.push_back(textOf(t));
        const auto& text = static_cast<const Text&>(*t.object);
        LayoutText p;
        p.at = text.parent() ? text.parent()->contentToStage({text.x(), text.y()})
                             : Point{text.x(), text.y()};
        p.size = text.style().size;
        p.r = text.color().r, p.g = text.color().g, p.b = text.color().b;
        if (const DisplayObject* box = text.fitBox()) p.fit = box->contentBounds();
        p.ink = t.bounds;
        report.placed.push_back(p);
    }
    const Bounds screen{0, 0, width, height};
    auto fault = [&](const char* kind, const std::string& text, std::string other,
                     const Bounds& b) {
        report.faults.push_back({kind, text, std::move(other), b});
    };

    std::vector<Seen> shown;
    for (const Seen& s : walk.texts) {
        if (!cross(s.bounds, screen)) continue;  // wholly off screen: a page waiting aside
        shown.push_back(s);
        const auto& text = *static_cast<const Text*>(s.object);
        if (!inside(s.bounds, screen)) fault("screen", text.text(), "", s.bounds);
        const DisplayObject* box = text.fitBox();
        if (!box) continue;
        Bounds area = box->contentBounds();
        const float ix = text.fitInsetX(), iy = text.fitInsetY();
        area.xMin += ix, area.yMin += iy, area.xMax -= ix, area.yMax -= iy;
        if (!inside(s.bounds, area)) fault("box", text.text(), nameOf(*box, "its box"), s.bounds);
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const Seen &a = shown[i], &b = shown[j];
            if (a.layer != b.layer || !cross(a.bounds, b.bounds)) continue;
            if (textOf(a) == textOf(b)) {
                // A shadow: fine while it is the same size as the text it follows.
                if (std::abs(a.bounds.width() - b.bounds.width()) > kSlack ||
                    std::abs(a.bounds.height() - b.bounds.height()) > kSlack) {
                    fault("shadow", textOf(a), textOf(b), a.bounds);
                }
                continue;
            }
            fault("overlap", textOf(a), textOf(b), a.bounds);
        }
    }
    // Texts on a plate (and their shadows) and the plates themselves cover what lies under
    // them; only free texts and controls (an icon, a star) stand on the decoration's ground.
    std::set<const DisplayObject*> plates;
    std::vector<const Seen*> free;
    for (const Seen& t : shown) {
        if (const DisplayObject* box = static_cast<const Text*>(t.object)->fitBox())
            plates.insert(box);
    }
    for (const Seen& t : shown) {
        const bool onPlate = std::any_of(shown.begin(), shown.end(), [&](const Seen& o) {
            return static_cast<const Text*>(o.object)->fitBox() && textOf(o) == textOf(t) &&
                   cross(o.bounds, t.bounds);
        });
        if (!onPlate) free.push_back(&t);
    }
    for (const Seen& d : walk.decorations) {
        const std::string name = nameOf(*d.object, "decoration");
        // A text or control of a higher layer (an alert) is drawn over the decoration.
        for (const Seen* t : free) {
            if (t->layer <= d.layer && cross(d.bounds, t->bounds) && !covered(walk, d, *t))
                fault("decoration", textOf(*t), name, d.bounds);
        }
        for (const Seen& c : walk.controls) {
            if (plates.count(c.object)) continue;
            if (c.object == d.object || c.layer > d.layer || !cross(d.bounds, c.bounds)) continue;
            // Drawn under a control, a decoration smaller than it peeks out behind it, which
            // is fine; a larger one (the sun behind a star) crowds it.
            const float dArea = d.bounds.width() * d.bounds.height();
            const float cArea = c.bounds.width() * c.bounds.height();
            if (d.order < c.order && (dArea <= cArea || covered(walk, d, c))) continue;
            fault("decoration", "", name + " over " + nameOf(*c.object, "a control"), d.bounds);
        }
    }
    // Two buttons that cross read as one blot; one lying wholly on another (a padlock on its
    // sign) is a part of it.
    for (std::size_t i = 0; i < walk.controls.size(); ++i) {
        for (std::size_t j = i + 1; j < walk.controls.size(); ++j) {
            const Seen &a = walk.controls[i], &b = walk.controls[j];
            if (a.layer != b.layer || !crossBy(a.bounds, b.bounds, kTouchSlack)) continue;
            if (inside(a.bounds, b.bounds) || inside(b.bounds, a.bounds)) continue;
            fault("touch", "",
                  nameOf(*a.object, "a control") + " / " + nameOf(*b.object, "a control"),
                  a.bounds);
        }
    }
    for (const Seen& c : walk.covers) {
        if (c.bounds.width() <= width / 2 || c.bounds.width() >= width - kSlack) continue;
        if (!inside(c.bounds, screen)) continue;  // sliding in or waiting aside
        const float middle = (c.bounds.xMin + c.bounds.xMax) / 2;
        if (std::abs(middle - width / 2) > kCentreSlack)
            fault("centre", "", nameOf(*c.object, "a panel"), c.bounds);
    }
    return report;
}

}  // namespace engine
