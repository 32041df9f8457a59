// What the universe library's shared functions ask of each edition: whether the game is a
// multiplayer one (pause and slow motion do nothing there) and whether a script's volume may join
// the universe, each edition's LuaUniverse_library.cpp defines; and what those files share.
#pragma once

#include <cstdint>

class Ent;
class ReactiveFleet;
class Volume;

namespace luauniverse::edition {

bool MultiplayerGame();
// Whether a script's new volume may join the universe.
bool CanJoin(const Volume& volume);

// Shared (LuaUniverse.cpp): takes a script's volume, adding it to the universe's awake objects or
// deleting it when it cannot join; a reactive-fleet figure, 0 outside a game; an event pointer on the
// object, its number (the object's id; 0 without the universe's pointers).
void AddVolume(Volume* volume);
float FleetValue(float (ReactiveFleet::*read)() const);
uint32_t AddPointer(const Ent& object, unsigned int colour, float radius);

}  // namespace luauniverse::edition
