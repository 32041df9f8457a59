// Saving a running game to a file and loading one back: the two roads of GameIO that stand on the
// game session (the path, the folder's free space, the file; the settings read in place).
#include "Source/Engine/GameIO.h"

#include <cstring>
#include <memory>
#include <string>

#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/GameIOSaveShared.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/MD5Order.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "VRK3/Private/VRK.File.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

constexpr size_t kPathSize = 350;

// The file a converted save path names, as the player's file system spells it (the converted
// path keeps the folder tokens, "{kDocumentsFolderType}\...", that no player knows).
std::string SaveFileOnDisk(const std::string& converted)
{
    std::string native;
    return VRK::DOSPathToNative(converted.c_str(), native) ? native : converted;
}

}  // namespace

bool GameIO::saveGame(const char* path, SaveType type, bool textMode, bool uniqueName, const wchar_t* title)
{
    if (path == nullptr || path[0] == '\0' || std::strlen(path) >= kPathSize)
        return true;
    // Before the path is converted: converting a path to write makes the folders it names, and a
    // folder made that way is not the one its owner would make (another spelling, no name file).
    std::string reason;
    const auto check = SimHooks::session().makeSaveFolderWhole;
    if (check != nullptr && !check(path, reason)) {
        dbTracefAux("GameIO: cannot save to '%s': %s", path, reason.c_str());
        return true;
    }
    char diskPath[kPathMax + 1] = {};
    std::strncpy(diskPath, path, kPathMax);
    char extension[] = "sav";
    const bool converted = uniqueName ? FilePath::GetUniqueFileNameInAlias(diskPath, extension, SM_Write)
                                      : FilePath::ConvertFromAlias(diskPath, SM_Write, false);
    if (!converted) {
        dbTracefAux("GameIO: cannot save to '%s': the path names no folder the program may write to", path);
        return true;
    }
    const std::string kept(diskPath, strnlen(diskPath, kPathSize - 1));
    size_t cut = kept.rfind('\\');
    if (cut == std::string::npos)
        cut = kept.rfind('/');
    const std::string folder = cut != std::string::npos && cut > 0 ? kept.substr(0, cut) : std::string(".");
    uint64_t freeBytes = 0;
    if (!GameIOSpace::FreeSpace(folder.c_str(), freeBytes) || freeBytes < kMinFreeBytes) {
        dbTracefAux("GameIO: cannot save to '%s': less than 10 MiB is free in '%s'", path, SaveFileOnDisk(folder).c_str());
        return true;
    }
    const char* target = uniqueName ? kept.c_str() : path;
    SaveGameData data(target, SM_Write, SST_Memory, textMode ? SSWM_HexText : SSWM_Binary);
    const bool generated = generateSaveGame(&data, type);
    // What was made is written even when a module failed: it shows how far the save came.
    const bool written = data.writeToDisk(target, textMode, title, uniqueName);
    // A unique name is the converted path already, whose folder tokens no player knows: only the
    // file on disk is named then.
    if (!written && uniqueName)
        dbTracefAux("GameIO: the save '%s' could not be written", SaveFileOnDisk(kept).c_str());
    else if (!written)
        dbTracefAux("GameIO: the save '%s' could not be written (%s)", target, SaveFileOnDisk(kept).c_str());
    return !generated || !written;
}

bool GameIO::loadGame(const char* path)
{
    GameIOAccess::SetLoading(true, universe != nullptr);
    bool failed = true;
    {
        SaveGameData data(path, SM_Read, SST_ReadFile, SSWM_Binary);
        // The settings are read in place: a file that is not a whole save of this game, or whose
        // settings do not read, must leave them as they were.
        if (!data.checkReadable()) {
            dbTracefAux("%s", data.refusal().c_str());
        } else {
            if (!GameSettings::Started())
                GameSettings::Create(GameSettings::RF_SKIRMISH);
            GameSettings* settings = GameSettings::Instance();
            auto before = std::make_unique<uint8_t[]>(GameSettings::kImageSize);
            settings->writeImage(before.get());
            if (!settings->restore(&data) || data.stopped()) {
                data.refuse("the game settings do not read");
                dbTracefAux("%s", data.refusal().c_str());
                settings->readImage(before.get());
            } else {
                const MD5Hash rulesBefore = settings->getGameRules();
                settings->postRestore(&data);
                failed = !GameObj::LoadGame(&data);
                if (failed) {
                    dbTracefAux("%s", data.refusal().empty() ? "GameIO: the game did not start" : data.refusal().c_str());
                    // The settings go back to what they were, with their rules.
                    const MD5Hash loadedRules = settings->getGameRules();
                    settings->readImage(before.get());
                    if (MD5Compare(rulesBefore, loadedRules) != 0)
                        settings->postRestore(nullptr);
                }
            }
        }
    }
    GameIOAccess::SetLoading(false, false);
    if (!failed && g_pCameraCommand != nullptr)
        g_pCameraCommand->focusOnFleet();
    return failed;
}
