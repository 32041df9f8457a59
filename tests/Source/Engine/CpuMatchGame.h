// The demo match as the match driver and its benchmark play it: a level script file played by the
// game session with every slot a computer player, its types, races and scripts served from a data
// folder as "Data:".
#pragma once

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "Source/Engine/LuaLoadLevelLib.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/gameSettings.h"
#include "tests/Support/Sim/FixtureSupport.h"
#include "tests/Support/Sim/SimKit.h"

namespace CpuMatch {

constexpr int kTicksPerSecond = 20;

// The race of the slot's player table ("player[p] = { ... raceName = ... }"), 1 without one.
uint32_t RaceOf(const std::string& text, int player);

class Game : public SimKit::PlayedFixture {
public:
    Game(const SimKit::FixturePerturbation& perturbation, const std::vector<char>& level, int players,
         const SimKit::SavedGame& save)
        : PlayedFixture(perturbation, players), m_level(level)
    {
        Qv2Identify::Initialize();
        LuaLoadLevelLib::Install();
        // A level held in memory brings no player table: the first slot's start units stand for
        // every slot's, as the level's description gives them.
        std::smatch found;
        const std::string text(level.begin(), level.end());
        LevelDesc desc = SimKit::levelInMemory("CPU Match", "kit:cpumatch.level", players, &m_level);
        if (std::regex_search(text, found, std::regex("resources\\s*=\\s*([0-9]+)"))) {
            for (uint32_t p = 0; p < LevelDesc::kMaxPlayers; ++p)
                desc.players[p].resources = static_cast<float>(std::atof(found[1].str().c_str()));
        }
        GameSettings* settings = GameSettings::Instance();
        // Each slot plays the race its player table names (the first race without one).
        for (int p = 0; settings != nullptr && p < players; ++p)
            settings->setPlayerRace(static_cast<uint32_t>(p), RaceOf(text, p));
        start(desc, save);
    }
    ~Game() override { Qv2Identify::Shutdown(); }

private:
    void Orders(int) override {}
    std::vector<char> m_level;
};

// Serves the folder as "Data:" with the game's tuning and mesh animation states read from it, as
// the application's start-up does (false when the folder cannot be served).
bool MountData(const std::string& folder);
void UnmountData();
// The data folder of a level file: the folder above its "LevelData" folder, else its own folder.
std::string DataFolderOf(const std::string& level);
// Writes the warnings and traces gathered so far to the error output, and forgets them.
void Report(SimKit::Diagnostics& diagnostics);
// The number of slots the level script names (maxPlayers), 2 without one.
int PlayersOf(const std::string& text);

}  // namespace CpuMatch
