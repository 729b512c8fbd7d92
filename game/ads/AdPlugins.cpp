#include "game/ads/AdPlugins.h"

namespace {

// Plug-ins of a build without an ad package: never an ad, never a callback.
class NoAdmob : public AdmobPlugin {
public:
    void init() override {}
    void setListener(AdmobListener*) override {}
    bool isAvailable(const std::string&) override { return false; }
    void show(const std::string&) override {}
    void preload(const std::string&) override {}
    void hide(const std::string&) override {}
    float bannerHeightInPixels(const std::string&) override { return 0.f; }
};

class NoUnity : public UnityAdsPlugin {
public:
    void init() override {}
    void setListener(UnityAdsListener*) override {}
    bool isReady(const std::string&) override { return false; }
    void show(const std::string&) override {}
};

AdPlugins& installedPackage() {
    static AdPlugins* package = new AdPlugins();  // lives for the process
    return *package;
}

}  // namespace

// A second install destroys the plug-ins it replaces, so a reference kept from admobPlugin or
// unityPlugin dangles afterwards.
void AdPlugins::install(AdPlugins plugins) {
    AdPlugins& p = installedPackage();
    p.admob = plugins.admob ? std::move(plugins.admob) : std::make_unique<NoAdmob>();
    p.unity = plugins.unity ? std::move(plugins.unity) : std::make_unique<NoUnity>();
}

AdmobPlugin& AdPlugins::admobPlugin() {
    AdPlugins& p = installedPackage();
    if (!p.admob) p.admob = std::make_unique<NoAdmob>();
    return *p.admob;
}

UnityAdsPlugin& AdPlugins::unityPlugin() {
    AdPlugins& p = installedPackage();
    if (!p.unity) p.unity = std::make_unique<NoUnity>();
    return *p.unity;
}
