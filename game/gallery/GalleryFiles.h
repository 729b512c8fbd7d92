#pragma once
// The gallery's files: their names (which carry the treat's id, recipe and
// date, so a treat can be taken back when its index row is lost), the check
// that a PNG file is whole, and the one way they are written.
//
//   gallery/treat-<id>-<recipe>-<YYYYMMDD>.png         the picture as saved
//   gallery/treat-<id>-<recipe>-<YYYYMMDD>-thumb.png   its thumbnail
//   gallery/treat-...png.tmp-<pid>-<n>                 a write under way (SafeFile)

#include <cstdint>
#include <string>
#include <vector>

namespace gallery_files {

// "gallery/treat-..." for a treat; date as YYYY-MM-DD.
std::string name(int64_t id, int recipe, const std::string& date, bool thumbnail);
// True only for a name that name() makes (relative, under "gallery/").
bool isOurName(const std::string& relative);

struct Found {
    std::string path;      // full
    std::string relative;  // "gallery/..."
    bool temporary = false;  // a write under way, or one a kill cut off
    bool thumbnail = false;
    int64_t id = 0;
    int recipe = 0;
    std::string date;  // YYYY-MM-DD
};
// The files of ours in `folder` (others are left alone).
std::vector<Found> scan(const std::string& folder);

// The file starts as a PNG and ends with its closing chunk.
bool isWholePng(const std::string& path);

// The game's one safe write (engine/services/SafeFile.h): a new temporary
// beside `path`, synced, renamed over it.
bool writeWhole(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace gallery_files
