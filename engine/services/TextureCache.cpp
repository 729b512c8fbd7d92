#include "engine/services/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/render/AssetAccess.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"

#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb_rect_pack.h>

namespace zv {

namespace {
// Writes a w x h picture with its padding border at (ox, oy) of a page `pageW` wide.
void blitPadded(std::vector<uint8_t>& dst, int pageW, int ox, int oy, const std::vector<uint8_t>& src,
                int w, int h, int pad) {
    const int pw = w + 2 * pad, ph = h + 2 * pad;
    const size_t pageRow = size_t(pageW) * 4;
    for (int y = 0; y < ph; ++y) {
        const int sy = std::clamp(y - pad, 0, h - 1);
        uint8_t* drow = &dst[size_t(oy + y) * pageRow + size_t(ox) * 4];
        const uint8_t* srow = &src[size_t(sy) * w * 4];
        // Left border, the row itself, right border.
        for (int x = 0; x < pad; ++x) std::memcpy(drow + size_t(x) * 4, srow, 4);
        std::memcpy(drow + size_t(pad) * 4, srow, size_t(w) * 4);
        for (int x = pad + w; x < pw; ++x) std::memcpy(drow + size_t(x) * 4, srow + size_t(w - 1) * 4, 4);
    }
}

// A picture file's bytes as premultiplied pixels (the only copy made of them).
bool decodePicture(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& premultiplied, int& w, int& h) {
    Image image;
    if (!image.initWithImageData(bytes.data(), bytes.size())) return false;
    w = image.getWidth();
    h = image.getHeight();
    premultiplied = image.takePremultipliedData();
    return true;
}

// How a picture's premultiplied pixels are made again: its file decoded anew,
// or a copy kept for pictures that have no file.
using PixelMaker = std::function<std::vector<uint8_t>()>;

PixelMaker fromFile(const std::string& path) {
    return [path] {
        std::vector<uint8_t> bytes, pixels;
        int w = 0, h = 0;
        if (assets::readBytes(path, bytes) && decodePicture(bytes, pixels, w, h)) return pixels;
        ZV_LOG_WARN("TextureCache: \"%s\" cannot be read again; its place stays empty", path.c_str());
        return std::vector<uint8_t>();
    };
}

bool allOpaque(const std::vector<uint8_t>& rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return !rgba.empty();
}

PixelMaker kept(std::vector<uint8_t> pixels) {
    return [pixels = std::move(pixels)] { return pixels; };
}
}  // namespace

struct TextureCache::Page {
    RefPtr<Texture2D> texture;
    stbrp_context packer{};  // points into nodes: a page never moves
    std::vector<stbrp_node> nodes;
    struct Placed {
        int x, y, w, h;
        PixelMaker pixels;
        const Texture2D* region;  // not owned: compared only while the cache holds it
    };
    // Shared with the page's pixel source, which may outlive the cache's page.
    std::shared_ptr<std::vector<Placed>> placed = std::make_shared<std::vector<Placed>>();
};

bool TextureCache::place(Page& page, int w, int h, int& x, int& y) {
    stbrp_rect r{};
    r.w = w;
    r.h = h;
    if (!stbrp_pack_rects(&page.packer, &r, 1) || !r.was_packed) return false;
    x = r.x;
    y = r.y;
    return true;
}

namespace {
// A page is as tall as its lowest picture, in steps of this many rows (a
// blank 2048 x 2048 page costs the driver 16 MiB whatever it holds).
constexpr int kPageRowStep = 128;
// A page taller than this before its first frame goes up at once at full
// height (5/8 of a page: measured, it keeps the recipe scenes that fill
// 1,100-1,200 rows on pages of their own size and stops the pile of the
// scenes that fill a page at about 8 MiB).
constexpr int kBigPageRows = TextureCache::kPageSize * 5 / 8;
int pageRowsFor(int rows) {
    return std::min(TextureCache::kPageSize, (rows + kPageRowStep - 1) / kPageRowStep * kPageRowStep);
}

// Transparent border around each atlased picture, filled with copies of its
// edge pixels so linear filtering at the edge samples the picture itself.
constexpr int kPad = 2;

std::vector<uint8_t> makePlaceholderPixels(int size) {
    std::vector<uint8_t> px(size_t(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            uint8_t* p = &px[(size_t(y) * size + x) * 4];
            // Rows are top first: the diagonal runs from the bottom-left to the top-right.
            const bool diagonal = std::abs((size - 1 - y) - x) <= 2;
            const bool border = x < 2 || y < 2 || x >= size - 2 || y >= size - 2;
            if (diagonal || border) {
                p[0] = 40; p[1] = 0; p[2] = 40;
            } else {
                p[0] = 255; p[1] = 0; p[2] = 255;
            }
            p[3] = 255;
        }
    }
    return px;
}

std::vector<uint8_t> makeSoftDotPixels(int size) {
    std::vector<uint8_t> px(size_t(size) * size * 4);
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = (x + 0.5f - r) / r, dy = (y + 0.5f - r) / r;
            float a = 1.f - std::sqrt(dx * dx + dy * dy);
            a = std::clamp(a, 0.f, 1.f);
            a = a * a * (3.f - 2.f * a);
            const auto v = uint8_t(std::lround(a * 255.f));
            uint8_t* p = &px[(size_t(y) * size + x) * 4];
            p[0] = p[1] = p[2] = p[3] = v;  // premultiplied white
        }
    }
    return px;
}
}  // namespace

TextureCache& TextureCache::getInstance() {
    // Never destroyed: textures may still be released by other statics at exit.
    static TextureCache* cache = new TextureCache();
    return *cache;
}

Texture2D* TextureCache::getPlaceholder() {
    if (!placeholder_) placeholder_ = pack(makePlaceholderPixels(64), 64, 64, "<placeholder>", [] { return makePlaceholderPixels(64); });
    return placeholder_.get();
}

Texture2D* TextureCache::getSoftDot() {
    if (!softDot_) softDot_ = pack(makeSoftDotPixels(32), 32, 32, "<soft dot>", [] { return makeSoftDotPixels(32); });
    return softDot_.get();
}

Texture2D* TextureCache::getWhite() {
    auto white = [] { return std::vector<uint8_t>(8 * 8 * 4, 255); };
    if (!white_) white_ = pack(white(), 8, 8, "<white>", white);
    return white_.get();
}

Texture2D* TextureCache::pack(std::vector<uint8_t> src, int w, int h, const std::string& name, PixelMaker again,
                              Texture2D* into) {
    if (w > kMaxAtlasedSide || h > kMaxAtlasedSide) {
        const bool opaque = src.size() == size_t(w) * size_t(h) * 4 && allOpaque(src);
        Texture2D* t = Texture2D::createWithPixels(w, h, std::move(src));
        t->setOpaque(opaque);
        t->setPixelSource(std::move(again));
        t->setDebugName(name);
        t->uploadNow();  // its CPU copy goes as soon as the GPU has it
        return t;
    }
    const int pw = w + 2 * kPad, ph = h + 2 * kPad;
    // Only the newest page takes new pictures: the pictures of one scene arrive
    // together, so they share as few pages as the sizes allow. A scene being
    // built starts a page of its own, so the pages of the scene it replaces go
    // with that scene instead of being held by a few of the new one's pictures.
    Page* page = pages_.empty() ? nullptr : pages_.back().get();
    if (freshPage_ && page && !page->placed->empty()) page = nullptr;
    freshPage_ = false;
    int ox = 0, oy = 0;
    if (!page || !place(*page, pw, ph, ox, oy)) {
        auto fresh = std::make_unique<Page>();
        // Blank on the GPU from the start: pictures go up as patches, so no
        // 16 MiB CPU copy of the page lives next to the driver's.
        fresh->texture = Texture2D::createBlankPage(kPageSize, pageRowsFor(ph));
        fresh->texture->setDebugName(format("<atlas %zu>", pages_.size()));
        fresh->texture->setPixelSource([placed = fresh->placed] {
            std::vector<uint8_t> px(size_t(kPageSize) * kPageSize * 4, 0);
            for (const Page::Placed& p : *placed) {
                const std::vector<uint8_t> made = p.pixels();
                if (made.size() == size_t(p.w) * p.h * 4) blitPadded(px, kPageSize, p.x, p.y, made, p.w, p.h, kPad);
            }
            return px;
        });
        fresh->nodes.resize(kPageSize);
        stbrp_init_target(&fresh->packer, kPageSize, kPageSize, fresh->nodes.data(), int(fresh->nodes.size()));
        pages_.push_back(std::move(fresh));
        page = pages_.back().get();
        place(*page, pw, ph, ox, oy);  // always fits an empty page
    }
    return putAt(*page, ox, oy, src, w, h, name, std::move(again), into);
}

Texture2D* TextureCache::putAt(Page& page, int ox, int oy, const std::vector<uint8_t>& src, int w, int h,
                               const std::string& name, PixelMaker again, Texture2D* into) {
    const int pw = w + 2 * kPad, ph = h + 2 * kPad;
    page.placed->push_back(Page::Placed{ox, oy, w, h, std::move(again), nullptr});
    Texture2D* pageTex = page.texture.get();
    pageTex->growTo(pageRowsFor(oy + ph));
    if (pageTex->waitsForFrame() && pageTex->getPixelsHigh() > kBigPageRows) {
        // This tall before its first frame: the scene is a big one. Waiting
        // would hold all its decoded pictures next to the driver's copy, so
        // the page goes up now at full height and takes each picture as it comes.
        pageTex->growTo(kPageSize);
        pageTex->uploadAtOnce();
    }
    if (!pageTex->pixels().empty()) {
        blitPadded(pageTex->mutablePixels(), kPageSize, ox, oy, src, w, h, kPad);
        pageTex->markDirtyRows(oy, oy + ph);
    } else {
        // A blank page, or uploaded already with its CPU copy gone: the picture goes up on its own.
        Texture2D::Patch patch{ox, oy, pw, ph, std::vector<uint8_t>(size_t(pw) * ph * 4)};
        blitPadded(patch.pixels, pw, 0, 0, src, w, h, kPad);
        pageTex->addPatch(std::move(patch));
        pageTex->uploadNow();
    }
    Texture2D* region = into;
    if (region) {
        region->moveRegion(pageTex, ox + kPad, oy + kPad);
    } else {
        region = Texture2D::createRegion(pageTex, ox + kPad, oy + kPad, w, h);
        region->setDebugName(name);
    }
    // Its border repeats its edge, so filtering at the edge keeps full alpha too.
    region->setOpaque(allOpaque(src));
    page.placed->back().region = region;
    return region;
}

Texture2D* TextureCache::addImage(const std::string& name, bool* found) {
    // A name found before needs no walk of the search paths while they stay the same.
    if (byNameVersion_ != FileUtils::getResolutionVersion()) {
        byName_.clear();
        byNameVersion_ = FileUtils::getResolutionVersion();
    }
    if (auto hit = byName_.find(name); hit != byName_.end()) {
        if (found) *found = true;
        return hit->second;
    }
    const std::string path = assets::resolve(name);
    if (!path.empty()) {
        auto it = textures_.find(path);
        if (it != textures_.end()) {
            byName_[name] = it->second.get();
            if (found) *found = true;
            return it->second.get();
        }
        Decoded decoded;
        std::vector<uint8_t> bytes;
        if (takePrefetched(path, decoded) ||
            (assets::readBytes(path, bytes) && decodePicture(bytes, decoded.premultiplied, decoded.w, decoded.h))) {
            Texture2D* t = pack(std::move(decoded.premultiplied), decoded.w, decoded.h, name, fromFile(path));
            textures_[path] = t;
            byName_[name] = t;
            if (found) *found = true;
            return t;
        }
    }
    if (found) *found = false;
    if (std::find(missing_.begin(), missing_.end(), name) == missing_.end()) {
        missing_.push_back(name);
        assets::recordMissing(name);
        ZV_LOG_WARN("TextureCache: picture \"%s\" %s; showing the placeholder", name.c_str(),
                    path.empty() ? "not found" : "cannot be decoded");
    }
    return getPlaceholder();
}

void TextureCache::prefetch(const std::string& name) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    (void)name;  // no helper threads: the picture decodes when first asked for
#else
    const std::string path = assets::resolve(name);
    if (path.empty() || textures_.count(path) || prefetched_.count(path)) return;
    // The file is read here, through the asset layer; only the decoding moves.
    std::vector<uint8_t> bytes;
    if (!assets::readBytes(path, bytes)) return;
    try {
        prefetched_[path] = std::async(std::launch::async, [bytes = std::move(bytes)] {
            // A picture that does not decode is decoded again when asked for, and reported then.
            const LogMutedOnThisThread quiet;
            Decoded d;
            if (!decodePicture(bytes, d.premultiplied, d.w, d.h)) d = Decoded();
            return d;
        });
    } catch (const std::system_error&) {
        prefetched_.erase(path);  // no thread to be had: it decodes when asked for
    }
#endif
}

bool TextureCache::takePrefetched(const std::string& path, Decoded& out) {
    auto it = prefetched_.find(path);
    if (it == prefetched_.end()) return false;
    out = it->second.get();
    prefetched_.erase(it);
    // A picture that did not decode is tried again the ordinary way, which says why.
    return out.w > 0;
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    if (image.isEmpty()) return getPlaceholder();
    forgetName(key);
    std::vector<uint8_t> px = image.premultipliedData();
    // No file to read it from again: this picture keeps a copy.
    Texture2D* t = pack(px, image.getWidth(), image.getHeight(), key, kept(px));
    textures_[key] = t;
    pinned_.insert(key);
    return t;
}

void TextureCache::forgetName(const std::string& key) {
    auto cached = textures_.find(key);
    const Texture2D* old = cached == textures_.end() ? nullptr : cached->second.get();
    for (auto it = byName_.begin(); it != byName_.end();) {
        if (it->first == key || (old && it->second == old)) {
            it = byName_.erase(it);
        } else {
            ++it;
        }
    }
}

size_t TextureCache::removeUnusedTextures() {
    size_t removed = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1 && !pinned_.count(it->first)) {
            for (auto n = byName_.begin(); n != byName_.end();)
                n = n->second == it->second.get() ? byName_.erase(n) : std::next(n);
            it = textures_.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    // A page that no picture uses any more goes too (with its GPU copy).
    removeEmptyPages();
    return removed;
}

bool TextureCache::repackScatteredPages() {
    freshPage_ = false;  // the scene is in: its later pictures join its page
    const bool gathered = gatherIntoNewestPage();
    if (gathered) removeEmptyPages();
    return repackIntoFreshPages() || gathered;
}

std::vector<TextureCache::HeldPicture> TextureCache::heldPictures() const {
    // The pictures the cache holds, page by page in the order they came.
    std::unordered_set<const Texture2D*> held;
    for (const auto& [key, t] : textures_)
        if (t->isRegion()) held.insert(t.get());
    for (const auto* t : {&placeholder_, &softDot_, &white_})
        if (*t) held.insert(t->get());
    std::vector<HeldPicture> items;
    for (size_t index = 0; index < pages_.size(); ++index) {
        const auto& page = pages_[index];
        for (const Page::Placed& p : *page->placed) {
            if (!held.count(p.region)) continue;
            // A dead region's address may have been reused: the entry counts only
            // when the held picture sits exactly there.
            const Texture2D* r = p.region;
            if (r->getPage() != page->texture.get() || r->getPixelsWide() != p.w || r->getPixelsHigh() != p.h ||
                r->regionX() != p.x + kPad || r->regionY() != p.y + kPad)
                continue;
            // Still held by the cache, so the cast only drops the const of our own pointer.
            items.push_back(HeldPicture{const_cast<Texture2D*>(p.region), p.w, p.h, p.pixels, index});
        }
    }
    return items;
}

bool TextureCache::gatherIntoNewestPage() {
    if (pages_.size() < 2) return false;
    Page& newest = *pages_.back();
    const size_t newestIndex = pages_.size() - 1;
    bool moved = false;
    for (HeldPicture& it : heldPictures()) {
        if (it.page == newestIndex) continue;
        int ox = 0, oy = 0;
        if (!place(newest, it.w + 2 * kPad, it.h + 2 * kPad, ox, oy)) continue;
        std::vector<uint8_t> px = it.pixels();
        if (px.size() != size_t(it.w) * it.h * 4) continue;  // its place stays unused
        putAt(newest, ox, oy, px, it.w, it.h, it.region->getDebugName(), std::move(it.pixels), it.region);
        moved = true;
    }
    return moved;
}

void TextureCache::removeEmptyPages() {
    pages_.erase(std::remove_if(pages_.begin(), pages_.end(),
                                [](const std::unique_ptr<Page>& p) { return p->texture->getReferenceCount() == 1; }),
                 pages_.end());
}

bool TextureCache::repackIntoFreshPages() {
    std::vector<HeldPicture> items = heldPictures();
    std::unordered_set<size_t> usedPages;
    for (const HeldPicture& it : items) usedPages.insert(it.page);
    const size_t used = usedPages.size();
    if (used < 2) return false;
    // How many pages a fresh packing in arrival order needs.
    size_t needed = 0;
    {
        std::vector<stbrp_node> nodes(kPageSize);
        stbrp_context ctx{};
        bool open = false;
        for (const HeldPicture& it : items) {
            stbrp_rect r{};
            r.w = it.w + 2 * kPad;
            r.h = it.h + 2 * kPad;
            if (open && stbrp_pack_rects(&ctx, &r, 1) && r.was_packed) continue;
            stbrp_init_target(&ctx, kPageSize, kPageSize, nodes.data(), int(nodes.size()));
            stbrp_pack_rects(&ctx, &r, 1);
            open = true;
            ++needed;
        }
    }
    if (needed >= used) return false;
    // The old pages stay alive through regions the cache does not know (and
    // through pictures that cannot be made again, which stay where they are).
    std::vector<std::unique_ptr<Page>> old = std::move(pages_);
    pages_.clear();
    for (HeldPicture& it : items) {
        std::vector<uint8_t> px = it.pixels();
        if (px.size() != size_t(it.w) * it.h * 4) continue;
        pack(std::move(px), it.w, it.h, it.region->getDebugName(), std::move(it.pixels), it.region);
    }
    return true;
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = textures_.find(name);
    if (it == textures_.end()) {
        const std::string path = assets::resolve(name);
        if (!path.empty()) it = textures_.find(path);
    }
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::noteMissing(const std::string& name) {
    if (std::find(missing_.begin(), missing_.end(), name) != missing_.end()) return;
    missing_.push_back(name);
    assets::recordMissing(name);
}

bool TextureCache::isMissing(const std::string& name) const {
    return std::find(missing_.begin(), missing_.end(), name) != missing_.end();
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    byName_.clear();
    pinned_.clear();
    // Pages still used by live sprites stay alive through them; new pictures
    // go into fresh pages.
    pages_.clear();
    placeholder_.reset();
    softDot_.reset();
    white_.reset();
}

void TextureCache::removeTextureForKey(const std::string& name) {
    forgetName(name);
    textures_.erase(name);
    pinned_.erase(name);
    const std::string path = assets::resolve(name);
    if (!path.empty()) {
        forgetName(path);
        textures_.erase(path);
        pinned_.erase(path);
    }
}

void TextureCache::forgetGpu() {
    for (auto& pg : pages_) pg->texture->forgetGpu();
    for (auto& [key, t] : textures_) t->getPage()->forgetGpu();
}

}  // namespace zv
