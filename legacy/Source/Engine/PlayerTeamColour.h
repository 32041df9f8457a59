// The team colour a player is given when it comes back from a saved game without one: the colours
// the game settings chose for its slot, handed to the view's team-colour registry, which answers
// with the handle the player keeps. The registry lives in the view, so the simulation reaches it
// through the one hook below, installed by the registry when it starts; without it the player's
// handle stays invalid. Presentation only: the handle is never read by the simulation's steps.
// Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Mathlib/vector4.h"

class Player;

namespace PlayerTeamColour {

// What a new registry entry is made of: base, stripe and trail colours and the badge's texture.
struct Colours {
    vector4 base = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    vector4 stripe = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    vector4 trail = vector4(1.0f, 1.0f, 1.0f, 1.0f);
    std::string badge;
};

// Registers the colours of a player index; the handle, or the invalid handle.
using AddFunction = uint32_t (*)(int32_t playerIndex, const Colours& colours);

void install(AddFunction add);
void uninstall();

// The colours the game settings give the player's slot: the slot's two colour triples over 255
// with alpha 1 and its badge for a slot whose colours were chosen, the trail colour the base;
// the registry's defaults (white, no badge) for the neutral player and any other slot.
Colours fromSettings(int32_t playerIndex);

// The player's colour registered through the hook when its handle is invalid; the handle it has.
uint32_t give(Player& player);

}  // namespace PlayerTeamColour
