// Saving a running legacy game to a file and loading one back: the roads of GameIO that stand on
// the game session (the settings, the game object and its start-up list).
#include "Source/Engine/GameIO.h"

#include <cstring>
#include <string>

#include "Source/Engine/GameObj.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Holds the pretended free space for FreeSpace; -1 means none is set. It is returned by reference
// so that overrideFreeSpace can write the same value.
int64_t& FreeSpaceOverride()
{
    static int64_t bytes = -1;
    return bytes;
}

// The free bytes available to the caller in the folder; false when the folder cannot be asked.
bool FreeSpace(const char* folder, uint64_t& freeBytes)
{
    // Zero counts as an override too, so a full disk can be pretended; the system is then not
    // asked.
    if (FreeSpaceOverride() >= 0) {
        freeBytes = static_cast<uint64_t>(FreeSpaceOverride());
        return true;
    }
    ULARGE_INTEGER freeToCaller{};
    ULARGE_INTEGER total{};
    ULARGE_INTEGER totalFree{};
    if (!GetDiskFreeSpaceExA(folder, &freeToCaller, &total, &totalFree))
        return false;
    // Under a per-user quota this can be less than totalFree, and it is what a write by this user
    // can really use.
    freeBytes = freeToCaller.QuadPart;
    return true;
}

// Counts the terminator: the longest path taken is 349 characters.
constexpr size_t kPathSize = 350;

}  // namespace

// The flags of the singleton, which may be absent (tests that save without the application's
// start-up list): then nothing is flagged.
class GameIOAccess {
public:
    static void SetSaving(bool on)
    {
        if (GameIO::s_instance != nullptr)
            GameIO::s_instance->m_saving = on;
    }
    static void SetLoading(bool loading, bool inGame)
    {
        if (GameIO::s_instance != nullptr) {
            GameIO::s_instance->m_loading = loading;
            GameIO::s_instance->m_loadingInGame = inGame;
        }
    }
};

// Any negative number takes the override away: -5 is stored as -1.
void GameIO::overrideFreeSpace(int64_t bytes) { FreeSpaceOverride() = bytes < 0 ? -1 : bytes; }

// The settings go in before the game because loadGame reads them back in that order; a change of
// order here needs the same change there.
bool GameIO::generateSaveGame(SaveGameData* data, SaveType type)
{
    GameIOAccess::SetSaving(true);
    data->beginSaving(type);
    GameSettings* settings = GameSettings::Instance();
    if (settings == nullptr || !settings->save(data, type)) {
        dbTracefAux("Problem Saving the game (module: %s)", "GameSettings");
        return false;
    }
    // GameObj::Save gives null for success, so a non-null pointer is the error text itself.
    if (const char* error = GameObj::Save(data, type)) {
        dbTracefAux("%s", error);
        return false;
    }
    data->endSaving();
    GameIOAccess::SetSaving(false);
    return true;
}

// Gives 0 for success and 1 for failure. The path and the disk are checked before the game is
// asked for its data, so a refusal there costs nothing.
int GameIO::saveGame(const char* path, SaveType type)
{
    if (path == nullptr || path[0] == '\0' || std::strlen(path) >= kPathSize)
        return 1;
    char converted[kPathSize] = {};
    // Copies at most 349 characters into a zeroed buffer, so the text stays terminated.
    std::strncpy(converted, path, kPathSize - 1);
    if (!FilePath::ConvertFromAlias(converted, SM_Write)) {
        dbTracefAux("GameIO: cannot save to '%s': the path names no folder the program may write to", path);
        return 1;
    }
    const std::string kept(converted);
    // A slash counts only when there is no backslash: "C:\saves\a.sav" gives the folder
    // "C:\saves", and a bare "a.sav" gives ".".
    size_t cut = kept.rfind('\\');
    if (cut == std::string::npos)
        cut = kept.rfind('/');
    const std::string folder = cut != std::string::npos && cut > 0 ? kept.substr(0, cut) : std::string(".");
    uint64_t freeBytes = 0;
    // A folder that cannot be asked is treated like a full one. Exactly kMinFreeBytes is enough.
    if (!FreeSpace(folder.c_str(), freeBytes) || freeBytes < kMinFreeBytes) {
        dbTracefAux("GameIO: cannot save to '%s': less than 10 MiB is free in '%s'", path, folder.c_str());
        return 1;
    }
    bool generated = false;
    bool written = false;
    {
        SaveGameData data(path, SM_Write, SST_Memory, SSWM_BinaryLines);
        generated = generateSaveGame(&data, type);
        written = data.writeToDisk(path);
    }
    if (!written)
        dbTracefAux("GameIO: the save '%s' could not be written", path);
    return generated && written ? 0 : 1;
}

int GameIO::loadGame(const char* path)
{
    // Read before anything is loaded, so it tells whether a universe was already there.
    GameIOAccess::SetLoading(true, universe != nullptr);
    bool failed = true;
    {
        SaveGameData data(path, SM_Read, SST_ReadFile, SSWM_BinaryLines);
        GameSettings* settings = GameSettings::Instance();
        // Nothing is built from a file that is not a whole save.
        if (!data.checkReadable()) {
            dbTracefAux("%s", data.refusal().c_str());
        } else if (settings == nullptr || !settings->restore(&data) || data.stopped()) {
            // An earlier refusal is kept, since it names the cause more closely than this general
            // one.
            if (!data.refused())
                data.refuse("the game settings do not read");
            dbTracefAux("%s", data.refusal().c_str());
        } else {
            // Runs only on settings that were read whole, and before the game is built on them.
            settings->postRestore();
            failed = !GameObj::LoadGame(&data);
            if (failed)
                dbTracefAux("%s", data.refusal().empty() ? "GameIO: the game did not start" : data.refusal().c_str());
        }
    }
    // Every branch above falls through to here instead of returning, so a refused load clears the
    // flags as well.
    GameIOAccess::SetLoading(false, false);
    if (!failed)
        GameObj::hooks().focusOnLocalFleet();
    return failed ? 1 : 0;
}
