#pragma once
// A picture the renderer can draw: premultiplied RGBA8 pixels uploaded to GL
// lazily, the first time a frame needs them. A page that can rebuild its pixels
// (a pixel source) drops its CPU copy once uploaded; pictures packed into it
// later are uploaded as patches. Small pictures
// live in shared atlas pages (see TextureCache); a texture then names its page
// and the rectangle it occupies there, so sprites of different pictures can be
// drawn in one batch. No GL types here: scene code includes this freely.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace zv {

class Texture2D : public Ref {
public:
    ZV_MADE_BY_FACTORY;

    // A page (or stand-alone texture) of w x h premultiplied RGBA8 pixels, rows top first.
    static Texture2D* createWithPixels(int w, int h, std::vector<uint8_t> premultipliedRgba);
    // A page that starts blank on the GPU: every picture goes up as a patch, so
    // no full-size CPU copy of it ever exists (a new GL context rebuilds it).
    static Texture2D* createBlankPage(int w, int h);
    // A region of `page` (pixel rectangle, origin top-left of the page).
    static Texture2D* createRegion(Texture2D* page, int x, int y, int w, int h);
    // Moves a region to another page (the atlas repacks a scene's pictures);
    // drawing reads the coordinates each frame, so holders see the move.
    void moveRegion(Texture2D* page, int x, int y);
    // A texture whose pixels live on the GPU only (render targets). Rows bottom first.
    static Texture2D* createGpuOnly(int w, int h, uint32_t gpuName);

    ~Texture2D() override;

    // Size of the picture in pixels (= design units).
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }

    // The texture GL binds: this one, or the atlas page holding this region.
    Texture2D* getPage() { return page_ ? page_ : this; }
    const Texture2D* getPage() const { return page_ ? page_ : this; }
    bool isRegion() const { return page_ != nullptr; }
    // Texture coordinates of the picture's corners in its page: u0/v0 = top-left.
    // Worked out from the page's size: an atlas page grows taller as pictures
    // arrive.
    float u0() const { return uv().u0; }
    float v0() const { return uv().v0; }
    float u1() const { return uv().u1; }
    float v1() const { return uv().v1; }
    // A region's top-left pixel in its page.
    int regionX() const { return x_; }
    int regionY() const { return y_; }
    // Pixels of a render target are stored bottom row first.
    bool isFlippedY() const { return flippedY_; }
    // Every pixel of the picture has full alpha (the atlas tells when it packs
    // it): the renderer may draw it without blending.
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }

    // --- page data (meaningful on pages) -------------------------------------
    // Empty once uploaded when the page has a pixel source.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& mutablePixels() { return pixels_; }
    // An atlas page is only as tall as its pictures need: it grows (rows added
    // at the bottom, blank) when a picture lands below. The GL side then makes
    // the taller texture and copies the old rows over on the GPU.
    void growTo(int rows);
    // Rows the GPU copy has (0 before the first upload); fewer than
    // getPixelsHigh() after a growth.
    int getGpuRows() const { return getGpuName() != 0 ? gpuRows_ : 0; }
    void setGpuRows(int rows) { gpuRows_ = rows; }
    // Pixel rows [y0, y1) changed since the last upload (a picture packed into a page).
    void markDirtyRows(int y0, int y1);
    bool isGpuDirty() const { return gpuDirty_; }
    int dirtyRowBegin() const { return dirtyY0_; }
    int dirtyRowEnd() const { return dirtyY1_; }
    // 0 when never uploaded, or uploaded into a GL context that is gone.
    uint32_t getGpuName() const { return generation_ == currentGeneration() ? gpuName_ : 0; }
    void setGpuName(uint32_t name) {
        gpuName_ = name;
        generation_ = currentGeneration();
        gpuDirty_ = false;
        dirtyY0_ = dirtyY1_ = 0;
    }
    // A new GL context starts a new generation: older GPU names mean nothing in it.
    static void startGpuGeneration();
    static uint32_t currentGeneration();
    bool isGpuOnly() const { return gpuOnly_; }
    // Drops the GPU copy without deleting it (the context went away).
    void forgetGpu() { gpuName_ = 0; gpuDirty_ = true; dirtyY0_ = 0; dirtyY1_ = height_; }

    // Rebuilds the page's full pixels (rows top first) when they are gone and the
    // GPU copy is needed again (a new GL context). With one set, the CPU pixels
    // go after each upload.
    using PixelSource = std::function<std::vector<uint8_t>()>;
    void setPixelSource(PixelSource source) { source_ = std::move(source); }
    // A rectangle to upload into a page whose CPU pixels are gone.
    struct Patch {
        int x = 0, y = 0, w = 0, h = 0;
        std::vector<uint8_t> pixels;
    };
    void addPatch(Patch patch);
    // Never uploaded yet and blank: the GL side makes it empty and sends the patches.
    bool startsBlank() const { return blank_; }
    std::vector<Patch>& pendingPatches() { return patches_; }
    // For the GL side: the full pixels for a first upload (rebuilt when gone),
    // then uploaded() once the GPU has them.
    const std::vector<uint8_t>& pixelsForUpload();
    void uploaded(uint32_t gpuName);

    // The GL side installs how GPU names are freed; without it they are dropped.
    static void setGpuReleaser(std::function<void(uint32_t)> releaser);
    // The GL side installs how a texture goes up at once while its context is
    // current. Then each picture is sent as soon as it is packed and its CPU
    // copy goes, so a scene's decoded pictures never pile up waiting for the
    // first frame. Without one (GL-free tests) uploads wait for a frame.
    static void setUploader(std::function<void(Texture2D&)> uploader);
    // Uploads what waits now when an uploader is installed; false without one.
    bool uploadNow();
    // A blank page's first upload waits for the frame that first draws from it
    // (so it is made as tall as its scene needs), unless its owner says a page
    // this full should go up now and take its pictures as they come.
    bool waitsForFrame() const { return blank_ && !uploadAtOnce_; }
    void uploadAtOnce() { uploadAtOnce_ = true; }

    // A texture of this name for diagnostics (file name or "<atlas 0>").
    const std::string& getDebugName() const { return debugName_; }
    void setDebugName(std::string name) { debugName_ = std::move(name); }

private:
    Texture2D() = default;

    int width_ = 0;
    int height_ = 0;
    Texture2D* page_ = nullptr;  // retained
    int x_ = 0, y_ = 0;  // a region's place in its page
    // Its texture coordinates, worked out again when the page has grown.
    struct Uv {
        float u0 = 0.f, v0 = 0.f, u1 = 1.f, v1 = 1.f;
    };
    mutable Uv uv_;
    mutable int uvRows_ = -1;  // the page height uv_ was worked out for
    const Uv& uv() const {
        if (page_ && uvRows_ != page_->height_) refreshUv();
        return uv_;
    }
    void refreshUv() const;
    int gpuRows_ = 0;
    bool flippedY_ = false;
    bool opaque_ = false;
    bool gpuOnly_ = false;
    bool blank_ = false;
    bool uploadAtOnce_ = false;
    std::vector<uint8_t> pixels_;
    PixelSource source_;
    std::vector<Patch> patches_;
    uint32_t gpuName_ = 0;
    uint32_t generation_ = 0;
    bool gpuDirty_ = true;
    int dirtyY0_ = 0, dirtyY1_ = 0;
    std::string debugName_;
};

}  // namespace zv
