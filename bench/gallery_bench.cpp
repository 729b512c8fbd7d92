// The treat gallery's cost with the gallery full (100 treats of a phone-sized
// picture): opening it to its first drawn frame, turning a page, and keeping
// one treat (what the eating scene's start pays). The counters say what one
// page holds: thumbnails decoded (only the page shown), their pixel memory,
// the thumbnail files' size, and how much the process grew.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "bench/BenchGame.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"
#include "game/gallery/TreatGallery.h"
#include "game/menus/Gallery.h"

namespace {

constexpr const char* kData = "zv-gallery-bench";

// A treat as the recipes save it: a 640 x 1136 screen, clear around a
// rounded candy with a few stripes on a stick.
std::string treatPicture() {
    const std::string path = zv::FileUtils::getInstance()->getWritablePath() + "bench-treat.png";
    zv::Image image(640, 1136);
    for (int y = 300; y < 900; ++y)
        for (int x = 200; x < 440; ++x) {
            const bool stick = y > 780 && x > 300 && x < 340;
            const bool candy = y <= 780 && (y > 360 || (x - 320) * (x - 320) + (y - 420) * (y - 420) < 120 * 120);
            if (!stick && !candy) continue;
            uint8_t* p = image.pixel(x, y);
            p[0] = stick ? 232 : uint8_t(200 + (y / 40 % 2) * 40), p[1] = stick ? 192 : 90, p[2] = stick ? 137 : 120;
            p[3] = 255;
        }
    image.saveToFile(path);
    return path;
}

void fillGallery() {
    const std::string source = treatPicture();
    while (TreatGallery::instance().count() < TreatGallery::kMaxTreats)
        TreatGallery::instance().keep(source, 1 + TreatGallery::instance().count() % 4, {124, 2, 5});
}

long residentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * 4;
}

void pageCounters(benchmark::State& state, const Gallery* g) {
    double pixels = 0;
    for (const zv::Sprite* card : g->cards())
        for (const zv::Node* picture : card->getChildren())
            pixels += double(picture->getContentSize().width) * picture->getContentSize().height;
    state.counters["thumbnails decoded"] = double(g->cards().size());
    state.counters["page pixels KB"] = pixels * 4 / 1024;
    double bytes = 0;
    for (const GalleryEntry& e : g->shownEntries()) bytes += double(std::filesystem::file_size(TreatGallery::fullPath(e.thumbnail)));
    state.counters["thumbnail file KB (mean)"] = bytes / 1024 / double(g->shownEntries().size());
}

void BM_OpenFullGallery(benchmark::State& state) {
    zvbench::FreshGame fresh(state, kData);
    if (!fresh.ready()) return;
    fillGallery();
    fresh.frame();
    const long before = residentKb();
    Gallery* shown = nullptr;
    for (auto _ : state) {
        zv::Scene* scene = Gallery::createScene();
        zv::Director::getInstance()->replaceScene(scene);
        fresh.frame();
        shown = static_cast<Gallery*>(scene->getChildren()[0]);
    }
    if (shown) pageCounters(state, shown);
    state.counters["process grew KB"] = double(residentKb() - before);
}
BENCHMARK(BM_OpenFullGallery)->Name("gallery/open with 100 treats, to the first frame")->Unit(benchmark::kMillisecond);

void BM_TurnPage(benchmark::State& state) {
    zvbench::FreshGame fresh(state, kData);
    if (!fresh.ready()) return;
    fillGallery();
    zv::Scene* scene = Gallery::createScene();
    zv::Director::getInstance()->replaceScene(scene);
    fresh.frame();
    auto* g = static_cast<Gallery*>(scene->getChildren()[0]);
    int page = 0;
    for (auto _ : state) {
        page = (page + 1) % g->pageCount();
        g->showPage(page);
        fresh.frame();
    }
}
BENCHMARK(BM_TurnPage)->Name("gallery/turn a page, to the next frame")->Unit(benchmark::kMillisecond);

void BM_KeepTreat(benchmark::State& state) {
    zvbench::FreshGame fresh(state, kData);
    if (!fresh.ready()) return;
    fillGallery();
    const std::string source = treatPicture();
    for (auto _ : state) TreatGallery::instance().keep(source, 1, {124, 2, 5});
    state.counters["treats"] = TreatGallery::instance().count();
}
BENCHMARK(BM_KeepTreat)->Name("gallery/keep one treat (full gallery: the oldest goes)")->Unit(benchmark::kMillisecond);

}  // namespace
