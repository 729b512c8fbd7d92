#pragma once
// An offscreen picture that nodes are drawn into. Typical use:
//
//   auto* rt = RenderTexture::create(w, h);
//   rt->beginWithClear(0, 0, 0, 0);
//   rt->drawNodeAsOnScreen(treat);   // or treat->visit(...) / drawNode(treat)
//   rt->end();                       // drawn at once when a GL context is current
//   rt->saveToFile("picture.png");   // into the writable folder
//
// The target's projection maps world (0, 0)-(w, h) in design units onto it, the
// same units as the screen. Its sprite (getSprite()) shows the picture upright.

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace zv {

class Image;

class RenderTexture : public Node {
public:
    // Width and height in design units (cut to whole numbers); nullptr when not positive.
    static RenderTexture* create(int width, int height);
    bool initWithSize(int width, int height);
    ~RenderTexture() override;

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    void clear(float r, float g, float b, float a);

    // Between begin and end: the node and its children with `node`'s own
    // transform relative to the target's lower-left corner.
    void drawNode(Node* node);
    // Between begin and end: the node and its children as they stand on the
    // screen (world transform of its parent, the parent's displayed opacity).
    void drawNodeAsOnScreen(Node* node);

    // The picture as a sprite (child of this node, centred on it).
    Sprite* getSprite() const { return sprite_.get(); }

    // Saves a PNG into the writable folder (relative names) or to an absolute path.
    // False when nothing was drawn into a GL target or the file cannot be written.
    bool saveToFile(const std::string& fileName, bool withAlpha = true);
    // The current pixels (rows top first, straight alpha). False without GL.
    bool newImage(Image& out);

    bool isBegun() const { return begun_; }
    const char* getTypeName() const override { return "RenderTexture"; }

public:
    RenderTexture() = default;

protected:

    int width_ = 0;
    int height_ = 0;
    RefPtr<RenderTarget> target_;
    RefPtr<Sprite> sprite_;
    Renderer* beganOn_ = nullptr;
    bool begun_ = false;
};

}  // namespace zv
