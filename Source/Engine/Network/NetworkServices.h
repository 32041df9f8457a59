// The network's per-game services that the game start-up list and the game-session task drive:
// pings (PingManager.h), balance statistics and the telemetry of matches (sync checking:
// SyncChecking.h).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Network/PingManager.h"
#include "Source/Engine/Network/SyncChecking.h"
#include "Source/Engine/Task.h"
#include "Source/SteamLobby/SteamPeer.h"


// The play-balance statistics file the designers balance the game with: with the option
// "dumpPlayBalanceStats", the end of every game writes "univstats-(<campaign>).csv" ("UNK" outside
// campaigns) to the log folder: how long the fighting lasted, the squadrons alive with their
// health, the ship types each player lost with their cost per ship, and the research each player
// completed. CR LF lines; numbers with "%f" have six decimals.
class PlayBalanceStats {
public:
    // The shut-down of the game start-up row "PlayBalanceStats", while the universe, statistics
    // and campaign still hold the game. True without the option; false when the file cannot be
    // made (nothing is written; the shut-down goes on).
    static bool Dump();
};

// One field of a telemetry event; its kind gives the suffix of its key when written: boolean,
// integer (Int32, Byte), long (Milliseconds64, Long64), float, string, platformid. A field of
// any other kind is left out.
struct GorvathField {
    enum Kind : int32_t { Bool = 0, Int32 = 1, Byte = 2, Milliseconds64 = 3, Long64 = 4, Double = 5, Text = 6, Id64 = 7 };
    Kind kind;
    const char* key;
    std::string text;
    uint64_t number;
    double real = 0.0;
};

// Queues a telemetry event for the maker's online service (Source/Engine/Network/PyrelInterface.h);
// any thread. Nothing is queued while the client is off.
void GorvathRaiseEvent(const char* name, std::initializer_list<GorvathField> fields);
void GorvathRaiseEvent(const char* name, const std::vector<GorvathField>& fields);
// The match's start, in milliseconds of GetCurrentTimeInMilliseconds (Source/Platform/Timer.h).
extern uint64_t g_MPMatchStartTime;
