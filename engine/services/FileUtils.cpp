#include "engine/services/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace zv {

// First version: plain reads and writes; confinement and property lists follow.
namespace fs = std::filesystem;

namespace {
std::unique_ptr<FileUtils>& sharedFiles() {
    static std::unique_ptr<FileUtils> files;
    return files;
}
}  // namespace

FileUtils* FileUtils::getInstance() {
    auto& f = sharedFiles();
    if (!f) f = std::make_unique<FileUtils>();
    return f.get();
}
void FileUtils::destroyInstance() { sharedFiles().reset(); }

FileUtils::FileUtils() = default;

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) { searchPaths_ = paths; }
void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front)
        searchPaths_.insert(searchPaths_.begin(), path);
    else
        searchPaths_.push_back(path);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    std::error_code ec;
    if (!name.empty() && name[0] == '/') return fs::is_regular_file(name, ec) ? name : std::string();
    for (const std::string& dir : searchPaths_) {
        fs::path p = fs::path(dir) / name;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

std::string FileUtils::defaultWritablePath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/zuvirazov/";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/zuvirazov/";
    return "/tmp/zuvirazov/";
}

void FileUtils::setWritablePath(const std::string& path) {
    writablePath_ = path;
    if (!writablePath_.empty() && writablePath_.back() != '/') writablePath_ += '/';
}

std::string FileUtils::getWritablePath() const {
    std::string p = writablePath_.empty() ? defaultWritablePath() : writablePath_;
    std::error_code ec;
    fs::create_directories(p, ec);
    return p;
}

std::string FileUtils::writablePathFor(const std::string& name) const {
    if (name.empty()) return {};
    if (name[0] == '/') return name;
    return getWritablePath() + name;
}

std::string FileUtils::readablePathFor(const std::string& name) const {
    std::string p = fullPathForFilename(name);
    if (!p.empty()) return p;
    std::error_code ec;
    std::string w = writablePathFor(name);
    return (!w.empty() && fs::is_regular_file(w, ec)) ? w : std::string();
}

bool FileUtils::isFileExist(const std::string& name) const { return !readablePathFor(name).empty(); }
bool FileUtils::isDirectoryExist(const std::string& path) const {
    std::error_code ec;
    return fs::is_directory(path, ec);
}
bool FileUtils::createDirectory(const std::string& path) const {
    std::error_code ec;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}
bool FileUtils::removeFile(const std::string& name) const {
    std::error_code ec;
    std::string w = writablePathFor(name);
    return !w.empty() && fs::remove(w, ec);
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string p = readablePathFor(name);
    if (p.empty()) return {};
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::string s = getStringFromFile(name);
    return std::vector<uint8_t>(s.begin(), s.end());
}

bool FileUtils::writeBytes(const char* data, size_t size, const std::string& name) {
    std::string p = writablePathFor(name);
    if (p.empty()) return false;
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    if (!out) return false;
    recordWrittenFile(p);
    return true;
}
bool FileUtils::writeStringToFile(const std::string& data, const std::string& name) {
    return writeBytes(data.data(), data.size(), name);
}
bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& name) {
    return writeBytes(reinterpret_cast<const char*>(data.data()), data.size(), name);
}

ValueMap FileUtils::getValueMapFromFile(const std::string& name) const {
    return getValueMapFromString(getStringFromFile(name));
}
ValueVector FileUtils::getValueVectorFromFile(const std::string& name) const {
    return getValueVectorFromString(getStringFromFile(name));
}
bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& name) {
    return writeStringToFile(getStringFromValueMap(map), name);
}
bool FileUtils::writeValueVectorToFile(const ValueVector& vector, const std::string& name) {
    return writeStringToFile(getStringFromValueVector(vector), name);
}
ValueMap FileUtils::getValueMapFromString(const std::string&) { return {}; }
ValueVector FileUtils::getValueVectorFromString(const std::string&) { return {}; }
std::string FileUtils::getStringFromValueMap(const ValueMap&) { return {}; }
std::string FileUtils::getStringFromValueVector(const ValueVector&) { return {}; }

void FileUtils::recordWrittenFile(const std::string& name) {
    std::string n = name;
    std::string w = getWritablePath();
    if (n.rfind(w, 0) == 0) n = n.substr(w.size());
    written_.push_back({now_ ? now_() : 0.0, n});
}

void FileUtils::recordMissingAsset(const std::string& name) {
    for (const auto& m : missing_)
        if (m == name) return;
    missing_.push_back(name);
}

}  // namespace zv
