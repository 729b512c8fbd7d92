/*
 * Tracks what each texture's GPU copy still lacks and makes the several kinds of texture. A page
 * gathers changes through growTo, markDirtyRows and addPatch; the GL side takes them through
 * pixelsForUpload and confirms with uploaded. Regions hold no pixels, only a retained page and a
 * place in it. The installed uploader and releaser, and the generation counter, are shared by the
 * whole process.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>

namespace zv {

namespace {
std::function<void(uint32_t)>& releaser() {
    // Never destroyed: textures can die during static destruction.
    static auto* fn = new std::function<void(uint32_t)>();
    return *fn;
}

std::function<void(Texture2D&)>& uploader() {
    static auto* fn = new std::function<void(Texture2D&)>();
    return *fn;
}
}  // namespace

namespace {
// Starts at 1 while a texture's own generation starts at 0, so a texture never uploaded reports
// GPU name 0.
uint32_t generation = 1;
}  // namespace

void Texture2D::startGpuGeneration() { ++generation; }
uint32_t Texture2D::currentGeneration() { return generation; }

void Texture2D::setGpuReleaser(std::function<void(uint32_t)> fn) { releaser() = std::move(fn); }

void Texture2D::setUploader(std::function<void(Texture2D&)> fn) { uploader() = std::move(fn); }

bool Texture2D::uploadNow() {
    if (!uploader() || gpuOnly_) return false;
    uploader()(*getPage());
    return true;
}

Texture2D* Texture2D::createWithPixels(int w, int h, std::vector<uint8_t> rgba) {
    return createAutoreleasedWith<Texture2D>([&](Texture2D& t) {
        // Bad sizes give a 1x1 transparent picture instead of a failure. The product is taken in
        // size_t so that large sizes do not overflow int.
        if (w <= 0 || h <= 0 || rgba.size() != size_t(w) * size_t(h) * 4) {
            w = h = 1;
            rgba.assign(4, 0);
        }
        t.width_ = w;
        t.height_ = h;
        t.pixels_ = std::move(rgba);
        t.dirtyY0_ = 0;
        t.dirtyY1_ = h;
        return true;
    });
}

Texture2D* Texture2D::createBlankPage(int w, int h) {
    return createAutoreleasedWith<Texture2D>([&](Texture2D& t) {
        t.width_ = std::max(w, 1);
        t.height_ = std::max(h, 1);
        t.blank_ = true;
        return true;
    });
}

Texture2D* Texture2D::createRegion(Texture2D* page, int x, int y, int w, int h) {
    if (!page) return nullptr;
    return createAutoreleasedWith<Texture2D>([&](Texture2D& t) {
        // Given a region, its page is used, so regions never chain; x and y count from the page's
        // corner, not the given region's.
        t.page_ = page->getPage();
        t.page_->retain();
        t.width_ = w;
        t.height_ = h;
        t.x_ = x;
        t.y_ = y;
        t.uvRows_ = -1;
        t.flippedY_ = t.page_->flippedY_;
        return true;
    });
}

void Texture2D::moveRegion(Texture2D* page, int x, int y) {
    if (!page_ || !page) return;
    page = page->getPage();
    // Retain before release: when both are the same page, releasing first could free it.
    page->retain();
    page_->release();
    page_ = page;
    x_ = x;
    y_ = y;
    uvRows_ = -1;
    flippedY_ = page_->flippedY_;
}

Texture2D* Texture2D::createGpuOnly(int w, int h, uint32_t gpuName) {
    return createAutoreleasedWith<Texture2D>([&](Texture2D& t) {
        t.width_ = w;
        t.height_ = h;
        t.gpuOnly_ = true;
        t.flippedY_ = true;
        t.gpuName_ = gpuName;
        t.generation_ = currentGeneration();
        t.gpuDirty_ = false;
        return true;
    });
}

Texture2D::~Texture2D() {
    if (page_) page_->release();
    // A GPU-only texture does not free its name here. A name from an older generation reads as 0
    // and is skipped, since in the new context that number may belong to another texture.
    if (!gpuOnly_ && getGpuName() != 0 && releaser()) releaser()(gpuName_);
}

void Texture2D::addPatch(Patch patch) {
    patches_.push_back(std::move(patch));
    gpuDirty_ = true;
}

const std::vector<uint8_t>& Texture2D::pixelsForUpload() {
    if (pixels_.empty() && source_) pixels_ = source_();
    // A page's source may make more rows than the page has grown to: rows are top first.
    if (pixels_.size() > size_t(width_) * height_ * 4) pixels_.resize(size_t(width_) * height_ * 4);
    if (pixels_.size() != size_t(width_) * size_t(height_) * 4) pixels_.assign(size_t(width_) * height_ * 4, 0);
    patches_.clear();  // the full pixels hold them
    return pixels_;
}

void Texture2D::uploaded(uint32_t gpuName) {
    setGpuName(gpuName);
    gpuRows_ = height_;
    blank_ = false;  // a later upload (a new context) rebuilds the full pixels
    patches_.clear();
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    if (source_) std::vector<uint8_t>().swap(pixels_);
}

// Example: a picture 64 rows high at y 128 has v 0.25 to 0.375 in a page of 512 rows, and 0.125 to
// 0.1875 once the page grows to 1024.
void Texture2D::refreshUv() const {
    const float pw = float(page_->width_), ph = float(page_->height_);
    uv_.u0 = float(x_) / pw;
    uv_.v0 = float(y_) / ph;
    uv_.u1 = float(x_ + width_) / pw;
    uv_.v1 = float(y_ + height_) / ph;
    uvRows_ = page_->height_;
}

void Texture2D::growTo(int rows) {
    if (page_ || gpuOnly_ || rows <= height_) return;
    height_ = rows;
    // Rows are stored top first, so appending zeros adds transparent rows at the bottom and moves
    // no existing pixel.
    if (!pixels_.empty()) pixels_.resize(size_t(width_) * height_ * 4, 0);
    gpuDirty_ = true;
}

void Texture2D::markDirtyRows(int y0, int y1) {
    y0 = std::clamp(y0, 0, height_);
    y1 = std::clamp(y1, 0, height_);
    if (y1 <= y0) return;
    // growTo and addPatch set the dirty flag without a row range, so an empty range is replaced,
    // not merged. Otherwise one span covers both: rows 10-20 and then 40-50 give 10-50.
    if (!gpuDirty_ || dirtyY1_ <= dirtyY0_) {
        dirtyY0_ = y0;
        dirtyY1_ = y1;
    } else {
        dirtyY0_ = std::min(dirtyY0_, y0);
        dirtyY1_ = std::max(dirtyY1_, y1);
    }
    gpuDirty_ = true;
}

}  // namespace zv
