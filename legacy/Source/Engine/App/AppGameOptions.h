// A player profile's effect levels pushed into the running systems: the graphics options
// (vertical sync, shadows, the simple hyperspace effect), battle scars, the lighting detail,
// greebles and the automatic level of detail. Game thread only.
#pragma once

#include <string>

struct ProfileFXLevels;

namespace AppGameOptions {

// Applies `levels` (the graphics options' part only while they exist) and returns what was set,
// as the start-up log tells it: "shadows N asked, M drawn, full|simple hyperspace, scars on|off,
// light detail L, greebles on|off, automatic detail on|off, vsync on|off".
std::string Apply(const ProfileFXLevels& levels);

}  // namespace AppGameOptions
