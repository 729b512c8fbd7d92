#pragma once
// Helpers for the tests that run the real game binary.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Subprocess.h"

namespace zvtest {

inline std::string gameBinary() { return ZV_GAME_BINARY; }

// A fresh folder under the system's temp folder, removed at the end.
class TempDir {
public:
    explicit TempDir(const std::string& tag) {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("zv_hosts_" + tag + "_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Depth-first search of the dump's node tree.
inline const nlohmann::json* findNode(const nlohmann::json& node, const std::string& key, const std::string& value) {
    if (node.contains(key) && node[key].is_string() && node[key] == value) return &node;
    if (node.contains("children"))
        for (const auto& child : node["children"])
            if (const auto* found = findNode(child, key, value)) return found;
    return nullptr;
}

// The centre of a node's box, in script coordinates.
inline std::pair<double, double> centreOf(const nlohmann::json& node) {
    const auto& box = node["box"];
    return {box[0].get<double>() + box[2].get<double>() / 2, box[1].get<double>() + box[3].get<double>() / 2};
}

inline std::string tapLine(const nlohmann::json& node) {
    auto [x, y] = centreOf(node);
    std::ostringstream s;
    s << "tap " << x << " " << y << "\n";
    return s.str();
}

// The tap a grown-up makes on the open parental gate: its right answer, as the
// dump's "gate" section names it (empty when no gate is open).
inline std::string gateAnswerLine(const nlohmann::json& state) {
    const nlohmann::json& gate = state["gate"];
    if (!gate.is_object() || !gate.value("open", false)) return {};
    for (const auto& b : gate["buttons"])
        if (b["name"] == "GateAnswer" && b["value"] == gate["answer"]) return tapLine(b);
    return {};
}

// The arguments every run of the showcase in these tests uses.
inline std::vector<std::string> showcaseArgs(const std::string& dataDir, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {gameBinary(), "--headless", "--showcase", "--data-dir", dataDir,
                                     "--seed", "7", "--date", "2024-03-05"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The arguments a run of the game itself uses in these tests.
inline std::vector<std::string> gameArgs(const std::string& dataDir, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {gameBinary(), "--headless", "--data-dir", dataDir,
                                     "--seed", "7", "--date", "2024-03-05"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

}  // namespace zvtest
