#pragma once
// The few file services the drawing code needs, in one place: resolving a
// picture or particle file by name, reading bytes, and the writable folder.

#include <cstdint>
#include <string>
#include <vector>

namespace zv::assets {

// Full path of an asset by name (absolute names as they are), empty when not found.
std::string resolve(const std::string& name);
bool readBytes(const std::string& fullPath, std::vector<uint8_t>& out);
// Where a file written by the engine goes: relative names into the writable
// folder, absolute paths as they are. Empty when the name is not acceptable.
std::string writablePathFor(const std::string& name);
// Adds a written file to the record the automation dump lists.
void recordWritten(const std::string& name);
// Adds a name to the files' record of assets asked for and not found.
void recordMissing(const std::string& name);

}  // namespace zv::assets
