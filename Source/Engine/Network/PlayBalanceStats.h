// The play-balance statistics file the designers balance the game with: with the option
// "dumpPlayBalanceStats", the end of every game writes "univstats-(<campaign>).csv" ("UNK" outside
// campaigns) to the log folder: how long the fighting lasted, the ships alive with their health,
// the ship types each player lost with their cost per ship, and the research each player
// completed. CR LF lines; numbers with "%f" have six decimals.
#pragma once

#include <cstdint>
#include <string>

class LogFile;
class Player;
class ShipStatic;

class PlayBalanceStats {
public:
    // The shut-down of the game start-up row "PlayBalanceStats", while the universe, statistics
    // and campaign still hold the game. True without the option; false when the file cannot be
    // made (nothing is written; the shut-down goes on).
    static bool Dump();
};

// What each edition's file takes from its own objects.
namespace PlayBalanceRules {
// The file's name without its extension, from the running campaign.
std::string FileName();
// The "active" lines of the player's live ships.
void ActiveLines(LogFile& file, uint32_t index, const Player& player);
// The ship type of that registered name, or null.
const ShipStatic* LostType(const std::string& name);
// The ships a squadron of the type holds (the divisor of its cost per ship).
int32_t ShipsPerSquadron(const ShipStatic& type);
}  // namespace PlayBalanceRules
