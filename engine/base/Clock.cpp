/*
 * Answers with the system time or, while a date is fixed, with a base plus accumulated virtual
 * seconds. Both live in one state behind a mutex that is not recursive, so no method calls another
 * while holding it. today() is derived from nowMillis() and so follows the override too.
 */
#include "engine/base/Clock.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace zv {
namespace {

struct ClockState {
    std::mutex mutex;
    bool fixed = false;
    int64_t baseMillis = 0;
    double virtualSeconds = 0.0;
};

ClockState& state() {
    static ClockState s;
    return s;
}

}  // namespace

int64_t Clock::nowMillis() {
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        if (state().fixed)
            return state().baseMillis + static_cast<int64_t>(state().virtualSeconds * 1000.0);
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

LocalDate Clock::today() {
    const std::time_t secs = static_cast<std::time_t>(nowMillis() / 1000);
    std::tm tm{};
    localtime_r(&secs, &tm);
    return {tm.tm_year, tm.tm_mon, tm.tm_mday};
}

void Clock::setFixedDate(int year, int month1to12, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month1to12 - 1;
    tm.tm_mday = day;
    // -1 makes mktime work out for itself whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    std::lock_guard<std::mutex> lock(state().mutex);
    state().fixed = true;
    // A date mktime cannot represent falls back to the epoch.
    state().baseMillis = t == static_cast<std::time_t>(-1) ? 0 : static_cast<int64_t>(t) * 1000;
    state().virtualSeconds = 0.0;
}

void Clock::clearFixedDate() {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().fixed = false;
    state().virtualSeconds = 0.0;
}

bool Clock::hasFixedDate() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().fixed;
}

void Clock::advance(double seconds) {
    // Written as a negated test so that NaN is rejected along with zero and negative steps; a
    // fixed clock never runs backwards.
    if (!(seconds > 0.0)) return;
    std::lock_guard<std::mutex> lock(state().mutex);
    if (state().fixed) state().virtualSeconds += seconds;
}

}  // namespace zv
