#pragma once
// The most recent records of something the engine keeps for automation (effects
// played, files written, message boxes shown): a fixed window, so a long run's
// memory and dump stay flat, and a count of the older records let go.

#include <cstddef>
#include <deque>
#include <utility>

namespace zv {

template <typename T>
class RecordWindow {
public:
    static constexpr size_t kSize = 2000;

    void push(T record) {
        records_.push_back(std::move(record));
        if (records_.size() > kSize) {
            records_.pop_front();
            ++dropped_;
        }
    }
    void clear() {
        records_.clear();
        dropped_ = 0;
    }
    const std::deque<T>& records() const { return records_; }
    unsigned long long dropped() const { return dropped_; }

private:
    std::deque<T> records_;
    unsigned long long dropped_ = 0;
};

}  // namespace zv
