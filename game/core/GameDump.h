#pragma once
// The game's sections of the automation dump, each a map by name: `metrics`
// (every screen metric of start-up), `globals` (every choice global, flag,
// counter and ad order; arrays as arrays) and `host` (the host record:
// [{t, call, args[, result]}]). The host binary registers them with the dump.

#include "engine/base/Value.h"

zv::Value metricsDumpSection();
zv::Value globalsDumpSection();
zv::Value hostDumpSection();
// How much of the host record the host section holds: {"window": N, "dropped": M}.
zv::Value hostRecordsDumpSection();
