// How the game-setup memory of a profile names a slot's race: by the race's number, in and out.
#pragma once

typedef int PlayerSlotRaceIn;
typedef int PlayerSlotRace;
