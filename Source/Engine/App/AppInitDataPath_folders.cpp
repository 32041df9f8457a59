// The data folder's search upward from the working folder, the archive manager's start-up entry,
// an archive mounted with its locale, a mod-listing file opened, and the test of a mod name from
// outside.
#include <cstdio>
#include <cstring>
#include <string>

#include "Source/Engine/App/AppInit.h"
#include "Source/Engine/LocalizerDirectory.h"
#include "Source/FileIO/ArchiveManager.h"
#include "VRK3/Private/Android/FileSys/VRK.FileSysOverride.Android.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Supplies the lower-level steps of the data path set-up: locating a folder by a file inside it,
// mounting a single archive, opening a listing and judging a name. Both public searches run the
// same upward walk and differ only in whether a subfolder is added. Callers are expected to check
// names and the archive manager before coming here, since MountArchive and OpenModListing do not.
constexpr size_t kSearchPathBuffer = 350;

// Looks for `keyFile` in `folder` (or, with no folder, directly) inside the working folder, then
// inside each folder above it up to the root; the folder where it lies, or null.
const char* SearchUpwards(char (&result)[kSearchPathBuffer], const char* folder, const char* keyFile)
{
    char cwd[kSearchPathBuffer];
    // Also the way out when the working folder's path does not fit the buffer.
    if (_getcwd(cwd, sizeof(cwd)) == nullptr)
        return nullptr;
    std::string base = cwd;
    for (;;) {
        // From "C:\Games\QV" with folder "data" the candidates are "C:\Games\QV\data",
        // "C:\Games\data" and "C:\data"; then no backslash is left and the search ends with null.
        const std::string candidate = folder != nullptr ? base + "\\" + folder : base;
        const std::string key = candidate + "\\" + keyFile;
        _finddata_t found;
        const intptr_t search = _findfirst(key.c_str(), &found);
        if (search != -1) {
            // Only existence matters, but the search handle must still be closed.
            _findclose(search);
            std::snprintf(result, kSearchPathBuffer, "%s", candidate.c_str());
            return result;
        }
        const size_t slash = base.rfind('\\');
        if (slash == std::string::npos)
            return nullptr;
        base.erase(slash);
    }
}

}  // namespace

// The entry count must match kDocumentFolderAliasCount: a shorter list would leave null names for
// the registration loop.
const AppInitNS::FolderAlias AppInitNS::kDocumentFolderAliases[kDocumentFolderAliasCount] = {
    {"screen", "{kDocumentsFolderType}\\ScreenShots\\"},
    {"cache", "{kDocumentsFolderType}\\Cache\\"},
    {"stats", "{kDocumentsFolderType}\\Stats\\"},
    {"sync", "{kDocumentsFolderType}\\SyncError\\"},
    {"patch", "{kDocumentsFolderType}\\Patch\\"},
    {"gamerules", "{kDocumentsFolderType}\\GameRules\\"},
    {"bin", "{kDocumentsFolderType}\\"},
    {"executable", ".\\"},
    {"workshop", "{kDocumentsFolderType}\\DataWorkshopMODs\\"},
};

const char* FindDirectoryInOrBelowCWD(const char* folder, const char* keyFile)
{
    static char result[kSearchPathBuffer];
    return SearchUpwards(result, folder, keyFile);
}

const char* FindKeyFileInOrBelowCWD(const char* keyFile)
{
    // A buffer separate from the other search's, so a result of one survives a call of the other.
    static char result[kSearchPathBuffer];
    return SearchUpwards(result, nullptr, keyFile);
}

bool AppInitNS::IsSafeModName(const char* name)
{
    if (name == nullptr || name[0] == '\0' || name[0] == '@')
        return false;
    if (std::strpbrk(name, "\\/:") != nullptr)
        return false;
    // Refuses two dots in a row anywhere, so "a..b" fails while "My.Mod.big" passes.
    return std::strstr(name, "..") == nullptr;
}

bool AppInitNS::SetupArchiveManager()
{
    ArchiveManager::Startup();
    return true;
}

bool AppInitNS::ShutdownArchiveManager()
{
    ArchiveManager::Shutdown();
    return true;
}

uint32_t AppInitNS::MountArchive(const char* path, const char* name, const char* namePrefix, int priority)
{
    ArchiveManager* manager = ArchiveManager::Instance();
    uint32_t key = manager->LoadArchive(path, namePrefix);
    // The second try uses the bare name, for an archive not found in the alias's folder.
    if (key == ArchiveManager::InvalidArchiveID)
        key = manager->LoadArchive(name, namePrefix);
    if (key == ArchiveManager::InvalidArchiveID) {
        dbTracefAux("Failed to Load Archive '%s'", path);
        return ArchiveManager::InvalidArchiveID;
    }
    // A loaded archive gets its priority only here.
    LocalizerDirectory::MapArchiveWithLocale(key, static_cast<unsigned int>(priority));
    dbTracefAux("Loaded Archive: '%s'", name);
    return key;
}

// The caller closes the file. The option must hold at least the '@', which is skipped without
// being checked.
FILE* AppInitNS::OpenModListing(const char* listOption)
{
    const char* listFile = listOption + 1;
    FILE* file = VRK::FsApi::fopen(listFile, "r");
    if (file == nullptr)
        dbFatalfAux("Can't open mod-listing file '%s'", listFile);
    return file;
}
