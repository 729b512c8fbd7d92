#pragma once
// The warnings a test provokes about one subject (the lines naming it), kept
// while it lives; every other log line passes by.

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"

namespace zvtest {

struct WarningsAbout {
    explicit WarningsAbout(std::string subject) : subject_(std::move(subject)) {
        zv::setLogSink([this](zv::LogLevel level, const std::string& line) {
            if (level == zv::LogLevel::Warn && line.find(subject_) != std::string::npos) lines.push_back(line);
        });
    }
    ~WarningsAbout() { zv::setLogSink({}); }
    WarningsAbout(const WarningsAbout&) = delete;
    WarningsAbout& operator=(const WarningsAbout&) = delete;

    std::vector<std::string> lines;

private:
    std::string subject_;
};

}  // namespace zvtest
