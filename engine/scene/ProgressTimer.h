#pragma once
// Shows part of a picture: a bar that grows from a side or the middle, or a
// radial sweep around a centre, by a percentage 0..100.
//
// Bar: on each axis with change rate r (0..1), the shown extent is
// r·p + (1 − r) of the picture (p = percentage / 100), placed around the
// midpoint m: from m − m·extent to m + (1 − m)·extent. So midpoint (0, 0.5) with
// rate (1, 0) fills left to right; midpoint (0, 0) with rate (0, 1) grows
// upwards; midpoint (0, 1) with rate (0, 1) grows downwards from the top.
// Reverse direction grows from the opposite side (midpoint m becomes 1 − m).
//
// Radial: a sweep around the midpoint that starts at twelve o'clock and turns
// clockwise (counter-clockwise when reversed).

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace zv {

class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    // Swaps the picture of the sprite (content size follows).
    void setTexture(const std::string& pictureName);

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld,
               uint8_t parentOpacity) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity) override;
    const char* getTypeName() const override { return "ProgressTimer"; }
    std::string getPictureName() const override;

    // The shown region as triangles in the picture's unit square (x right,
    // y up, 0..1), 3 points per triangle. Empty at 0 %.
    std::vector<Vec2> shownTriangles() const;

public:
    ProgressTimer() = default;

protected:

    RefPtr<Sprite> sprite_;
    Type type_ = Type::RADIAL;
    float percentage_ = 0.f;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.f, 1.f};
    bool reverse_ = false;
};

}  // namespace zv
