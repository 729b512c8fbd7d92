/*
 * Turns names from the game into paths inside the search paths or the writable folder, and does
 * the reading, writing and record keeping on top of that. Reads go through readablePathFor, which
 * tries the search paths and then the writable folder; writes, removals and new folders go through
 * writablePathFor, which knows the writable folder alone. Both folder settings are stored absolute
 * and ending in a slash, so a relative name can simply be appended. Changes to them raise a
 * counter shared by all instances, which tells callers that remembered paths may be stale.
 */
#include "engine/services/FileUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/base/Log.h"
#include "engine/services/SafeFile.h"

namespace zv {

namespace fs = std::filesystem;

namespace {

std::unique_ptr<FileUtils>& sharedFiles() {
    static std::unique_ptr<FileUtils> files;
    return files;
}

std::string withSlash(std::string p) {
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}

// A relative name that stays below the folder it is joined onto: no "..", not
// absolute, no NUL.
bool isSafeRelative(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\0') != std::string::npos) return false;
    // Compared part by part, so "a..b/c" passes while "a/../b" is refused.
    for (const fs::path& part : fs::path(name))
        if (part == "..") return false;
    return true;
}

// True when path lies inside folder, both taken lexically (so ".." in path is
// resolved before the comparison).
bool isInside(const std::string& path, const std::string& folder) {
    // An empty folder would otherwise match everything, since the loop below would have nothing to
    // compare.
    if (folder.empty()) return false;
    fs::path p = fs::path(path).lexically_normal();
    fs::path f = fs::path(folder).lexically_normal();
    // "/a/b/" normalizes with an empty last part that no file path would match, so it is cut to
    // "/a/b".
    if (f.filename().empty()) f = f.parent_path();
    auto pi = p.begin(), fi = f.begin();
    // Whole parts are compared, not characters: with folder "/a/b", "/a/b/c" is inside, while
    // "/a/bc" and "/a/b/../c" are not.
    for (; fi != f.end(); ++fi, ++pi)
        if (pi == p.end() || *pi != *fi) return false;
    // Something must remain after the folder's own parts, so "/a/b" is not inside "/a/b".
    return pi != p.end();
}

std::string absoluteFolder(const std::string& folder) {
    std::error_code ec;
    fs::path p = fs::absolute(folder, ec);
    // If the absolute path cannot be found, the folder is used as given, still normalized and
    // ending in a slash.
    return withSlash((ec ? fs::path(folder) : p).lexically_normal().string());
}

bool readWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}


}  // namespace

FileUtils* FileUtils::getInstance() {
    auto& f = sharedFiles();
    if (!f) f = std::make_unique<FileUtils>();
    return f.get();
}

namespace {
// Kept outside the instance so that it goes on counting when the shared instance is destroyed and
// made again; a remembered version then cannot match by accident.
uint64_t resolutionVersion = 1;
}

uint64_t FileUtils::getResolutionVersion() { return resolutionVersion; }

void FileUtils::destroyInstance() {
    sharedFiles().reset();
    ++resolutionVersion;
}

FileUtils::FileUtils() { ++resolutionVersion; }

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    // Raised here as well as in addSearchPath, because an empty list clears the paths without
    // adding one.
    ++resolutionVersion;
    searchPaths_.clear();
    for (const std::string& p : paths) addSearchPath(p);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (path.empty()) return;
    std::string folder = absoluteFolder(path);
    // A folder already listed keeps its place, even when front is asked for, and the version stays
    // the same because nothing resolves differently.
    for (const std::string& p : searchPaths_)
        if (p == folder) return;
    ++resolutionVersion;
    if (front)
        searchPaths_.insert(searchPaths_.begin(), folder);
    else
        searchPaths_.push_back(folder);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    std::error_code ec;
    if (name[0] == '/') {
        // Takes the default path directly instead of calling getWritablePath, so a lookup does not
        // create the folder.
        bool allowed = isInside(name, writablePath_.empty() ? defaultWritablePath() : writablePath_);
        for (const std::string& dir : searchPaths_) allowed = allowed || isInside(name, dir);
        if (!allowed) {
            ZV_LOG_WARN("files: \"%s\" refused: outside the asset and writable folders", name.c_str());
            return {};
        }
        std::string p = fs::path(name).lexically_normal().string();
        return fs::is_regular_file(p, ec) ? p : std::string();
    }
    if (!isSafeRelative(name)) {
        ZV_LOG_WARN("files: \"%s\" refused: a name may not climb out of its folder", name.c_str());
        return {};
    }
    // The first folder holding a regular file wins, so the order of the search paths decides
    // between files of the same name; a directory of that name is passed over.
    for (const std::string& dir : searchPaths_) {
        std::string p = dir + name;
        if (fs::is_regular_file(p, ec)) return p;
    }
    return {};
}

namespace {
std::string& appFolder() {
    static std::string name = "zv-app";
    return name;
}
}  // namespace

void FileUtils::setAppFolderName(const std::string& name) {
    // The name must be a single path part; anything else leaves the earlier name in force.
    if (!name.empty() && isSafeRelative(name) && name.find('/') == std::string::npos) appFolder() = name;
}

const std::string& FileUtils::appFolderName() { return appFolder(); }

std::string FileUtils::shownPath(const std::string& path) {
    const char* home = std::getenv("HOME");
    if (!home || *home != '/') return path;
    std::string prefix(home);
    while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
    // A home of "/" is left out, since it would turn each absolute path into a "~" path.
    if (prefix.size() <= 1 || path.compare(0, prefix.size(), prefix) != 0) return path;
    if (path.size() == prefix.size()) return "~";
    // The prefix must end at a part boundary: with home "/home/u", "/home/u/x" becomes "~/x" but
    // "/home/u2/x" stays as it is.
    if (path[prefix.size()] != '/') return path;
    return "~" + path.substr(prefix.size());
}

std::string FileUtils::sharedPath(const std::string& path) const {
    const std::string writable = getWritablePath();
    if (!writable.empty() && path.size() > writable.size() && path.compare(0, writable.size(), writable) == 0)
        return "<data>/" + path.substr(writable.size());
    return shownPath(path);
}

std::string FileUtils::defaultWritablePath() {
    const std::string& app = appFolder();
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return withSlash(xdg) + app + "/";
    if (const char* home = std::getenv("HOME"); home && *home) return withSlash(home) + ".local/share/" + app + "/";
    return "/tmp/" + app + "/";
}

void FileUtils::setWritablePath(const std::string& path) {
    ++resolutionVersion;
    // An empty path returns to the default, which is then worked out anew on each use.
    writablePath_ = path.empty() ? std::string() : absoluteFolder(path);
}

std::string FileUtils::getWritablePath() const {
    std::string p = writablePath_.empty() ? defaultWritablePath() : writablePath_;
    std::error_code ec;
    if (!fs::is_directory(p, ec)) {
        fs::create_directories(p, ec);
        // A failure is only logged; the path is returned anyway, and later writes report their own
        // errors.
        if (ec)
            ZV_LOG_WARN("files: cannot create the writable folder %s: %s", shownPath(p).c_str(), ec.message().c_str());
    }
    return p;
}

std::string FileUtils::writablePathFor(const std::string& name) const {
    if (name.empty()) return {};
    std::string folder = getWritablePath();
    if (name[0] == '/') {
        if (!isInside(name, folder)) {
            ZV_LOG_WARN("files: \"%s\" refused: outside the writable folder", name.c_str());
            return {};
        }
        // Normalized after the check, so the caller gets the same path that isInside compared. The
        // file itself need not exist yet.
        return fs::path(name).lexically_normal().string();
    }
    if (!isSafeRelative(name)) {
        ZV_LOG_WARN("files: \"%s\" refused: a name may not climb out of the writable folder", name.c_str());
        return {};
    }
    return folder + name;
}

std::string FileUtils::readablePathFor(const std::string& name) const {
    std::string p = fullPathForFilename(name);
    if (!p.empty()) return p;
    // Absolute names stop here, because fullPathForFilename has already looked in the writable
    // folder for them.
    if (name.empty() || name[0] == '/' || !isSafeRelative(name)) return {};
    std::error_code ec;
    std::string w = getWritablePath() + name;
    return fs::is_regular_file(w, ec) ? w : std::string();
}

bool FileUtils::isFileExist(const std::string& name) const { return !readablePathFor(name).empty(); }

bool FileUtils::isDirectoryExist(const std::string& path) const {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool FileUtils::createDirectory(const std::string& path) const {
    std::string target = writablePathFor(path);
    if (target.empty()) return false;
    std::error_code ec;
    fs::create_directories(target, ec);
    // Asks for the result rather than reading the error, so a folder that was already there counts
    // as success.
    return fs::is_directory(target, ec);
}

bool FileUtils::removeFile(const std::string& name) const {
    std::string target = writablePathFor(name);
    std::error_code ec;
    // False also when there was nothing to remove.
    return !target.empty() && fs::remove(target, ec);
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string p = readablePathFor(name);
    std::string out;
    // An empty file and a missing one both give an empty string; use isFileExist to tell them
    // apart.
    if (p.empty() || !readWholeFile(p, out)) return {};
    return out;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::string s = getStringFromFile(name);
    return std::vector<uint8_t>(s.begin(), s.end());
}

bool FileUtils::writeBytes(const char* data, size_t size, const std::string& name) {
    std::string target = writablePathFor(name);
    if (target.empty()) return false;
    std::error_code ec;
    // The error is not looked at here: if the parent folder is unusable, the write below decides
    // the result.
    fs::create_directories(fs::path(target).parent_path(), ec);
    std::string why;
    if (!writeFileSafely(target, data, size, &why)) {
        ZV_LOG_WARN("files: cannot write %s: %s", target.c_str(), why.c_str());
        return false;
    }
    // Reached only after a successful write, so failed ones never enter the record.
    recordWrittenFile(target);
    return true;
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& name) {
    return writeBytes(data.data(), data.size(), name);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& name) {
    return writeBytes(reinterpret_cast<const char*>(data.data()), data.size(), name);
}

ValueMap FileUtils::getValueMapFromFile(const std::string& name) const {
    std::string p = readablePathFor(name);
    std::string text;
    // Reads the file itself instead of calling getStringFromFile, so that an empty file goes to
    // the parser and only an unreadable one is reported as not found.
    if (p.empty() || !readWholeFile(p, text)) {
        ZV_LOG_WARN("files: property list \"%s\" not found", name.c_str());
        return {};
    }
    return getValueMapFromString(text);
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& name) const {
    std::string p = readablePathFor(name);
    std::string text;
    if (p.empty() || !readWholeFile(p, text)) {
        ZV_LOG_WARN("files: property list \"%s\" not found", name.c_str());
        return {};
    }
    return getValueVectorFromString(text);
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& name) {
    return writeStringToFile(getStringFromValueMap(map), name);
}

bool FileUtils::writeValueVectorToFile(const ValueVector& vector, const std::string& name) {
    return writeStringToFile(getStringFromValueVector(vector), name);
}

void FileUtils::recordWrittenFile(const std::string& name) {
    if (name.empty()) return;
    std::string n = name;
    if (n[0] == '/') {
        std::string folder = writablePath_.empty() ? defaultWritablePath() : writablePath_;
        std::string normal = fs::path(n).lexically_normal().string();
        // The folder ends in a slash, so cutting its length leaves "save/a.xml" from
        // "<folder>/save/a.xml". Absolute paths elsewhere are recorded whole.
        if (isInside(normal, folder)) n = normal.substr(folder.size());
    }
    written_.push({now_ ? now_() : 0.0, n});
}

void FileUtils::recordMissingAsset(const std::string& name) {
    // A linear search keeps the names in the order they were first missed, which a set would lose.
    for (const auto& m : missing_)
        if (m == name) return;
    missing_.push_back(name);
}

}  // namespace zv
