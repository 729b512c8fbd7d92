/*
 * Gives a test a temporary folder, whole-file reads and writes in binary, and a log sink whose
 * lines it can search. Both classes tie something outside to their lifetime, so scope decides when
 * the folder goes and the sink is cleared.
 */
#pragma once
// Small helpers for the services tests: a scratch folder and a log capture.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace zvtest {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zv-services-XXXXXX").string();
        // mkdtemp fills in the X's in place. If it fails, path_ stays empty and the destructor
        // removes nothing.
        if (char* made = ::mkdtemp(pattern.data())) path_ = made;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the same folder a second time.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so the bytes can be read back at
    // once.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Collects log lines at warning level and above while it lives.
class LogCapture {
public:
    LogCapture() {
        zv::setLogSink([this](zv::LogLevel level, const std::string& line) {
            if (level >= zv::LogLevel::Warn) lines_.push_back(line);
        });
    }
    // This clears the sink and does not restore an earlier one, so captures must not overlap.
    ~LogCapture() { zv::setLogSink({}); }
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& part) const {
        for (const auto& l : lines_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::string all() const {
        std::string out;
        for (const auto& l : lines_) out += l + "\n";
        return out;
    }

private:
    std::vector<std::string> lines_;
};

}  // namespace zvtest
