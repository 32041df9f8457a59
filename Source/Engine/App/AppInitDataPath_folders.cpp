// The data folder's search upward from the working folder, the archive manager's start-up entry
// and the test of a mod name from outside.
#include <cstdio>
#include <cstring>
#include <string>

#include "Source/Engine/App/AppInit.h"
#include "Source/FileIO/ArchiveManager.h"
#include "VRK3/Private/Android/FileSys/VRK.FileSysOverride.Android.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"

namespace {

constexpr size_t kSearchPathBuffer = 350;

// Looks for `keyFile` in `folder` (or, with no folder, directly) inside the working folder, then
// inside each folder above it up to the root; the folder where it lies, or null.
const char* SearchUpwards(char (&result)[kSearchPathBuffer], const char* folder, const char* keyFile)
{
    char cwd[kSearchPathBuffer];
    if (_getcwd(cwd, sizeof(cwd)) == nullptr)
        return nullptr;
    std::string base = cwd;
    for (;;) {
        const std::string candidate = folder != nullptr ? base + "\\" + folder : base;
        const std::string key = candidate + "\\" + keyFile;
        _finddata_t found;
        const intptr_t search = _findfirst(key.c_str(), &found);
        if (search != -1) {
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

const char* FindDirectoryInOrBelowCWD(const char* folder, const char* keyFile)
{
    static char result[kSearchPathBuffer];
    return SearchUpwards(result, folder, keyFile);
}

const char* FindKeyFileInOrBelowCWD(const char* keyFile)
{
    static char result[kSearchPathBuffer];
    return SearchUpwards(result, nullptr, keyFile);
}

bool AppInitNS::IsSafeModName(const char* name)
{
    if (name == nullptr || name[0] == '\0' || name[0] == '@')
        return false;
    if (std::strpbrk(name, "\\/:") != nullptr)
        return false;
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
