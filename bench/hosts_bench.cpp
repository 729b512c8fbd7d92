// The hosts' costs: a headless frame with and without drawing, a state dump of
// a large scene tree, and the script parser.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "platform/common/HostServices.h"
#include "platform/common/Script.h"
#include "platform/common/Showcase.h"
#include "platform/common/StateDump.h"
#include "platform/headless/HeadlessHost.h"

namespace {

struct Services {
    Services() {
        dir = std::filesystem::temp_directory_path() / ("zv_hosts_bench_" + std::to_string(getpid()));
        zv::LaunchOptions options;
        options.dataDir = dir.string();
        std::string error;
        zv::setUpServices(options, ZV_ASSET_DIR, error);
    }
    ~Services() {
        zv::shutDownServices();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

// One showcase frame on the virtual clock; arg 1 draws every frame through GL
// (CPU time of the submission; llvmpipe rasterises on its own threads).
void BM_HeadlessFrame(benchmark::State& state) {
    Services services;
    zv::ShowcaseApplication app;
    zv::HeadlessHost host;
    zv::HeadlessHost::Config config;
    config.draw = state.range(0) != 0;
    config.drawEveryFrame = true;
    std::string error;
    if (!host.start(app, config, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) host.advance(1);
    host.stop();
}
BENCHMARK(BM_HeadlessFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The dump of a scene of `n` nodes, ten children to a parent.
void BM_StateDump(benchmark::State& state) {
    Services services;
    zv::ShowcaseApplication app;
    zv::HeadlessHost host;
    zv::HeadlessHost::Config config;
    config.draw = false;
    std::string error;
    host.start(app, config, error);
    zv::Node* root = zv::Director::getInstance()->getRunningScene()->getChildren()[0];
    std::vector<zv::Node*> parents{root};
    for (int64_t i = 0; i < state.range(0); ++i) {
        zv::Node* node = zv::Node::create();
        node->setPosition(static_cast<float>(i % 640), static_cast<float>(i % 1136));
        node->setContentSize(zv::Size(10, 10));
        parents[static_cast<size_t>(i) / 10]->addChild(node);
        parents.push_back(node);
    }
    size_t bytes = 0;
    for (auto _ : state) {
        std::string json = host.dump();
        bytes = json.size();
        benchmark::DoNotOptimize(json);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    host.stop();
}
BENCHMARK(BM_StateDump)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_ParseScriptLine(benchmark::State& state) {
    const std::string lines[] = {"tap 320 284", "drag 10 20 300 400 0.5", "store key string some text", "wait 1.5"};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(zv::parseScriptLine(lines[i++ & 3], 1));
    }
}
BENCHMARK(BM_ParseScriptLine);

}  // namespace
