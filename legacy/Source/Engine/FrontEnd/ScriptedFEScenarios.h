// The scripted front end's list of multiplayer levels: pairs of level name and level id, as the
// level manager lists them, refilled when the script changes the rules.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using ScriptedFEScenarios = std::vector<std::pair<std::string, int32_t>>;
