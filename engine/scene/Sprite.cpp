/*
 * Turns a texture, a tint and a node transform into one quad for the renderer. Picture changes go
 * through setTexture, which also sets the content size; draw() later builds the corners from that
 * size. Position, texture coordinates and tint are worked out by separate methods and meet in
 * buildQuad.
 */
#include "engine/scene/Sprite.h"

#include "engine/services/TextureCache.h"

namespace zv {

Sprite* Sprite::create(const std::string& pictureName) {
    return createAutoreleasedWith<Sprite>([&](Sprite& o) { return o.initWithFile(pictureName); });
}

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::createWithTexture(Texture2D* texture, const std::string& pictureName) {
    return createAutoreleasedWith<Sprite>([&](Sprite& o) { return o.initWithTexture(texture, pictureName); });
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& pictureName) {
    if (!init()) return false;
    setTexture(pictureName);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const std::string& pictureName) {
    if (!init()) return false;
    setTexture(texture, pictureName);
    return true;
}

void Sprite::setTexture(const std::string& pictureName) {
    if (pictureName.empty()) {
        setTexture(nullptr, {});
        return;
    }
    bool found = false;
    Texture2D* t = TextureCache::getInstance().addImage(pictureName, &found);
    setTexture(t, pictureName);
    // Set last, because the overload called above resets the flag to false.
    placeholder_ = !found;
}

void Sprite::setTexture(Texture2D* texture, const std::string& pictureName) {
    texture_ = texture;
    pictureName_ = pictureName;
    placeholder_ = false;
    // Without a texture the size drops to zero, so the old picture's size does not linger.
    setContentSize(texture ? texture->getContentSize() : Size::ZERO);
}

void Sprite::texCoordAt(float fx, float fy, float& u, float& v) const {
    if (!texture_) {
        u = v = 0.f;
        return;
    }
    // Flipping mirrors the place in the picture (0.25 becomes 0.75) and leaves the corners on the
    // screen alone.
    if (flippedX_) fx = 1.f - fx;
    if (flippedY_) fy = 1.f - fy;
    const Texture2D& t = *texture_;
    // The picture may fill just part of the texture: with u0 = 0.5 and u1 = 0.75, an fx of 0.5
    // gives 0.625.
    u = t.u0() + (t.u1() - t.u0()) * fx;
    // Pictures are stored top row first; render targets bottom row first.
    v = t.isFlippedY() ? t.v0() + (t.v1() - t.v0()) * fy : t.v0() + (t.v1() - t.v0()) * (1.f - fy);
}

// Scales the tint by the opacity. Adding 127 rounds to the nearest value: 201 at opacity 128 gives
// 25855 / 255 = 101, where plain division would give 100.
Color4B Sprite::premultipliedColor(uint8_t opacity) const {
    const unsigned a = opacity;
    return Color4B{uint8_t((color_.r * a + 127) / 255), uint8_t((color_.g * a + 127) / 255),
                   uint8_t((color_.b * a + 127) / 255), uint8_t(a)};
}

void Sprite::buildQuad(const AffineTransform& m, uint8_t opacity, Vertex2D out[4]) const {
    const float w = contentSize_.width, h = contentSize_.height;
    const Vec2 corners[4] = {{0.f, 0.f}, {w, 0.f}, {0.f, h}, {w, h}};
    // These fractions must keep the same order as the corners above, or the picture is twisted.
    const float fx[4] = {0.f, 1.f, 0.f, 1.f};
    const float fy[4] = {0.f, 0.f, 1.f, 1.f};
    const Color4B c = premultipliedColor(opacity);
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = m.apply(corners[i]);
        out[i].x = p.x;
        out[i].y = p.y;
        texCoordAt(fx[i], fy[i], out[i].u, out[i].v);
        out[i].color = c;
    }
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity) {
    if (!texture_ || opacity == 0 || contentSize_.width <= 0.f || contentSize_.height <= 0.f) return;
    Vertex2D quad[4];
    buildQuad(nodeToWorld, opacity, quad);
    renderer.drawQuads(texture_.get(), quad, 1, blend_, globalZ_);
}

}  // namespace zv
