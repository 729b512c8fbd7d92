#pragma once
// Setting up the engine's services for a run of the game: where pictures come
// from and where files go, the store, the seed and the date; the host clock
// behind every recorded time; and script writes into the store.

#include <functional>
#include <string>

#include "platform/common/LaunchOptions.h"

namespace zv {

struct ScriptCommand;

// $XDG_DATA_HOME/zuvirazov, else ~/.local/share/zuvirazov (else ./zuvirazov-data).
std::string defaultDataDir();
// The writable folder a run uses: --data-dir, else defaultDataDir(); absolute.
std::string defaultDataDirFor(const LaunchOptions& options);

// True when `folder` is one of the game's asset folders; otherwise false with one
// line naming what is missing (an empty folder, a folder of something else).
bool checkAssetFolder(const std::string& folder, std::string& error);

// Asset folder (`--assets`, else `defaultAssetDir`), writable folder
// (`--data-dir`, else defaultDataDir(); created), the store opened in it, the
// seed (`--seed`, else 1 so runs repeat) and the fixed date (`--date`).
// False with a reason when the writable folder cannot be made.
bool setUpServices(const LaunchOptions& options, const std::string& defaultAssetDir, std::string& error);
// The folder of the writable folder where the renderer keeps its linked
// programs between runs (empty when there is no writable folder).
std::string programCacheFolder();

// Closes the store (it flushes).
void shutDownServices();

// Every time the engine records (files written, effects played, message
// boxes) comes from `now`; nullptr restores the services' defaults.
void installHostClock(std::function<double()> now);

// A script's `store KEY TYPE VALUE`: written and flushed.
void writeStoreValue(const ScriptCommand& command);

}  // namespace zv
