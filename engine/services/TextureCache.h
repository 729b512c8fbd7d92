#pragma once
// Pictures by file name. A name is resolved through FileUtils' search paths
// (absolute paths are taken as they are), decoded on the CPU and packed into a
// shared atlas page when it is small enough, so sprites of different pictures
// batch into one draw call. GL upload happens later, when a frame needs the
// page, so content sizes are known in GL-free tests too.
//
// A picture that cannot be found or decoded gets the placeholder (64 x 64,
// magenta with a diagonal), is logged once and listed by getMissingNames().

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace zv {

class Image;

class TextureCache {
public:
    static TextureCache& getInstance();

    // Never nullptr: a missing picture gives the placeholder. `found` (optional)
    // tells which one happened.
    Texture2D* addImage(const std::string& name, bool* found = nullptr);
    // Starts decoding a picture on a helper thread, so the first addImage of
    // that name finds its pixels ready: the first scene's picture decodes while
    // the host is still making its GL context. A name that is cached, already
    // coming or not found is left alone (addImage then says what is wrong).
    void prefetch(const std::string& name);
    // Registers a decoded image under `key` (replacing an entry of that key).
    Texture2D* addImage(const Image& image, const std::string& key);
    // nullptr when the name is not cached.
    Texture2D* getTextureForKey(const std::string& name) const;
    bool isMissing(const std::string& name) const;

    // Drops the cache's references; textures still used by nodes stay alive.
    void removeAllTextures();
    // Forgets the pictures nothing else uses (and the pages they leave empty);
    // pictures registered from an image stay, they have no file to come back
    // from. The director calls it after a scene change. Returns how many went.
    size_t removeUnusedTextures();
    void removeTextureForKey(const std::string& name);
    // After a scene change: pictures left on older pages move into the newest
    // page while it has room, so the old pages can go; when the cached pictures
    // are still spread over more pages than a fresh packing needs, they move
    // into a fresh page set (regions keep their objects, so sprites follow).
    // Returns whether anything moved.
    bool repackScatteredPages();
    // A scene is being built: its first picture that is not cached yet opens a
    // page of its own (the scene factory calls it).
    void beginScenePictures() { freshPage_ = true; }

    // Names asked for and not found, in first-asked order, each once.
    const std::vector<std::string>& getMissingNames() const { return missing_; }
    void clearMissingNames() { missing_.clear(); }
    // Lists another asset that was asked for and not found (particle files), once.
    void noteMissing(const std::string& name);

    // The shared pictures the engine makes itself.
    Texture2D* getPlaceholder();
    Texture2D* getSoftDot();
    Texture2D* getWhite();

    // Pictures up to this size (each side) go into atlas pages of kPageSize.
    static constexpr int kPageSize = 2048;
    static constexpr int kMaxAtlasedSide = 512;
    // Number of atlas pages made so far (statistics, tests).
    size_t getAtlasPageCount() const { return pages_.size(); }

    // Forgets every GPU copy (the GL context is gone); pixels stay.
    void forgetGpu();

private:
    TextureCache() = default;
    struct Decoded {
        std::vector<uint8_t> premultiplied;
        int w = 0, h = 0;
    };
    bool takePrefetched(const std::string& path, Decoded& out);
    Texture2D* pack(std::vector<uint8_t> premultiplied, int w, int h, const std::string& name,
                    std::function<std::vector<uint8_t>()> again, Texture2D* into = nullptr);
    void forgetName(const std::string& key);
    struct Page;
    Texture2D* putAt(Page& page, int x, int y, const std::vector<uint8_t>& premultiplied, int w, int h,
                     const std::string& name, std::function<std::vector<uint8_t>()> again, Texture2D* into);
    // A picture the cache holds on an atlas page, with how to make it again.
    struct HeldPicture {
        Texture2D* region;
        int w, h;
        std::function<std::vector<uint8_t>()> pixels;
        size_t page;  // index in pages_
    };
    std::vector<HeldPicture> heldPictures() const;
    bool gatherIntoNewestPage();
    bool repackIntoFreshPages();
    void removeEmptyPages();

    // A skyline packer per page (stb_rect_pack): pictures arrive one at a time,
    // so shelves would waste the height of every shorter neighbour.
    bool place(Page& page, int w, int h, int& x, int& y);
    std::map<std::string, RefPtr<Texture2D>> textures_;  // by full path (or key)
    std::unordered_map<std::string, Texture2D*> byName_;  // names asked for, resolved
    uint64_t byNameVersion_ = 0;
    std::unordered_set<std::string> pinned_;
    std::vector<std::string> missing_;
    std::vector<std::unique_ptr<Page>> pages_;
    bool freshPage_ = false;
    RefPtr<Texture2D> placeholder_, softDot_, white_;
    // Pictures decoding on helper threads, by full path, until first asked for.
    std::map<std::string, std::future<Decoded>> prefetched_;
};

}  // namespace zv
