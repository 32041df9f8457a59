#include "Source/Engine/LevelManager.h"
#include "Source/Engine/Stats/StatCounting.h"
#include "Source/Engine/gameSettings.h"

// This edition's level record keeps the level's name as narrow text.
std::wstring StatLevelTitle(GameSettings& settings)
{
    std::wstring title;
    if (const LevelDesc* level = settings.getLevelDesc())
        for (int i = 0; i < LevelDesc::kNameSize && level->name[i] != 0; ++i)
            title.push_back(static_cast<wchar_t>(static_cast<unsigned char>(level->name[i])));
    return title;
}
