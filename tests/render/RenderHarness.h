#pragma once
// Shared pieces of the render tests: one headless GL context for the whole
// program, fixture pictures written into a temporary folder, and the golden
// image comparison (ZV_UPDATE_GOLDEN=1 rewrites the references).

#include <string>

#include "engine/render/GLRenderer.h"
#include "engine/services/Image.h"

namespace zv {
class Node;
}

namespace zvtest {

constexpr int kShotSize = 160;

// The renderer on a kShotSize x kShotSize offscreen context; nullptr (and a
// test failure) when no context can be made.
zv::GLRenderer* renderer();

// Name of a fixture picture ("card.png", "disc.png", "stripes.png", "hole.png",
// "dot.png"), written into a search path on first use.
std::string fixture(const std::string& name);
// A fresh folder inside the writable folder for files a test writes.
std::string tempDir();

// Draws `root` as one frame and reads it back.
zv::Image renderToImage(zv::Node& root);

// Compares with tests/render/golden/<name>.png; the actual picture is kept in
// the build folder (render-actual/) for inspection.
void expectMatchesGolden(const zv::Image& actual, const std::string& name);

// A renderer that draws nothing, for node logic without GL. Tests that want to
// see what a node submits override the call they care about.
class NullRenderer : public zv::Renderer {
public:
    void drawScene(zv::Scene&) override {}
    void drawColorQuad(const zv::AffineTransform&, const zv::Size&, const zv::Color4B&, float) override {}
    void drawQuads(zv::Texture2D*, const zv::Vertex2D*, size_t, zv::BlendMode, float) override {}
    void drawTriangles(zv::Texture2D*, const zv::Vertex2D*, size_t, zv::BlendMode, float) override {}
    void beginClip(float, bool, float) override {}
    void beginClipContent() override {}
    void endClip() override {}
    void beginScissor(float, const zv::Rect&) override {}
    void endScissor() override {}
    zv::RenderTarget* createRenderTarget(int, int) override { return nullptr; }
    void beginTarget(zv::RenderTarget*, bool, const zv::Color4F&) override {}
    void endTarget() override {}
    void requestCapture(const std::string&, zv::CaptureCallback) override {}
    unsigned getDrawCallsLastFrame() const override { return 0; }
};

}  // namespace zvtest
