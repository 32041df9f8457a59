// Saves the running universe into a file as the game does: the whole game, binary, with its title.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Universe.h"

namespace SimKit {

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

}  // namespace SimKit
