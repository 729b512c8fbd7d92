/*
 * Thin wrappers that forward to the FileUtils singleton, whose search results and records they
 * share. An empty name stops in resolve and writablePathFor and gives an empty path.
 */
#include "engine/render/AssetAccess.h"

#include "engine/services/FileUtils.h"

namespace zv::assets {

std::string resolve(const std::string& name) {
    if (name.empty()) return {};
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(name);
    // A second chance for relative names alone. The existence check keeps the result empty for a
    // picture not saved yet.
    if (path.empty() && !name.empty() && name[0] != '/') {
        // Pictures the game saved itself (treat pictures) live in the writable folder.
        const std::string written = files->writablePathFor(name);
        if (!written.empty() && files->isFileExist(written)) path = written;
    }
    return path;
}

bool readBytes(const std::string& fullPath, std::vector<uint8_t>& out) {
    // Replaces what out held; an empty file counts as a failure.
    out = FileUtils::getInstance()->getDataFromFile(fullPath);
    return !out.empty();
}

std::string writablePathFor(const std::string& name) {
    if (name.empty()) return {};
    return FileUtils::getInstance()->writablePathFor(name);
}

void recordWritten(const std::string& name) { FileUtils::getInstance()->recordWrittenFile(name); }

void recordMissing(const std::string& name) { FileUtils::getInstance()->recordMissingAsset(name); }

}  // namespace zv::assets
