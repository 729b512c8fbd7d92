#pragma once
// A picture on the screen. Content size = the picture's size, anchor (0.5, 0.5).
// A missing picture shows the placeholder (64 x 64) and never fails.

#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace zv {

class Sprite : public Node {
public:
    // From a picture file name (resolved through the search paths; absolute paths too).
    static Sprite* create(const std::string& pictureName);
    // An empty sprite (no picture, size 0) — a picture can be set later.
    static Sprite* create();
    static Sprite* createWithTexture(Texture2D* texture, const std::string& pictureName = {});

    bool init() override;
    bool initWithFile(const std::string& pictureName);
    bool initWithTexture(Texture2D* texture, const std::string& pictureName);

    // Swaps the picture by name; the content size follows the new picture.
    void setTexture(const std::string& pictureName);
    void setTexture(Texture2D* texture, const std::string& pictureName = {});
    Texture2D* getTexture() const { return texture_.get(); }
    std::string getPictureName() const override { return pictureName_; }
    // The picture could not be found (the placeholder is shown).
    bool isPlaceholder() const { return placeholder_; }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint8_t opacity) override;
    const char* getTypeName() const override { return "Sprite"; }

    // The four corners (bl, br, tl, tr) with texture coordinates and tint applied,
    // in world coordinates: what draw() submits. ProgressTimer cuts these.
    void buildQuad(const AffineTransform& nodeToWorld, uint8_t opacity, Vertex2D out[4]) const;
    // Texture coordinate of a point given in 0..1 of the picture (x right, y up).
    void texCoordAt(float fx, float fy, float& u, float& v) const;
    Color4B premultipliedColor(uint8_t opacity) const;

public:
    Sprite() = default;

protected:

    RefPtr<Texture2D> texture_;
    std::string pictureName_;
    bool placeholder_ = false;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendMode blend_ = BlendMode::Normal;
};

}  // namespace zv
