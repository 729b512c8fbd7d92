#pragma once
// The player's choice globals by name, for automation: a script's `open`
// sets them before it shows a scene. Only the choices scenes leave for each
// other can be set, each within the values the game gives it.

#include <string>
#include <vector>

// Sets the global `name` from `text` (a whole number, or for an array global
// comma-separated whole numbers filling its slots from slot 0, which the game
// leaves unused; the slots not given are 0). False with the reason when the name is not a
// settable global or the value is not one the game can hold; nothing changes then.
bool setGlobalByName(const std::string& name, const std::string& text, std::string& error);
// Checks the same without changing anything.
bool checkGlobalByName(const std::string& name, const std::string& text, std::string& error);
// The names that can be set, for messages and docs.
std::vector<std::string> settableGlobalNames();
