/*
 * Copies the current level's name into a wide string, giving an empty title without a level
 * description.
 */
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/Stats/StatCounting.h"
#include "Source/Engine/gameSettings.h"

std::wstring StatLevelTitle(GameSettings& settings)
{
    std::wstring title;
    if (const LevelDesc* level = settings.getLevelDesc(false))
        title.assign(level->name.begin(), level->name.end());
    return title;
}
