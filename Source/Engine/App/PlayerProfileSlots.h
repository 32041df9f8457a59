// How the game-setup memory of a profile names a slot's race: by the race's name, in and out.
#pragma once

#include <string>

typedef const char* PlayerSlotRaceIn;
typedef std::string PlayerSlotRace;
