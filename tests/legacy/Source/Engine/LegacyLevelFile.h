// The level file a test's game starts on: a level of two players with empty chunks, written once
// into a folder of the test program's own and named by its disk path (the tests that start games
// register no alias, so a plain path is a disk path); and a file made the game settings' level as
// a front end chooses one, through the level catalogue.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "Source/Engine/LevelManager.h"
#include "Source/Engine/gameSettings.h"

namespace LegacyLevelFile {

inline std::string Write(const std::string& name, const std::string& text)
{
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "legacy_level_files";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / name;
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
}

// "two.level": two players, chunks that make nothing.
inline std::string TwoPlayers()
{
    return Write("two.level", "maxPlayers = 2\nfunction NonDetermChunk() end\nfunction DetermChunk() end\n");
}

// The file becomes the settings' level: the level catalogue restarted over the file's folder (its
// other levels listed with it), the settings naming the file's level by its digest, their slot
// count left as it is. The level's description, or null when the file does not read as a level
// (the settings then name none). Levels of the same bytes are one level to the catalogue: give
// each test level its own text.
inline const LevelDesc* Choose(const std::string& file)
{
    const std::filesystem::path path(file);
    const std::string folder = path.parent_path().string() + "/";
    LevelManager::Restart(folder.c_str(), "");
    // By its file name: a level the listing left out is read from the folder and added.
    const LevelDesc* level = LevelManager::instance()->GetLevel(LevelDesc::GameData, path.filename().string().c_str());
    if (GameSettings* settings = GameSettings::Instance())
        settings->setLevel(level != nullptr ? level->hash : MD5Hash(), settings->getMaxPlayers());
    return level;
}

// The settings name no level.
inline void ChooseNone()
{
    if (GameSettings* settings = GameSettings::Instance())
        settings->setLevel(MD5Hash(), settings->getMaxPlayers());
}

}  // namespace LegacyLevelFile
