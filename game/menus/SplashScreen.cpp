/*
 * Shows one picture for 2.5 seconds, then starts the ad plug-ins through the host bridge and
 * replaces itself with the main menu. init schedules goToMainMenu, which is public as well; left_
 * turns a second call into nothing.
 */
#include "game/menus/SplashScreen.h"

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/host/CommanBridge.h"
#include "game/menus/Main_Scrren.h"
#include "game/menus/MenuCommon.h"

using namespace layout;
using namespace menu_layout;

zv::Scene* SplashScreen::createScene() {
    zv::Scene* scene = zv::Scene::create();
    if (!scene) return nullptr;
    // If the layer cannot be made, the caller still gets a scene, just an empty one.
    if (SplashScreen* layer = create()) scene->addChild(layer);
    return scene;
}

SplashScreen* SplashScreen::create() { return zv::createAutoreleased<SplashScreen>(); }

bool SplashScreen::init() {
    if (!zv::Layer::init()) return false;
    picture_ = zv::Sprite::create(Layout::kPicture);
    picture_->setPosition(L(Layout::kX, Layout::kY));
    coverVisibleArea(picture_);
    addChild(picture_, Layout::kZ);
    scheduleOnce([this](float) { goToMainMenu(); }, Layout::kMenuDelay, "goToMainMenu");
    return true;
}

void SplashScreen::goToMainMenu() {
    if (left_) return;
    left_ = true;
    CommanBridge* bridge = CommanBridge::getInstance();
    // Initialising comes before loading, and both before the menu scene is created.
    bridge->initAdPlugins();
    bridge->loadAdPlugins();
    if (zv::Scene* menu = Main_Scrren::createScene()) zv::Director::getInstance()->replaceScene(menu);
}
