#pragma once
// The scene-tree part of the automation dump.

#include <string>

namespace zv {

class JsonWriter;
class Node;
class Scene;

// The scene whose tree the dump shows: the running one, or during a
// transition the arriving one.
Scene* sceneForDump();
// The class name of a scene's layer: the type of its first child that is not a
// plain engine type (game layers report their class, "Candy_View_1"); the
// scene's own type when there is none. Empty without a scene.
std::string sceneLayerName(Scene* scene);
// One node and its subtree, children in draw order.
void writeNodeJson(JsonWriter& out, Node& node);

}  // namespace zv
