// The kit's game as the application runs it: the session's part of the kit (the game object and
// its start-up list, with the application's hooks in the simulation's table), its saves and loads
// through the game object, and the scripted game played through it. Suites that test the
// simulation alone use the world (SimKitWorld.h) and need none of it; this part is the game kit's
// library, qv_game_test_support.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/gameSettings.h"

namespace SimKit {

// A game as the application runs it: the application's services a game relies on (the named
// interface registry, the application's hooks in the simulation's table, the random streams, the
// task scheduler with a fixed frame of one simulation period, a current player profile, the
// statistics facade, the type name registry) and game
// settings with `players` slots (player 0 local, the
// others computer players unless the test changes them) and a level. StartGame and the scheduler
// are left to the test; a game still running is ended (ExitGame) by the destructor.
class GameApp {
public:
    explicit GameApp(int players = 2, int rulesFormat = 1);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    GameSettings& settings();
    // One pass of the scheduler (one fixed frame).
    void frame(int count = 1);
    // `count` frames, and the universe's digest after each.
    std::vector<uint64_t> frameDigests(int count);

private:
    bool m_startedRegistry;
    // The statistics facade, as the application's start-up makes it, when none was there.
    bool m_ownsStatistics = false;
    // The type name registry, likewise: the game's types are named by their ids only through it.
    bool m_ownsIdentify = false;
    // No data source existed before the kit's interface files joined them.
    bool m_tableWasEmpty = false;
};

// The running game saved in memory (GameObj::Save, binary); its bytes, empty when the save failed.
std::string saveRunningGame(SaveType type);
// Loads a game (GameObj::LoadGame) from a save's bytes, as a file would hold them, or from a save
// file on disk. False when the load is refused; loadRefusal() then gives the refusal's line (it
// names the file: for bytes, the temporary file they were written to).
bool loadGame(const std::string& bytes);
bool loadGameFile(const std::string& diskPath);
const std::string& loadRefusal();
// The whole game as the program saves and loads it, through a save file on disk: saved with
// GameIO::saveGame (binary, the settings first) and loaded with GameIO::loadGame. The save is
// true when the file was written whole; the load false when refused (loadRefusal() says why).
bool saveWholeGameFile(const std::string& diskPath);
bool loadWholeGameFile(const std::string& diskPath);

}  // namespace SimKit
