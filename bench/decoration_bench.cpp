// The sticker scene's busiest frames, headless at 640 x 1136: the masked
// treat with none, 12 and 48 stickers of all three tabs on it, the panel at
// rest. Engine CPU per frame (logic and drawing, the GPU's share left out)
// and the draw calls of the frame.

#include <benchmark/benchmark.h>
#include <GLES2/gl2.h>

#include <filesystem>
#include <string>

#include "bench/BenchGame.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Image.h"
#include "engine/services/TextureCache.h"
#include "game/core/Globals.h"
#include "game/core/mechanics/Layout.h"
#include "game/scenes/SceneTable.h"
#include "game/scenes/finishing/Decoration.h"

namespace {

zvbench::Game& game() { return zvbench::startedGame("zv-decoration-bench"); }

zv::Vec2 centreOf(const zv::Node* node) {
    const zv::Size s = node->getContentSize();
    return node->convertToWorldSpace(zv::Vec2(s.width * 0.5f, s.height * 0.5f));
}

// A treat picture as the chocolate scene leaves it: full screen, a block in the middle.
void leaveTreat() {
    zv::Image img(640, 1136);
    for (int y = 300; y < 700; ++y)
        for (int x = 220; x < 420; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = 120, p[1] = 60, p[2] = 30, p[3] = 255;
        }
    img.saveToFile(zv::FileUtils::getInstance()->getWritablePath() + kDecorationTreatFile);
    zv::TextureCache::getInstance().removeAllTextures();
}

// The scene with `stickers` stickers of every tab on the treat, at rest.
Decoration* decorated(int stickers) {
    Which_Level = 2;
    Candy_2_Shape = 1;
    leaveTreat();
    zv::Director::getInstance()->replaceScene(makeRecipeScene("Decoration"));
    auto& host = game().host;
    host.advance(1);
    Decoration* scene = nullptr;
    for (zv::Node* child : zv::Director::getInstance()->getRunningScene()->getChildren())
        if ((scene = dynamic_cast<Decoration*>(child))) break;
    if (!scene) return nullptr;
    host.wait(2.4);
    const zv::Vec2 centre = layout::L(Decoration_Layout::kMaskX, Decoration_Layout::kMaskY).point() +
                            scene->placement().holeFromMaskCentre;
    for (int i = 0; i < stickers; ++i) {
        const int tab = 1 + (i / 4) % 3;
        if (tab != scene->Tab_No) {
            const zv::Vec2 b = centreOf(scene->tabButton(tab));
            host.tap(b.x, b.y);
            host.wait(2.3);
        }
        const int item = 1 + 2 * (i % 4);  // odd items: free on the first day
        // Scrolled into the row's window first, whatever the panel picture's size.
        const ItemPanel& row = scene->tab(tab);
        row.scrollView()->setContentOffset(
            zv::Vec2(row.scrollView()->getViewSize().width * 0.5f - row.item(item)->getPositionX(), 0));
        const zv::Vec2 icon = centreOf(row.item(item));
        host.tap(icon.x, icon.y);
        host.wait(0.6);
        const zv::Vec2 at = centre + zv::Vec2(float((i * 37) % 140 - 70), float((i * 53) % 160 - 60));
        host.tap(at.x, at.y);
        host.advance(1);
    }
    host.wait(1.0);
    return scene;
}

void BM_StickeredTreatFrame(benchmark::State& state) {
    if (!game().ready) {
        state.SkipWithError(game().error.c_str());
        return;
    }
    if (!game().host.isDrawing()) state.SetLabel("no GL: logic only");
    Decoration* scene = decorated(int(state.range(0)));
    if (!scene) {
        state.SkipWithError("the scene did not open");
        return;
    }
    zv::Renderer* renderer = zv::Director::getInstance()->getRenderer();
    zv::Scene* running = zv::Director::getInstance()->getRunningScene();
    for (auto _ : state) {
        game().host.advance(1);
        if (renderer) {
            renderer->drawScene(*running);
            state.PauseTiming();
            // llvmpipe rasterises at flush time: the GPU's share stays out of the figure.
            glFinish();
            state.ResumeTiming();
        }
    }
    state.counters["stickers"] = double(scene->stickerCount());
    if (renderer) state.counters["draw_calls"] = double(renderer->getDrawCallsLastFrame());
}
BENCHMARK(BM_StickeredTreatFrame)
    ->Name("frame/Decoration masked treat")
    ->Arg(0)
    ->Arg(12)
    ->Arg(48)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
