// Our renderer against SDL2's SDL_Renderer (opengles2 driver, batching on) on
// the same sprite workloads, headless at 640 x 1136 on the same machine:
//   200 sprites of 10 pictures, 2,000 sprites of 50 and 20,000 of 200 pictures of varied sizes,
//   and a recipe-like frame (a full-screen background, 60 items, 100 additive
//   particles).
// SDL draws each workload twice: one texture per picture, and every picture in
// one atlas texture. Each frame is cleared, drawn and finished (glFinish /
// a one-pixel read) inside the timing. The runs alternate (ours, SDL textures,
// SDL atlas, three rounds) and at the end a table gives each figure (median
// of the rounds) and our ratio to each SDL variant: wall per frame, and the
// CPU the main thread spends submitting (before the finish).

#include <GLES2/gl2.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/GLOffscreen.h"
#include "engine/render/GLRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"
#include "engine/services/TextureCache.h"
#include "platform/headless/EglContext.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb_rect_pack.h>

using namespace zv;

namespace {

// Describes the workloads once as plain data, then plays them through two renderers and compares
// the figures. Static initialisers register the runs before main starts. Each run leaves its
// submit time in the shared results map, TableReporter adds the wall time the library reports, and
// printTable reads the map at the end. The two renderers are set up on first use and kept, so a
// run must make its own context current before drawing. Two command-line modes bypass the library:
// one draws a fixed number of frames, the other is the small child process that start-up is
// compared with.
constexpr int kW = 640, kH = 1136;
constexpr int kRounds = 3;

// Counts CPU time of the calling thread alone, in microseconds. Time spent blocked, or used by a
// driver's other threads, does not appear, so this suits the submit figure and not the wall
// figure.
double threadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// --- workloads ---------------------------------------------------------------

struct Picture {
    std::string name;
    Image image;
    bool additive = false;
};

struct Workload {
    // Items name their picture by index and are drawn in list order. The node trees and SDL
    // texture sets are built in parallel to these lists, so a workload must not change once either
    // renderer has been set up.
    std::string name;
    std::vector<Picture> pictures;
    struct Item {
        int picture;
        float x, y, rotation, scale;
    };
    std::vector<Item> items;
};

// The colours are gradients, with red shifted by the index and wrapped to a byte: index 10 at x 0
// gives 370, stored as 114. The max calls below avoid a division by zero for a picture one pixel
// wide or high.
Image makePicture(int index, int w, int h, bool soft) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = uint8_t(37 * index + x);
            p[1] = uint8_t(x * 255 / std::max(1, w - 1));
            p[2] = uint8_t(y * 255 / std::max(1, h - 1));
            if (soft) {
                // Distances are fractions of the picture's size, so alpha is near 255 in the
                // middle and reaches 0 at distance 0.5. A corner lies about 0.71 away, which gives
                // -0.41, and the clamp keeps that from being cast to a byte.
                const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
                p[3] = uint8_t(std::clamp(1.f - 2.f * std::sqrt(dx * dx + dy * dy), 0.f, 1.f) * 255.f);
            } else {
                p[3] = 255;
            }
        }
    return img;
}

Workload sprites(const char* name, int pictures, int count, bool varied) {
    Workload w;
    w.name = name;
    for (int i = 0; i < pictures; ++i) {
        // Varied sides run from 24 to 300: picture 3 is 24 + 291 % 277 = 38 wide and 24 + 183 =
        // 207 high. They stay below the 512 limit for atlas pages in sdl().
        const int pw = varied ? 24 + (i * 97) % 277 : 48 + 4 * i;
        const int ph = varied ? 24 + (i * 61) % 277 : 40 + 3 * i;
        w.pictures.push_back({std::string(name) + "_" + std::to_string(i) + ".png", makePicture(i, pw, ph, false)});
    }
    for (int i = 0; i < count; ++i)  // alternating: neighbours never share a picture
        w.items.push_back({i % pictures, 20.f + float((i * 37) % 600), 20.f + float((i * 53) % 1100),
                           float(i * 7 % 360), varied ? 0.5f : 1.f});
    return w;
}

Workload recipeLike() {
    Workload w;
    w.name = "recipe-like";
    // The order of pictures matters here, because the items below use fixed indices: 0 is the
    // background, 1 to 10 the soft pictures and 11 the additive spark.
    w.pictures.push_back({"recipe_bg.png", makePicture(0, kW, kH, false)});
    for (int i = 1; i <= 10; ++i)
        w.pictures.push_back({"recipe_" + std::to_string(i) + ".png", makePicture(i, 60 + 9 * i, 50 + 7 * i, true)});
    w.pictures.push_back({"recipe_spark.png", makePicture(11, 32, 32, true), true});
    w.items.push_back({0, kW / 2.f, kH / 2.f, 0.f, 1.f});
    for (int i = 0; i < 60; ++i)
        w.items.push_back({1 + i % 10, 40.f + float((i * 71) % 560), 100.f + float((i * 31) % 900), 0.f, 1.f});
    // The particles lie on a circle of radius 150 around (320, 300), with scales from 0.6 to 0.99,
    // so many additive sprites overlap.
    for (int i = 0; i < 100; ++i)
        w.items.push_back({11, 320.f + 150.f * std::cos(float(i)), 300.f + 150.f * std::sin(float(i)),
                           float(i * 13 % 360), 0.6f + 0.01f * float(i % 40)});
    return w;
}

// Their names, for registering the benchmarks without making any picture
// (the start-up hello runs this same program and must not pay for them).
constexpr const char* kWorkloadNames[] = {"200 sprites x 10 pictures", "2000 sprites x 50 pictures",
                                          "20000 sprites x 200 pictures", "recipe-like"};
constexpr size_t kWorkloadCount = sizeof(kWorkloadNames) / sizeof(kWorkloadNames[0]);

const std::vector<Workload>& workloads() {
    static const std::vector<Workload> all = {sprites(kWorkloadNames[0], 10, 200, false),
                                              sprites(kWorkloadNames[1], 50, 2000, true),
                                              sprites(kWorkloadNames[2], 200, 20000, true), recipeLike()};
    return all;
}

// Every sprite moves and turns a little each frame, the same on both sides.
Workload::Item animated(const Workload::Item& it, size_t i, int frame) {
    Workload::Item m = it;
    // Item 0 has rotation 0 in these workloads and stays still, which keeps the recipe background
    // over the whole screen. The others are offset from their stored place by 0 to 6, so nothing
    // accumulates: item 10 in frame 3 moves by 13 % 7 = 6 and turns by 3 degrees.
    if (it.rotation != 0.f || i > 0) {
        m.rotation = it.rotation + float(frame);
        m.x = it.x + std::fmod(float(frame + int(i)), 7.f);
    }
    return m;
}

// --- results -------------------------------------------------------------------

struct Figure {
    // In microseconds for the peer runs, one entry in each list per reported run, so both hold the
    // same rounds. Start-up entries fill wall alone, in milliseconds.
    std::vector<double> wall, submit;
    double lastSubmit = 0;  // of the run the reporter reports next
    // -1 means not measured. BM_Sdl sets no draw calls, so its rows show -1 in that column.
    double drawCalls = -1, pages = -1;
};
// Keyed by workload name, then renderer. The extra key "start-up" holds "game" and "hello". Map
// references survive later insertions, so a caller may keep a Figure& while other entries are
// added.
std::map<std::string, std::map<std::string, Figure>>& results() {
    static std::map<std::string, std::map<std::string, Figure>> r;
    return r;
}

// Takes a copy, so sorting leaves the stored rounds in order. Three rounds give the middle one; an
// even count gives the upper of the two middle values, and an empty list gives 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void printTable() {
    {
        if (results().empty()) return;
        std::printf("\n%-28s %-12s %10s %10s %8s %6s %10s %10s\n", "workload", "renderer", "wall us", "submit us",
                    "calls", "pages", "wall x", "submit x");
        for (const Workload& w : workloads()) {
            auto& byRenderer = results()[w.name];
            if (!byRenderer.count("ours")) continue;
            const double ow = median(byRenderer["ours"].wall), os = median(byRenderer["ours"].submit);
            for (const char* r : {"ours", "sdl-textures", "sdl-atlas"}) {
                if (!byRenderer.count(r)) continue;
                const Figure& f = byRenderer[r];
                const double fw = median(f.wall), fs = median(f.submit);
                std::printf("%-28s %-12s %10.1f %10.1f %8.0f %6.0f %10.2f %10.2f\n", w.name.c_str(), r, fw, fs,
                            f.drawCalls, f.pages, fw > 0 ? ow / fw : 0.0, fs > 0 ? os / fs : 0.0);
            }
        }
        std::printf("(x: ours / that renderer; below 1 is ours ahead)\n");
        auto& up = results()["start-up"];
        if (up.count("game") && up.count("hello")) {
            const double g = median(up["game"].wall), h = median(up["hello"].wall);
            std::printf("start-up to the first frame: zuvirazov %.1f ms, SDL2+EGL hello %.1f ms, ratio %.2f\n", g, h,
                        h > 0 ? g / h : 0.0);
            if (up.count("first run")) {
                const double f = median(up["first run"].wall);
                std::printf("  its very first start (a fresh data folder): %.1f ms, ratio %.2f\n", f,
                            h > 0 ? f / h : 0.0);
            }
        }
    }
}

// --- our renderer ------------------------------------------------------------------

struct Ours {
    // Members are destroyed in reverse order, so the nodes go before the renderer, and the
    // renderer before the GL context it draws with. Keep this order when adding fields.
    std::unique_ptr<EglContext> context;
    std::unique_ptr<GLRenderer> renderer;
    std::vector<RefPtr<Node>> roots;  // one per workload
    std::string error;
};

Ours& ours() {
    static Ours o = [] {
        Ours s;
        s.context = EglContext::create(kW, kH, &s.error);
        if (!s.context) return s;
        s.renderer = std::make_unique<GLRenderer>();
        s.renderer->setFramebuffer(s.context->getFramebuffer(), kW, kH);
        s.renderer->setProjection(Rect(0, 0, kW, kH), Rect(0, 0, kW, kH));
        if (!s.renderer->init(&s.error)) {
            s.renderer.reset();
            return s;
        }
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zv-peer-bench";
        std::filesystem::create_directories(dir);
        FileUtils::getInstance()->addSearchPath(dir.string(), true);
        for (const Workload& w : workloads()) {
            RefPtr<Node> root = Node::create();
            // Each workload is built as a scene is: its pictures start pages of
            // their own, as SDL's atlas of that workload does.
            TextureCache::getInstance().beginScenePictures();
            for (const Picture& p : w.pictures) p.image.saveToFile((dir / p.name).string());
            for (const Workload::Item& it : w.items) {
                const Picture& p = w.pictures[size_t(it.picture)];
                Sprite* sp = Sprite::create(p.name);
                if (p.additive) sp->setBlendMode(BlendMode::Additive);
                sp->setPosition(it.x, it.y);
                sp->setRotation(it.rotation);
                sp->setScale(it.scale);
                root->addChild(sp);
            }
            s.roots.push_back(root);
        }
        AutoreleasePool::instance().drain();
        return s;
    }();
    return o;
}

// One frame of ours: move, draw; the finish is the caller's.
void oursFrame(size_t workload, int frame) {
    const Workload& w = workloads()[workload];
    // Needs a successful ours() and its context current; with no renderer there are no roots to
    // index.
    Node& root = *ours().roots[workload];
    const auto& kids = root.getChildren();
    for (size_t i = 0; i < kids.size(); ++i) {
        const Workload::Item m = animated(w.items[i], i, frame);
        kids[i]->setPosition(m.x, m.y);
        kids[i]->setRotation(m.rotation);
    }
    ours().renderer->drawFrame(root);
}

void BM_Ours(benchmark::State& state, size_t workload) {
    Ours& o = ours();
    if (!o.renderer) {
        state.SkipWithError(("no headless GL context: " + o.error).c_str());
        return;
    }
    o.context->makeCurrent();
    const Workload& w = workloads()[workload];
    Node& root = *o.roots[workload];
    o.renderer->drawFrame(root);  // uploads out of the measurement
    glFinish();
    int frame = 0;
    double submit = 0;
    for (auto _ : state) {
        ++frame;
        const double t0 = threadCpuMicros();
        oursFrame(workload, frame);
        submit += threadCpuMicros() - t0;
        glFinish();
    }
    Figure& f = results()[w.name]["ours"];
    f.lastSubmit = submit / double(frame);
    f.drawCalls = o.renderer->getDrawCallsLastFrame();
    // The pages this workload's sprites draw from (pictures over 512 have a
    // texture of their own and count as none, as on SDL's side).
    std::set<const Texture2D*> pages;
    for (Node* n : root.getChildren())
        if (auto* sp = dynamic_cast<Sprite*>(n); sp && sp->getTexture() && sp->getTexture()->isRegion())
            pages.insert(sp->getTexture()->getPage());
    f.pages = double(pages.size());
    state.counters["submit_us"] = submit / double(frame);
    state.counters["draw_calls"] = f.drawCalls;
    state.counters["atlas_pages"] = f.pages;
    state.counters["hidden_quads"] = double(o.renderer->getOccludedLastFrame());
    state.counters["culled"] = double(o.renderer->getCulledLastFrame());
}

// --- SDL_Renderer ----------------------------------------------------------------------

struct Sdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_GLContext context = nullptr;
    // Per workload: one texture per picture, or one atlas (with each picture's place).
    struct Set {
        std::vector<SDL_Texture*> perPicture;
        // Entries repeat: pictures on one page share its texture, and a picture kept out of the
        // atlas reuses its perPicture texture. Destroying both lists entry by entry would free the
        // same texture twice.
        std::vector<SDL_Texture*> atlasOf;  // the texture a picture lives in, atlas mode
        std::vector<SDL_Rect> atlasRect;
        int atlasPages = 0;
    };
    std::vector<Set> sets;
    std::string error;
};

SDL_Texture* textureOf(SDL_Renderer* r, const Image& img, bool additive) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.getWidth(), img.getHeight());
    if (!t) return nullptr;
    // The pitch of width times 4 bytes relies on the image's rows being packed without gaps: a
    // picture 48 wide has rows of 192 bytes.
    SDL_UpdateTexture(t, nullptr, img.pixel(0, 0), img.getWidth() * 4);
    SDL_SetTextureBlendMode(t, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

Sdl& sdl() {
    static Sdl s = [] {
        Sdl d;
        // The hints must be set first: SDL_Init reads the video driver, and SDL_CreateRenderer
        // reads the render driver and batching.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");  // naming a driver turns batching off otherwise
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            d.error = SDL_GetError();
            return d;
        }
        // GL attributes affect windows and contexts created afterwards, so these two come before
        // SDL_CreateWindow.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        d.window = SDL_CreateWindow("peer", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        d.renderer = d.window ? SDL_CreateRenderer(d.window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (!d.renderer) {
            d.error = SDL_GetError();
            return d;
        }
        // Creating the renderer leaves its context current. The handle is kept because BM_Sdl must
        // bind it again after a run of ours.
        d.context = SDL_GL_GetCurrentContext();
        for (const Workload& w : workloads()) {
            Sdl::Set set;
            for (const Picture& p : w.pictures) set.perPicture.push_back(textureOf(d.renderer, p.image, p.additive));
            // The atlas: 2048 pages packed by the same skyline packer; pictures
            // over 512 stand alone, as in ours.
            std::vector<std::unique_ptr<Image>> pages;
            // An stbrp_context holds pointers into itself, so growing this vector spoils the
            // earlier ones. That is harmless because packing goes on in the last page alone, whose
            // context is initialised after it has its place in the vector.
            std::vector<stbrp_context> packers;
            std::vector<std::vector<stbrp_node>> nodes;
            std::vector<int> pageOf(w.pictures.size(), -1);
            set.atlasRect.resize(w.pictures.size());
            for (size_t i = 0; i < w.pictures.size(); ++i) {
                const Image& img = w.pictures[i].image;
                // SDL keeps the blend mode on the texture, so an additive picture cannot share a
                // page that is drawn with normal blending. Skipped pictures keep page -1.
                if (img.getWidth() > 512 || img.getHeight() > 512 || w.pictures[i].additive) continue;
                stbrp_rect r{};
                // Two extra pixels leave a margin of one on each side, so linear filtering at an
                // edge does not reach a neighbour. A 48 by 40 picture takes 50 by 42, and when
                // packed at (0, 0) its pixels start at (1, 1).
                r.w = img.getWidth() + 2;
                r.h = img.getHeight() + 2;
                // The empty test must come first, as back() needs an element. A picture that does
                // not fit opens a new page and is packed again there; with sides of at most 514 it
                // fits an empty page.
                if (packers.empty() || !stbrp_pack_rects(&packers.back(), &r, 1) || !r.was_packed) {
                    pages.push_back(std::make_unique<Image>(2048, 2048));
                    nodes.emplace_back(2048);
                    packers.emplace_back();
                    stbrp_init_target(&packers.back(), 2048, 2048, nodes.back().data(), 2048);
                    stbrp_pack_rects(&packers.back(), &r, 1);
                }
                pageOf[i] = int(pages.size()) - 1;
                set.atlasRect[i] = SDL_Rect{r.x + 1, r.y + 1, img.getWidth(), img.getHeight()};
                for (int y = 0; y < img.getHeight(); ++y)
                    std::memcpy(pages.back()->pixel(r.x + 1, r.y + 1 + y), img.pixel(0, y), size_t(img.getWidth()) * 4);
            }
            std::vector<SDL_Texture*> pageTextures;
            // Pages are uploaded after all pictures have been copied in, because textureOf copies
            // the pixels once.
            for (auto& p : pages) pageTextures.push_back(textureOf(d.renderer, *p, false));
            for (size_t i = 0; i < w.pictures.size(); ++i) {
                if (pageOf[i] < 0) {
                    set.atlasOf.push_back(set.perPicture[i]);
                    const Image& img = w.pictures[i].image;
                    // The rectangle covers the whole picture, so sdlFrame can pass a source
                    // rectangle in atlas mode without asking whether the picture is on a page.
                    set.atlasRect[i] = SDL_Rect{0, 0, img.getWidth(), img.getHeight()};
                } else {
                    set.atlasOf.push_back(pageTextures[size_t(pageOf[i])]);
                }
            }
            set.atlasPages = int(pages.size());
            d.sets.push_back(std::move(set));
        }
        return d;
    }();
    return s;
}

void sdlFrame(size_t workload, bool atlas, int frame) {
    Sdl& d = sdl();
    const Workload& w = workloads()[workload];
    const Sdl::Set& set = d.sets[workload];
    SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
    SDL_RenderClear(d.renderer);
    for (size_t i = 0; i < w.items.size(); ++i) {
        const Workload::Item m = animated(w.items[i], i, frame);
        const size_t p = size_t(m.picture);
        SDL_Texture* t = atlas ? set.atlasOf[p] : set.perPicture[p];
        const Image& img = w.pictures[p].image;
        const SDL_Rect* src = atlas ? &set.atlasRect[p] : nullptr;
        // An item's position is its centre, so half the scaled size is taken off to get the
        // corner. A picture 40 high at y 20 and scale 1 gets its top at 1136 - 20 - 20 = 1096.
        const float sw = float(img.getWidth()) * m.scale, sh = float(img.getHeight()) * m.scale;
        // SDL's y runs down: the same place on screen as ours.
        const SDL_FRect dst{m.x - sw / 2.f, float(kH) - m.y - sh / 2.f, sw, sh};
        SDL_RenderCopyExF(d.renderer, t, src, &dst, double(m.rotation), nullptr, SDL_FLIP_NONE);
    }
    // With batching on, the copies above are merely queued. Flushing here issues the GL calls
    // within the submit time; otherwise they would fall into the read-back that follows.
    SDL_RenderFlush(d.renderer);
}

void BM_Sdl(benchmark::State& state, size_t workload, bool atlas) {
    Sdl& d = sdl();
    if (!d.renderer) {
        state.SkipWithError(("SDL_Renderer unavailable: " + d.error).c_str());
        return;
    }
    // Our renderer's context was current: SDL must bind its own again.
    SDL_GL_MakeCurrent(d.window, nullptr);
    // SDL skips a request for the context it already believes to be current, which is why the
    // unbinding call above has to come first.
    SDL_GL_MakeCurrent(d.window, d.context);
    const Workload& w = workloads()[workload];
    const Sdl::Set& set = d.sets[workload];
    int frame = 0;
    double submit = 0;
    uint32_t pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    for (auto _ : state) {
        ++frame;
        const double t0 = threadCpuMicros();
        sdlFrame(workload, atlas, frame);
        submit += threadCpuMicros() - t0;
        SDL_RenderReadPixels(d.renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    }
    Figure& f = results()[w.name][atlas ? "sdl-atlas" : "sdl-textures"];
    f.lastSubmit = submit / double(frame);
    f.pages = atlas ? set.atlasPages : 0;
    state.counters["submit_us"] = submit / double(frame);
}

// Google Benchmark reports the real time per iteration after the run; the
// table wants it too, so a reporter hands it over.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const std::string name = r.benchmark_name();
            if (!r.error_occurred && name.rfind("start-up/", 0) == 0)
                results()["start-up"][name.find("hello") != std::string::npos        ? "hello"
                                      : name.find("first run") != std::string::npos ? "first run"
                                                                                     : "game"]
                    .wall.push_back(r.GetAdjustedRealTime());
            for (const Workload& w : workloads()) {
                for (const char* who : {"ours", "sdl-textures", "sdl-atlas"}) {
                    const std::string prefix = "peer/" + w.name + "/" + who + "/";
                    if (name.rfind(prefix, 0) != 0) continue;
                    Figure& f = results()[w.name][who];
                    if (r.error_occurred) continue;
                    f.wall.push_back(r.GetAdjustedRealTime());
                    f.submit.push_back(f.lastSubmit);
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

const bool registered = [] {
    for (int round = 1; round <= kRounds; ++round)
        for (size_t k = 0; k < kWorkloadCount; ++k) {
            const std::string base = "peer/" + std::string(kWorkloadNames[k]) + "/";
            const std::string r = "round " + std::to_string(round);
            benchmark::RegisterBenchmark((base + "ours/" + r).c_str(), [k](benchmark::State& s) { BM_Ours(s, k); })
                ->Unit(benchmark::kMicrosecond)->MinTime(0.3);
            benchmark::RegisterBenchmark((base + "sdl-textures/" + r).c_str(),
                                         [k](benchmark::State& s) { BM_Sdl(s, k, false); })
                ->Unit(benchmark::kMicrosecond)->MinTime(0.3);
            benchmark::RegisterBenchmark((base + "sdl-atlas/" + r).c_str(),
                                         [k](benchmark::State& s) { BM_Sdl(s, k, true); })
                ->Unit(benchmark::kMicrosecond)->MinTime(0.3);
        }
    return true;
}();

}  // namespace

// Under callgrind: `--frames WORKLOAD RENDERER N` draws N frames of one
// workload (0, 1, 2) by one renderer (ours, sdl-textures, sdl-atlas) after a
// warm-up, collecting only those frames, so the totals divided by N are the
// instructions of a steady frame.
int framesOnly(size_t workload, const std::string& who, int n) {
    // Returns 2 for an unknown workload and 1 when the renderer is missing. A negative number from
    // the command line becomes a huge size_t and is caught here too.
    if (workload >= workloads().size()) return 2;
    const bool isOurs = who == "ours";
    // Sets up just the renderer that was asked for. Any name other than "ours" means SDL, with the
    // atlas used for "sdl-atlas" alone.
    if (isOurs ? !ours().renderer : !sdl().renderer) return 1;
    auto frame = [&](int f) {
        if (isOurs) {
            oursFrame(workload, f);
            glFinish();
        } else {
            sdlFrame(workload, who == "sdl-atlas", f);
            uint32_t pixel = 0;
            const SDL_Rect one{0, 0, 1, 1};
            SDL_RenderReadPixels(sdl().renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        }
    };
    if (isOurs) ours().context->makeCurrent();
    // Five frames get texture uploads and other first-time work done before the counted ones.
    for (int f = 1; f <= 5; ++f) frame(f);
#ifdef CALLGRIND_TOGGLE_COLLECT
    // The macro flips the collection state, so callgrind has to be started with collection off.
    // The second toggle, after the loop, keeps the printing out of the totals.
    CALLGRIND_TOGGLE_COLLECT;
#endif
    // Frame numbers carry on from the warm-up: n = 10 draws frames 6 to 15.
    for (int f = 6; f < 6 + n; ++f) frame(f);
#ifdef CALLGRIND_TOGGLE_COLLECT
    CALLGRIND_TOGGLE_COLLECT;
#endif
    std::printf("%d frames of %s by %s\n", n, workloads()[workload].name.c_str(), who.c_str());
    return 0;
}

// `--hello`: the SDL2 + EGL hello that start-up is measured against: a window,
// a renderer, one cleared frame read back, and out.
int hello() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("hello", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, 0) : nullptr;
    if (!r) return 1;
    SDL_SetRenderDrawColor(r, 255, 200, 0, 255);
    SDL_RenderClear(r);
    uint32_t px = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
    SDL_RenderPresent(r);
    // The clear colour is opaque, so a good read gives a non-zero pixel and exit code 0. A read
    // that leaves px at 0 gives exit code 1, which runProcess reports as a failure.
    return px == 0;
}

// `--bare-egl WxH`: the floor for memory: a headless EGL context with a
// framebuffer of that size, one cleared frame finished and read back, and out.
int bareEgl(const std::string& size) {
    int w = 0, h = 0;
    if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) return 2;
    std::string error;
    auto context = EglContext::create(w, h, &error);
    if (!context) return 1;
    glBindFramebuffer(GL_FRAMEBUFFER, context->getFramebuffer());
    glClearColor(1.f, 0.8f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    uint32_t px = 0;
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &px);
    glFinish();
    return px == 0;
}

// `--bare-egl-drawn WxH`: a fairer floor for memory, reported next to the bare
// one: the same context, plus what any GLES2 game that shows a full atlas page
// and a background and saves one shot needs from the driver: two textured
// programs compiled, a blank 2048 x 2048 page and a 640 x 1136 background
// uploaded, one blended frame drawn from both, and the frame read back once.
int bareEglDrawn(const std::string& size) {
    int w = 0, h = 0;
    if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) return 2;
    std::string error;
    auto context = EglContext::create(w, h, &error);
    if (!context) return 1;
    static const char* kVertex = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
varying vec2 v_uv;
varying vec4 v_color;
void main() { v_uv = a_uv; v_color = a_color; gl_Position = vec4(a_pos, 0.0, 1.0); }
)";
    static const char* kPlain = R"(
precision mediump float;
varying vec2 v_uv;
varying vec4 v_color;
uniform sampler2D u_tex;
void main() { gl_FragColor = texture2D(u_tex, v_uv) * v_color; }
)";
    static const char* kAlphaTest = R"(
precision mediump float;
varying vec2 v_uv;
varying vec4 v_color;
uniform sampler2D u_tex;
uniform float u_threshold;
void main() { vec4 c = texture2D(u_tex, v_uv) * v_color; if (c.a <= u_threshold) discard; gl_FragColor = c; }
)";
    const unsigned plain = linkGLProgram(kVertex, kPlain, {"a_pos", "a_uv", "a_color"}, error);
    const unsigned alphaTest = linkGLProgram(kVertex, kAlphaTest, {"a_pos", "a_uv", "a_color"}, error);
    if (!plain || !alphaTest) return 1;
    const GLuint page = makeGLTexture(2048, 2048, nullptr);
    GLuint background = 0;
    {
        std::vector<uint8_t> px(size_t(640) * 1136 * 4, 200);
        background = makeGLTexture(640, 1136, px.data());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, context->getFramebuffer());
    glViewport(0, 0, w, h);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const float quad[] = {-1, -1, 0, 1, 1, 1, 1, 1,  1, -1, 1, 1, 1, 1, 1, 1,
                          -1, 1,  0, 0, 1, 1, 1, 1,  1, 1,  1, 0, 1, 1, 1, 1};
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 32, quad);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 32, quad + 2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 32, quad + 4);
    for (GLuint program : {plain, alphaTest})
        for (GLuint t : {background, page}) {
            glUseProgram(program);
            glBindTexture(GL_TEXTURE_2D, t);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
    std::vector<uint8_t> frame(size_t(w) * h * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    glFinish();
    return frame[3] == 0;
}

// Start-up to the first frame, as whole processes: the game headless running
// a one-frame script, and the hello above.
std::string selfPath;

double runProcess(const std::vector<std::string>& args) {
    // The pointers borrow from args, which outlives the call, and execv requires the closing null.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    timespec t0{}, t1{};
    clock_gettime(CLOCK_MONOTONIC, &t0);
    const pid_t pid = fork();
    if (pid == 0) {
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execv(argv[0], argv.data());
        // Reached when execv fails. _exit leaves without running the exit handlers and buffer
        // flushes copied from the parent, and 127 makes the parent see a failure.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    clock_gettime(CLOCK_MONOTONIC, &t1);
    // A child that was killed or returned non-zero yields -1, which no real duration can be.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    // The nanosecond part may be negative and still adds up: from 1.9 s to 2.1 s is 1000 - 800 =
    // 200 ms.
    return double(t1.tv_sec - t0.tv_sec) * 1e3 + double(t1.tv_nsec - t0.tv_nsec) / 1e6;
}

// Who starts: the game as a player's every start finds it (its data folder
// there from an earlier run, with the renderer's programs kept), the game's
// very first start (a fresh data folder each time: it compiles them), the hello.
enum class Starter { Game, FirstRun, Hello };

void BM_StartUp(benchmark::State& state, Starter who) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zv-peer-bench";
    std::filesystem::create_directories(dir);
    // Without a script the headless game plays one frame, draws it and waits for the GPU.
    const std::string binary = std::string(ZV_ASSET_DIR) + "/../game/zuvirazov";
    const std::filesystem::path data = dir / (who == Starter::FirstRun ? "first-run data" : "start-up data");
    const std::vector<std::string> args =
        who != Starter::Hello ? std::vector<std::string>{binary, "--headless", "--device", "640x1136", "--data-dir",
                                                         data.string()}
                              : std::vector<std::string>{selfPath, "--hello"};
    for (auto _ : state) {
        if (who == Starter::FirstRun) std::filesystem::remove_all(data);
        const double ms = runProcess(args);
        if (ms < 0) {
            state.SkipWithError("the process failed");
            return;
        }
        state.SetIterationTime(ms / 1e3);
    }
}

const bool startUpRegistered = [] {
    for (int round = 1; round <= kRounds; ++round) {
        const std::string r = "/round " + std::to_string(round);
        benchmark::RegisterBenchmark(("start-up/zuvirazov first frame" + r).c_str(),
                                     [](benchmark::State& s) { BM_StartUp(s, Starter::Game); })
            ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
        benchmark::RegisterBenchmark(("start-up/zuvirazov first frame, first run" + r).c_str(),
                                     [](benchmark::State& s) { BM_StartUp(s, Starter::FirstRun); })
            ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
        benchmark::RegisterBenchmark(("start-up/SDL2+EGL hello" + r).c_str(),
                                     [](benchmark::State& s) { BM_StartUp(s, Starter::Hello); })
            ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
    }
    return true;
}();

int main(int argc, char** argv) {
    selfPath = std::filesystem::canonical("/proc/self/exe").string();
    if (argc == 2 && std::string(argv[1]) == "--hello") return hello();
    if (argc == 3 && std::string(argv[1]) == "--bare-egl") return bareEgl(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--bare-egl-drawn") return bareEglDrawn(argv[2]);
    if (argc == 5 && std::string(argv[1]) == "--frames")
        return framesOnly(size_t(std::atoi(argv[2])), argv[3], std::atoi(argv[4]));
    benchmark::Initialize(&argc, argv);
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printTable();
    benchmark::Shutdown();
    return 0;
}
