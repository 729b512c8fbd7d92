/*
 * Makes, recognises, lists, checks and writes the files of the gallery folder. name() and the
 * pattern in treatName() describe the same format from two sides, so a change to one needs the
 * same change in the other. scan() reads a treat's id, recipe and date back out of the names that
 * match.
 */
#include "game/gallery/GalleryFiles.h"


#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>

#include "engine/base/Log.h"
#include "engine/services/SafeFile.h"

namespace fs = std::filesystem;

namespace gallery_files {

namespace {

// The groups are used by number in scan(): 1 is the id, 2 the recipe, 3 to 5 year, month and day,
// 6 the thumbnail suffix.
const std::regex& treatName() {
    static const std::regex re(R"(treat-([0-9]{1,12})-([1-4])-([0-9]{4})([0-9]{2})([0-9]{2})(-thumb)?\.png)");
    return re;
}
}  // namespace

// Keeps only the digits of the date: id 7, recipe 2 and "2000-01-05" give
// "gallery/treat-7-2-20000105.png".
std::string name(int64_t id, int recipe, const std::string& date, bool thumbnail) {
    std::string digits;
    for (char c : date)
        if (c >= '0' && c <= '9') digits += c;
    // Written by the game, never an asset: the suffix is put together here.
    return "gallery/treat-" + std::to_string(id) + "-" + std::to_string(recipe) + "-" + digits +
           (thumbnail ? "-thumb" : "") + ".png";
}

bool isOurName(const std::string& relative) {
    static const std::string prefix = "gallery/";
    return relative.compare(0, prefix.size(), prefix) == 0 &&
           std::regex_match(relative.substr(prefix.size()), treatName());
}

std::vector<Found> scan(const std::string& folder) {
    std::vector<Found> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // is_regular_file() follows links, so a dangling link passes only through the second test;
        // it is listed too and can be removed.
        if (!it->is_regular_file(ec) && !it->is_symlink(ec)) continue;
        const std::string file = it->path().filename().string();
        Found f;
        f.path = it->path().string();
        f.relative = "gallery/" + file;
        std::smatch m;
        if (zv::isGameTemporaryName(file)) {
            f.temporary = true;
        } else if (std::regex_match(file, m, treatName())) {
            // The pattern allows at most 12 digits, so stoll() cannot overflow.
            f.id = std::stoll(m[1].str());
            f.recipe = std::stoi(m[2].str());
            f.date = m[3].str() + "-" + m[4].str() + "-" + m[5].str();
            f.thumbnail = m[6].matched;
        } else {
            continue;
        }
        found.push_back(std::move(f));
    }
    return found;
}

bool isWholePng(const std::string& path) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static const unsigned char kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
    std::error_code ec;
    // symlink_status() does not follow links, so a link is refused even when it points to a whole
    // picture.
    if (!fs::is_regular_file(fs::symlink_status(path, ec))) return false;
    std::ifstream in(path, std::ios::binary);
    unsigned char head[8] = {}, tail[12] = {};
    if (!in.read(reinterpret_cast<char*>(head), 8)) return false;
    // In a file shorter than 12 bytes this seek fails, and so does the read after it.
    in.seekg(-12, std::ios::end);
    if (!in.read(reinterpret_cast<char*>(tail), 12)) return false;
    return std::memcmp(head, kSignature, 8) == 0 && std::memcmp(tail, kEnd, 12) == 0;
}

bool writeWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string error;
    if (zv::writeFileSafely(path, bytes.data(), bytes.size(), &error)) return true;
    ZV_LOG_WARN("gallery: cannot write %s: %s", path.c_str(), error.c_str());
    return false;
}

}  // namespace gallery_files
