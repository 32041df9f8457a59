// The kit's saves in memory and the universe saved into a file (the game's own saves and loads:
// SimKitGame.h).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Universe.h"
#include "tests/Support/Sim/SimKitDifference.h"

namespace SimKit {

// The bytes a save container wrote in memory.
std::string bytesOf(SaveGameData& data);
// A binary save's bytes after a test damaged them, with the header's checksum made to match again:
// the damage as a load meets it inside the data, past the check of the file as a whole.
std::string resealed(std::string bytes);

// Saves the running universe into the file at `path` as the game does: the whole game, binary,
// with its title.
inline ::testing::AssertionResult SaveUniverseToFile(const std::string& path, const wchar_t* title)
{
    SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    data.beginSaving(SaveType_Full);
    if (!data.createIDMap(SaveType_Full))
        return ::testing::AssertionFailure() << "the id map of " << path << " was not made";
    if (!Universe::Save(&data, SaveType_Full))
        return ::testing::AssertionFailure() << "the universe was not saved into " << path;
    if (!data.saveObjectDatabase(SaveType_Full))
        return ::testing::AssertionFailure() << "the objects were not saved into " << path;
    data.endSaving();
    if (!data.writeToDisk(path.c_str(), false, title, true))
        return ::testing::AssertionFailure() << path << " was not written";
    return ::testing::AssertionSuccess();
}

// The bytes of the running universe saved in memory as SaveUniverseToFile saves it (none when the
// save fails).
inline std::string SavedUniverseBytes()
{
    SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    data.beginSaving(SaveType_Full);
    if (!data.createIDMap(SaveType_Full) || !Universe::Save(&data, SaveType_Full) || !data.saveObjectDatabase(SaveType_Full))
        return {};
    data.endSaving();
    return bytesOf(data);
}

}  // namespace SimKit
