#pragma once
// The game's side of the script's `open SCENE [NAME=VALUE ...]`: the scene
// is looked up in the scene table, the globals are set by name, and the scene
// replaces the running one at once (no fade, the touch gate open).

#include <string>

#include "platform/common/ScriptOpen.h"

bool openSceneFromScript(const std::string& scene, const zv::ScriptAssignments& globals, bool apply,
                         std::string& error);

// An `open` waits for the start-up the splash finishes (the ad plug-ins set up
// and listening, 2.5 s after launch): a scene opened before it would offer
// locks whose rewards never arrive, and the splash it replaces would never
// set them up at all.
bool sceneOpenReady(std::string& why);
