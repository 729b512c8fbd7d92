#pragma once
// The script's `open SCENE [NAME=VALUE ...]`: the host knows no scene and no
// global, so the game hands in the function that checks and carries it out.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zv {

using ScriptAssignments = std::vector<std::pair<std::string, std::string>>;

// Checks (`apply` false: at parse time, changing nothing) or carries out
// (`apply` true: set the globals, then show the scene without a fade) an
// `open` line. False with the reason when the scene, a global or a value is
// unknown or bad.
using ScriptOpenHandler =
    std::function<bool(const std::string& scene, const ScriptAssignments& globals, bool apply, std::string& error)>;

void setScriptOpenHandler(ScriptOpenHandler handler);
const ScriptOpenHandler& scriptOpenHandler();

// Whether an `open` can run yet: false with the reason while the game is
// still starting up. The runner then lets frames pass until it can, for at
// most kScriptOpenWaitSeconds, and else stops with that reason. No hook: always.
using ScriptOpenReady = std::function<bool(std::string& why)>;
inline constexpr double kScriptOpenWaitSeconds = 10.0;
void setScriptOpenReady(ScriptOpenReady ready);
const ScriptOpenReady& scriptOpenReady();

}  // namespace zv
