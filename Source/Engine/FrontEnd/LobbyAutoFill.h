// The player slots of a game started from the command line, filled the way the lobby would fill
// them: slot 0 the local human, every missing slot a computer player, races from the level.
#pragma once

// Slot 0 becomes a human on team 0 with slot 0's network id (and the current profile's name when
// there is a profile); every open slot above it a computer player "CPU<slot>" with that network id
// on the first team not yet taken. Other slots stay as they are. Nothing without game settings.
void Lobby_AutoFillGameSettings();
// Each human or computer slot takes the race the level gives its slot index, when it gives one.
// Nothing without game settings or a level.
void Lobby_AutoSetRaceFromLevel();
