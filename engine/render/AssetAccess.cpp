#include "engine/render/AssetAccess.h"

#include <filesystem>
#include <fstream>

namespace zv::assets {

std::string resolve(const std::string& name) {
    if (name.empty()) return {};
    std::error_code ec;
    if (std::filesystem::is_regular_file(name, ec)) return name;
    return {};
}

bool readBytes(const std::string& fullPath, std::vector<uint8_t>& out) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::string writablePathFor(const std::string& name) {
    if (name.empty()) return {};
    return name;
}

void recordWritten(const std::string&) {}

}  // namespace zv::assets
