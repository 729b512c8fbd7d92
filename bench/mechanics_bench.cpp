// The shared mechanics' cost: building a scene-sized node table (38 nodes,
// twelve of them from one counted row) and the drop test a drag runs on
// every move.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchGame.h"
#include "engine/scene/Layer.h"
#include "game/core/mechanics/Layout.h"
#include "game/core/mechanics/NodeTable.h"

namespace {

// Measures two shared helpers without opening a scene: mech::buildNodes on a table made by
// sceneSizedTable, and layout::dropHit on a moving point. The table benchmark needs this started
// game and is skipped with its error when it is not ready, while the drop test does not ask for
// it.
zvbench::Game& game() { return zvbench::startedGame("zv-mechanics-bench"); }

std::vector<mech::NodeRow> sceneSizedTable() {
    std::vector<mech::NodeRow> rows;
    rows.push_back({.role = "mold", .picture = "Candy_1_mold.png", .at = layout::L(-500, 464), .z = 10});
    rows.push_back({.role = "fill", .picture = "Mode_Flv_%d.png", .number = 1, .parent = "mold",
                    .at = layout::S(115, 180), .kind = mech::NodeKind::BarUp});
    rows.push_back({.role = "pieces", .picture = "Candy_Botal_%d.png", .parent = "mold", .at = layout::S(130, 372),
                    .scale = mech::screen(0.6f), .hidden = true, .count = 12});
    for (int i = 0; i < 24; ++i)
        rows.push_back({.role = "part", .picture = "Candy_Botal_1.png", .at = layout::Parked(), .z = i % 5});
    return rows;
}

void BM_BuildNodeTable(benchmark::State& state) {
    if (!game().ready) {
        state.SkipWithError(game().error.c_str());
        return;
    }
    // The rows are made once, outside the loop, so the time covers building nodes and not filling
    // the table.
    const std::vector<mech::NodeRow> rows = sceneSizedTable();
    for (auto _ : state) {
        zv::RefPtr<zv::Layer> layer(zv::Layer::create());
        mech::NodeSet nodes = mech::buildNodes(layer.get(), rows);
        benchmark::DoNotOptimize(nodes.size());
        zv::AutoreleasePool::instance().drain();
    }
    // 38 is one mold, one fill, 12 pieces from the counted row and 24 parts. Change it together
    // with the table and the benchmark's name.
    state.SetItemsProcessed(state.iterations() * 38);
}
BENCHMARK(BM_BuildNodeTable)->Name("mechanics/build node table (38 nodes)");

void BM_DropTest(benchmark::State& state) {
    const zv::Vec2 target = layout::L(316, 556).point();
    float x = 0;
    for (auto _ : state) {
        // x climbs by 1 to 641 and then restarts at 0, so the tested point keeps changing and
        // passes the target on both sides.
        x = x > 640.f ? 0.f : x + 1.f;
        benchmark::DoNotOptimize(layout::dropHit(zv::Vec2(x, 560.f), target));
    }
}
BENCHMARK(BM_DropTest)->Name("mechanics/drop test");

}  // namespace
