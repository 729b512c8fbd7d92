#include "platform/desktop/InstallLayout.h"

#include <filesystem>
#include <system_error>

namespace zv {

namespace {
// Relative to the executable's folder, the installed layout first: a build
// tree never has share/zuvirazov beside its game folder.
constexpr const char* kCandidates[] = {"../share/zuvirazov", "../assets"};
}  // namespace

std::string assetDirBeside(const std::string& executable) {
    namespace fs = std::filesystem;
    if (executable.empty()) return {};
    const fs::path folder = fs::path(executable).parent_path();
    for (const char* relative : kCandidates) {
        std::error_code ec;
        const fs::path candidate = (folder / relative).lexically_normal();
        if (fs::is_directory(candidate, ec)) return candidate.string();
    }
    return {};
}

std::string assetDirBesideExecutable() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : assetDirBeside(self.string());
}

}  // namespace zv
