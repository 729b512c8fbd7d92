/*
 * Draws a percentage of a sprite's picture as triangles. The setters bound the percentage,
 * midpoint and change rate, shownTriangles() turns them into geometry in a unit square, and draw()
 * maps that square to both the world and the texture. The sprite is not added as a child: it
 * supplies texture, colour, opacity and blend mode, and this node does the drawing.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zv {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return createAutoreleasedWith<ProgressTimer>([&](ProgressTimer& o) { return o.initWithSprite(sprite); });
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setTexture(const std::string& pictureName) {
    if (!sprite_) sprite_ = Sprite::create();
    sprite_->setTexture(pictureName);
    setContentSize(sprite_->getContentSize());
}

std::string ProgressTimer::getPictureName() const {
    return sprite_ ? sprite_->getPictureName() : std::string();
}

void ProgressTimer::setPercentage(float percentage) {
    // Clamping would let NaN through, so it is caught first. Infinity also becomes 0 here, not
    // 100.
    if (!std::isfinite(percentage)) percentage = 0.f;
    percentage_ = std::clamp(percentage, 0.f, 100.f);
}

void ProgressTimer::setMidpoint(const Vec2& m) {
    midpoint_ = Vec2(std::clamp(m.x, 0.f, 1.f), std::clamp(m.y, 0.f, 1.f));
}

void ProgressTimer::setBarChangeRate(const Vec2& r) {
    barChangeRate_ = Vec2(std::clamp(r.x, 0.f, 1.f), std::clamp(r.y, 0.f, 1.f));
}

namespace {
// Where the ray from m at clockwise angle a (0 = up) leaves the unit square.
Vec2 rayExit(const Vec2& m, float a) {
    // Sine goes to x and cosine to y because 0 points up: a quarter turn gives (1, 0). The nearest
    // side the ray heads for wins, and near-zero components are skipped to avoid dividing by them.
    const float dx = std::sin(a), dy = std::cos(a);
    float t = 1e9f;
    if (dx > 1e-6f) t = std::min(t, (1.f - m.x) / dx);
    if (dx < -1e-6f) t = std::min(t, -m.x / dx);
    if (dy > 1e-6f) t = std::min(t, (1.f - m.y) / dy);
    if (dy < -1e-6f) t = std::min(t, -m.y / dy);
    if (t > 1e8f) t = 0.f;
    return Vec2(std::clamp(m.x + dx * t, 0.f, 1.f), std::clamp(m.y + dy * t, 0.f, 1.f));
}

float clockwiseAngle(const Vec2& m, const Vec2& p) {
    // With x first, atan2 measures clockwise from up. Its negative half is shifted by a full turn
    // so corners sort from 0 upwards: straight left gives 270 degrees, not -90.
    float a = std::atan2(p.x - m.x, p.y - m.y);
    if (a < 0.f) a += 2.f * std::numbers::pi_v<float>;
    return a;
}
}  // namespace

std::vector<Vec2> ProgressTimer::shownTriangles() const {
    std::vector<Vec2> tris;
    const float p = percentage_ / 100.f;
    if (p <= 0.f) return tris;
    if (type_ == Type::BAR) {
        Vec2 m = midpoint_;
        if (reverse_) m = Vec2(1.f - m.x, 1.f - m.y);
        // With rate (1, 0), a centred midpoint and 50 %, ex is 0.5 and ey is 1, so the bar spans x
        // 0.25 to 0.75 at full height.
        const float ex = barChangeRate_.x * p + (1.f - barChangeRate_.x);
        const float ey = barChangeRate_.y * p + (1.f - barChangeRate_.y);
        const float x0 = m.x - m.x * ex, x1 = m.x + (1.f - m.x) * ex;
        const float y0 = m.y - m.y * ey, y1 = m.y + (1.f - m.y) * ey;
        if (x1 <= x0 || y1 <= y0) return tris;
        tris = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y0}, {x1, y1}, {x0, y1}};
        return tris;
    }
    // Radial: computed clockwise; a reversed sweep is the mirror image.
    Vec2 m = midpoint_;
    // Just x is mirrored, here and again on the finished points, so the sweep still starts at the
    // top and ends up around the midpoint that was set.
    if (reverse_) m.x = 1.f - m.x;
    const float sweep = p * 2.f * std::numbers::pi_v<float>;
    std::vector<std::pair<float, Vec2>> corners;
    for (const Vec2& c : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)}) {
        if (c == m) continue;
        const float a = clockwiseAngle(m, c);
        // Without the corners inside the sweep, the fan would cut straight across from one side of
        // the square to the next.
        if (a > 1e-6f && a < sweep) corners.emplace_back(a, c);
    }
    std::sort(corners.begin(), corners.end(),
              [](const auto& l, const auto& r) { return l.first < r.first; });
    std::vector<Vec2> rim;
    // At 50 % around the centre the rim is (0.5, 1), (1, 1), (1, 0), (0.5, 0), which makes three
    // triangles sharing the midpoint.
    rim.push_back(rayExit(m, 0.f));
    for (const auto& c : corners) rim.push_back(c.second);
    rim.push_back(rayExit(m, sweep));
    for (size_t i = 0; i + 1 < rim.size(); ++i) {
        tris.push_back(m);
        tris.push_back(rim[i]);
        tris.push_back(rim[i + 1]);
    }
    if (reverse_) {
        for (Vec2& v : tris) v.x = 1.f - v.x;
    }
    return tris;
}

void ProgressTimer::visit(Renderer& renderer, const AffineTransform& parentToWorld,
                          uint8_t parentOpacity) {
    // The game may swap the picture through getSprite(): keep the size in step.
    if (sprite_ && sprite_->getContentSize() != contentSize_) setContentSize(sprite_->getContentSize());
    Node::visit(renderer, parentToWorld, parentOpacity);
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity) {
    if (!sprite_ || !sprite_->getTexture()) return;
    // The sprite's own opacity has to be multiplied in here. Adding 127 rounds to the nearest
    // step, and 255 with 255 stays 255.
    const uint8_t op = uint8_t((unsigned(opacity) * sprite_->getOpacity() + 127) / 255);
    if (op == 0) return;
    const std::vector<Vec2> tris = shownTriangles();
    if (tris.empty()) return;
    const float w = contentSize_.width, h = contentSize_.height;
    const Color4B c = sprite_->premultipliedColor(op);
    std::vector<Vertex2D> verts(tris.size());
    for (size_t i = 0; i < tris.size(); ++i) {
        const Vec2 wp = nodeToWorld.apply(Vec2(tris[i].x * w, tris[i].y * h));
        verts[i].x = wp.x;
        verts[i].y = wp.y;
        // Position and texture use the same square coordinates, so the picture is cropped, not
        // squeezed.
        sprite_->texCoordAt(tris[i].x, tris[i].y, verts[i].u, verts[i].v);
        verts[i].color = c;
    }
    renderer.drawTriangles(sprite_->getTexture(), verts.data(), verts.size(),
                           sprite_->getBlendMode(), globalZ_);
}

}  // namespace zv
