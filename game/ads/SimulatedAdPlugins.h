#pragma once
// AdMob and Unity Ads as the desktop and headless hosts simulate them, by the
// fill modes of --ads (see SimulatedHost.h). Calls and callbacks are recorded
// in the host record as "admob.show", "unity.finish", ... so an ad walk can be
// read from the dump.

#include "game/ads/AdPlugins.h"
#include "game/host/SimulatedHost.h"

AdPlugins makeSimulatedAdPlugins(SimulatedFill admob, SimulatedFill unity);
