// Two skirmish levels for the level catalogue, listed in this order in
// "LevelData/Multiplayer/test.levels": "Zeta" (2 players, "Zulu field") and "Alpha" (4 players,
// "Alpha field"), each with its level file. `write` gets each file's path below the data folder
// ('/' separators) and its text; the catalogue reads them when it is made anew.
#pragma once

#include <string>

namespace QvTest {

template <class Write>
void WriteTwoLevels(Write&& write)
{
    write(std::string("LevelData/Multiplayer/test.levels"),
          std::string("Root = \"data:LevelData\\\\Multiplayer\"\n"
                      "LevelList = { {Name = \"Zeta\", MaxPlayers = 2, Desc = \"Zulu field\"},"
                      " {Name = \"Alpha\", MaxPlayers = 4, Desc = \"Alpha field\"} }\n"));
    write(std::string("LevelData/Multiplayer/Zeta.level"), std::string("maxPlayers = 2\nplayer = {}\n"));
    write(std::string("LevelData/Multiplayer/Alpha.level"), std::string("maxPlayers = 4\nplayer = {}\n"));
}

}  // namespace QvTest
