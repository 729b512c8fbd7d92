#include "platform/common/NodeDump.h"

#include "engine/services/FileUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "platform/common/JsonWriter.h"

namespace zv {

namespace {

// Types the engine itself defines; a game layer reports a name of its own.
bool isEngineType(const char* type) {
    static const char* kEngineTypes[] = {
        "Node",         "Scene",          "Layer",        "LayerColor",    "Sprite",       "ProgressTimer",
        "ClippingNode", "RenderTexture",  "ParticleSystem", "ParticleSystemQuad", "ScrollView", "Menu",
        "MenuItem",     "MenuItemImage",  "TransitionScene", "TransitionFade",
    };
    for (const char* t : kEngineTypes)
        if (std::strcmp(type, t) == 0) return true;
    return false;
}

double roundTiny(double v) {
    // Transforms leave values like 1e-13 where the answer is 0; print them as 0
    // so rotating through 360 degrees and back reads the same.
    return std::abs(v) < 1e-6 ? 0.0 : v;
}

}  // namespace

Scene* sceneForDump() {
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    if (auto* transition = dynamic_cast<TransitionScene*>(scene)) {
        if (transition->getInScene()) scene = transition->getInScene();
    }
    return scene;
}

std::string sceneLayerName(Scene* scene) {
    if (!scene) return {};
    for (Node* child : scene->getSortedChildren()) {
        if (!isEngineType(child->getTypeName())) return child->getTypeName();
    }
    return scene->getTypeName();
}

namespace {

// Carries the parent's world transform and shown state down the tree, so the
// dump costs one step per node instead of a walk to the root for each.
void writeNode(JsonWriter& out, Node& node, const AffineTransform& parentToWorld, bool parentShown) {
    const AffineTransform toWorld = parentToWorld.concat(node.getNodeToParentTransform());
    const bool shown = parentShown && node.isVisible();
    out.beginObject();
    out.key("type").value(node.getTypeName());
    out.key("name").value(node.getName());
    out.key("tag").value(node.getTag());
    // A picture of the writable folder (a treat) is named as "<data>/NAME": the
    // folder may lie in the parent's home folder, and a dump is passed around.
    const std::string& picture = node.getPictureName();
    if (!picture.empty() && picture.front() == '/')
        out.key("picture").value(FileUtils::getInstance()->sharedPath(picture));
    else
        out.key("picture").value(picture);
    out.key("z").value(node.getLocalZOrder());
    out.key("visible").value(node.isVisible());
    out.key("shown").value(shown);
    out.key("opacity").value(static_cast<int>(node.getOpacity()));
    out.key("pos").beginArray().value(roundTiny(node.getPositionX())).value(roundTiny(node.getPositionY())).endArray();
    const Size& size = node.getContentSize();
    Rect box = toWorld.applyToRect(Rect(0, 0, size.width, size.height));
    out.key("box")
        .beginArray()
        .value(roundTiny(box.origin.x))
        .value(roundTiny(box.origin.y))
        .value(roundTiny(box.size.width))
        .value(roundTiny(box.size.height))
        .endArray();
    out.key("scale").beginArray().value(roundTiny(node.getScaleX())).value(roundTiny(node.getScaleY())).endArray();
    out.key("rotation").value(roundTiny(node.getRotation()));
    out.key("children").beginArray();
    for (Node* child : node.getSortedChildren()) writeNode(out, *child, toWorld, shown);
    out.endArray();
    out.endObject();
}

}  // namespace

void writeNodeJson(JsonWriter& out, Node& node) {
    Node* parent = node.getParent();
    writeNode(out, node, parent ? parent->getNodeToWorldTransform() : AffineTransform::identity(),
              !parent || parent->isShown());
}

}  // namespace zv
