#pragma once
// The one way the game writes a file: the bytes go to a temporary file beside
// the target, made new for this write (never one found there, never through a
// link planted at its name), synced, then renamed over the target, so a reader
// sees the old file or the new one and never half of one. Pictures, the
// property-list copy and every other file the game writes go through it.
//
// A temporary a killed run left behind carries the game's own suffix
// (".tmp-PID-N", or ".tmp" from older builds); removeStaleTemporaries() clears
// those of runs that are gone, at start-up.

#include <cstddef>
#include <string>

namespace zv {

// Writes `size` bytes to `target` (its folder must exist). False with `error`
// set when it could not; the target is then as it was.
bool writeFileSafely(const std::string& target, const void* data, size_t size, std::string* error = nullptr);

// The n-th temporary name this process gives `target` ("<target>.tmp-PID-n");
// a write tries the next free one of a few.
std::string temporaryName(const std::string& target, unsigned n);
// True for a file name of the game's temporaries (".tmp-PID-N", or ".tmp").
bool isGameTemporaryName(const std::string& fileName);

// Removes the game's temporaries of runs that have ended from `folder` (not
// below it). Returns how many were removed.
int removeStaleTemporaries(const std::string& folder);

}  // namespace zv
