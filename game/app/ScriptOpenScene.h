#pragma once
// The game's side of the script's `open SCENE [NAME=VALUE ...]`: the scene
// is looked up in the scene table, the globals are set by name, and the scene
// replaces the running one at once (no fade, the touch gate open).

#include <string>

#include "platform/common/ScriptOpen.h"

bool openSceneFromScript(const std::string& scene, const zv::ScriptAssignments& globals, bool apply,
                         std::string& error);
