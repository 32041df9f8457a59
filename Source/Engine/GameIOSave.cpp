// Saving a running game to a file and loading one back: what both editions' roads share (the free
// space a save finds, the game's part of a save: the settings, the game object and its start-up
// list). The roads themselves are GameIOSave_roads.cpp.
#include "Source/Engine/GameIO.h"

#include "Source/Engine/GameIOSaveShared.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/gameSettings.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

bool DiskFreeSpace(const char* folder, uint64_t& freeBytes)
{
    ULARGE_INTEGER freeToCaller{};
    ULARGE_INTEGER total{};
    ULARGE_INTEGER totalFree{};
    if (!GetDiskFreeSpaceExA(folder, &freeToCaller, &total, &totalFree))
        return false;
    freeBytes = freeToCaller.QuadPart;
    return true;
}

int64_t& FreeSpaceOverride()
{
    static int64_t bytes = -1;
    return bytes;
}

}  // namespace

bool GameIOSpace::FreeSpace(const char* folder, uint64_t& freeBytes)
{
    if (FreeSpaceOverride() < 0)
        return DiskFreeSpace(folder, freeBytes);
    freeBytes = static_cast<uint64_t>(FreeSpaceOverride());
    return true;
}

void GameIO::overrideFreeSpace(int64_t bytes) { FreeSpaceOverride() = bytes < 0 ? -1 : bytes; }

bool GameIO::generateSaveGame(SaveGameData* data, SaveType type)
{
    GameIOAccess::SetSaving(true);
    data->beginSaving(type);
    GameSettings* settings = GameSettings::Instance();
    if (settings == nullptr || !settings->save(data, type)) {
        dbTracefAux("Problem Saving the game (module: %s)", "GameSettings");
        return false;
    }
    if (const char* error = GameObj::Save(data, type)) {
        dbTracefAux("%s", error);
        return false;
    }
    data->endSaving();
    GameIOAccess::SetSaving(false);
    return true;
}
