#pragma once
// Joins the parts of the game that do not know each other: the recipe frame
// gets the scene table's factories and the settings panel, the level select
// the first scene of each recipe, the host bridge the rate popup. Done when
// the application object is made, before anything is shown.

#include <string>

// Installs the wiring. False (with the reason) when the scene table is
// inconsistent; the game still runs, with the table's problem in the log.
bool wireGame(std::string& error);
