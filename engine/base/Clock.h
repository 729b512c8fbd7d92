#pragma once
// Wall clock and calendar date, with an override for tests and automation: a
// fixed start date whose time of day then runs with the engine's virtual time
// (the director advances it every frame), so scripted runs are reproducible.

#include <cstdint>

namespace zv {

// A local calendar date in the C library's terms.
struct LocalDate {
    int yearsSince1900 = 0;  // 2024 -> 124
    int month = 0;           // 0-11
    int day = 1;             // 1-31
    bool operator==(const LocalDate&) const = default;
};

class Clock {
public:
    // Milliseconds since the Unix epoch: the real clock, or the fixed date's
    // midnight (local time) plus the virtual time advanced since it was set.
    static int64_t nowMillis();
    // Today's local date (from nowMillis()).
    static LocalDate today();

    // Fixes the date; year as in 2024, month 1-12, day 1-31. A date that does not
    // exist is normalised the way mktime does (31 April -> 1 May).
    static void setFixedDate(int year, int month1to12, int day);
    static void clearFixedDate();
    static bool hasFixedDate();
    // The director calls this with each frame's dt; it only moves a fixed clock.
    static void advance(double seconds);
};

}  // namespace zv
