// A player profile's effect levels pushed into the running systems: the graphics options
// (vertical sync, shadows, the simple hyperspace effect), battle scars, the lighting detail,
// greebles and the automatic level of detail. Game thread only.
#pragma once

#include <string>

#include "Source/Engine/App/PlayerProfileGameOptions.h"

// A profile's effect levels with its video options' vertical sync. Without a profile the default
// profile's apply: one shadow, scars, the full hyperspace effect, every light, greebles and the
// automatic level of detail, vertical sync off.
struct ProfileFXLevels : ProfileFXOptions {
    bool enableVsync = false;
};

namespace AppGameOptions {

// Applies `levels` (the graphics options' part only while they exist) and returns what was set,
// as the start-up log tells it: "shadows N asked, M drawn, full|simple hyperspace, scars on|off,
// light detail L, greebles on|off, automatic detail on|off, vsync on|off".
std::string Apply(const ProfileFXLevels& levels);

}  // namespace AppGameOptions
