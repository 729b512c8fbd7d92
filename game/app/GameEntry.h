#pragma once
// How the desktop and headless binary (and tests that run the whole game in
// their own process) create the game: the simulated host and ad plug-ins set
// up from --ads and --offline, the game's dump sections registered, then the
// application. Header-only on purpose: it joins the game to the host layer,
// which the game library itself never includes.

#include <memory>

#include "engine/base/Log.h"
#include "game/ads/AdPlugins.h"
#include "game/ads/SimulatedAdPlugins.h"
#include "game/app/GameApplication.h"
#include "game/app/ScriptOpenScene.h"
#include "game/core/GameDump.h"
#include "game/gallery/GalleryDump.h"
#include "game/core/gate/ParentalGate.h"
#include "game/host/HostActivity.h"
#include "game/host/SimulatedHost.h"
#include "platform/common/LaunchOptions.h"
#include "platform/common/StateDump.h"

inline SimulatedFill simulatedFillFor(const zv::LaunchOptions& options, const char* network) {
    switch (options.adFill(network)) {
        case zv::AdFill::Fill: return SimulatedFill::Fill;
        case zv::AdFill::None: return SimulatedFill::None;
        case zv::AdFill::Fail: return SimulatedFill::Fail;
    }
    return SimulatedFill::None;
}

inline std::unique_ptr<zv::Application> createGameApplication(const zv::LaunchOptions& options) {
    zv::log("zuvirazov: game library entry");
    zv::DumpSections::add("metrics", metricsDumpSection);
    zv::DumpSections::add("globals", globalsDumpSection);
    zv::DumpSections::add("host", hostDumpSection);
    zv::DumpSections::add("hostRecords", hostRecordsDumpSection);
    zv::DumpSections::add("gallery", galleryDumpSection);
    zv::DumpSections::add("gate", &ParentalGate::dumpSection);
    zv::setScriptOpenHandler(&openSceneFromScript);
    zv::setScriptOpenReady(&sceneOpenReady);

    SimulatedHostConfig config;
    config.admob = simulatedFillFor(options, "admob");
    config.unity = simulatedFillFor(options, "unity");
    config.applovin = simulatedFillFor(options, "applovin");
    config.startapp = simulatedFillFor(options, "startapp");
    config.offline = options.offline;
    Host::install(std::make_unique<SimulatedHost>(config));
    AdPlugins::install(makeSimulatedAdPlugins(config.admob, config.unity));
    return std::make_unique<GameApplication>();
}
