// Saving a running legacy game to a file and loading one back: the two roads of GameIO that stand
// on the game session (the path, the folder's free space, the file, the settings and the game), and
// the rule that keeps a game from being saved while a cinematic plays.
#include "Source/Engine/GameIO.h"

#include <cstring>
#include <string>

#include "Source/Engine/GameIOSaveShared.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/NIS/NISManager.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

constexpr size_t kPathSize = 350;

}  // namespace

bool GameIO::savingRefusedNow(const char* path, SaveType type)
{
    const NISManager* cinematics = NISManager::i();
    if (type == SaveType_Deterministic || cinematics == nullptr || !cinematics->isAnyPlaying())
        return false;
    dbTracefAux("GameIO: cannot save to '%s': a cinematic is playing", path != nullptr ? path : "");
    return true;
}

int GameIO::saveGame(const char* path, SaveType type)
{
    if (savingRefusedNow(path, type))
        return 1;
    if (path == nullptr || path[0] == '\0' || std::strlen(path) >= kPathSize)
        return 1;
    char converted[kPathSize] = {};
    std::strncpy(converted, path, kPathSize - 1);
    if (!FilePath::ConvertFromAlias(converted, SM_Write)) {
        dbTracefAux("GameIO: cannot save to '%s': the path names no folder the program may write to", path);
        return 1;
    }
    const std::string kept(converted);
    size_t cut = kept.rfind('\\');
    if (cut == std::string::npos)
        cut = kept.rfind('/');
    const std::string folder = cut != std::string::npos && cut > 0 ? kept.substr(0, cut) : std::string(".");
    uint64_t freeBytes = 0;
    if (!GameIOSpace::FreeSpace(folder.c_str(), freeBytes) || freeBytes < kMinFreeBytes) {
        dbTracefAux("GameIO: cannot save to '%s': less than 10 MiB is free in '%s'", path, folder.c_str());
        return 1;
    }
    bool written = false;
    {
        SaveGameData data(path, SM_Write, SST_Memory, SSWM_BinaryLines);
        // A game that did not save whole writes nothing: a file there already (an earlier save of
        // that name) stays as it was, and no half save is left to be loaded.
        if (!generateSaveGame(&data, type)) {
            dbTracefAux("GameIO: the game could not be saved; '%s' is not written", path);
            return 1;
        }
        written = data.writeToDisk(path);
    }
    if (!written)
        dbTracefAux("GameIO: the save '%s' could not be written", path);
    return written ? 0 : 1;
}

int GameIO::loadGame(const char* path)
{
    GameIOAccess::SetLoading(true, universe != nullptr);
    bool failed = true;
    {
        SaveGameData data(path, SM_Read, SST_ReadFile, SSWM_BinaryLines);
        GameSettings* settings = GameSettings::Instance();
        // Nothing is built from a file that is not a whole save.
        if (!data.checkReadable()) {
            dbTracefAux("%s", data.refusal().c_str());
        } else if (settings == nullptr || !settings->restore(&data) || data.stopped()) {
            if (!data.refused())
                data.refuse("the game settings do not read");
            dbTracefAux("%s", data.refusal().c_str());
        } else {
            settings->postRestore();
            failed = !GameObj::LoadGame(&data);
            if (failed)
                dbTracefAux("%s", data.refusal().empty() ? "GameIO: the game did not start" : data.refusal().c_str());
        }
    }
    GameIOAccess::SetLoading(false, false);
    if (!failed)
        GameObj::hooks().focusOnLocalFleet();
    return failed ? 1 : 0;
}
