/*
 * Carries out file operations on full disk paths and reports failure through return values.
 * Opening for writing first runs UnaliasedDirCreate, which, like UnaliasedFileType, learns from
 * file attributes whether a folder exists.
 */
#include "Source/FileIO/FilePathHDRaw.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

#include "Source/FileIO/DiskFileStream.h"
#include "Source/FileIO/File.h"
#include "VRK3/Private/Android/FileSys/VRK.FileSysOverride.Android.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"
#include "VRK3/Public/Emu/Win/windows.h"

namespace {

bool IsFolder(const std::string& path) { return (Plat::File::GetFileAttr(path.c_str()) & Plat::File::kAttrFolder) != 0; }

}  // namespace

bool FilePathHDRaw::UnaliasedFileDel(const char* path)
{
    if (path == nullptr)
        return false;
    return _unlink(path) == 0 || errno != EACCES;
}

int FilePathHDRaw::UnaliasedFileType(const char* path)
{
    if (path == nullptr)
        return 0;
    // At most 349 characters are looked at, and one closing backslash is dropped: `C:\DATA\` is
    // queried as `C:\DATA`.
    std::string copy(path, strnlen(path, kPathMax));
    if (!copy.empty() && copy.back() == '\\')
        copy.pop_back();
    const uint32_t attrib = Plat::File::GetFileAttr(copy.c_str());
    if (attrib & Plat::File::kAttrFolder)
        return 2;
    return (attrib & Plat::File::kAttrFile) ? 1 : 0;
}

DiskFileStream* FilePathHDRaw::UnaliasedFileOpen(const char* path, StreamMode mode)
{
    if ((mode & SM_Write) && !UnaliasedDirCreate(path))
        return nullptr;
    return DiskFileStream::TryOpen(path, mode);
}

bool FilePathHDRaw::UnaliasedDirCreate(const char* path)
{
    if (path == nullptr)
        return false;
    const std::string text = path;
    for (size_t slash = text.find('\\'); slash != std::string::npos; slash = text.find('\\', slash + 1)) {
        // For `D:\A\B\F.TXT` this walks `D:`, `D:\A` and `D:\A\B`. Text after the last backslash
        // is not made, so a folder path must end with one to be created whole.
        const std::string folder = text.substr(0, slash);
        if (folder.empty() || folder.back() == ':' || IsFolder(folder))
            continue;  // a drive prefix is no folder to make
        // The second look accepts a folder that someone else made between the first test and this
        // call.
        if (VRK::FsApi::mkdir(folder.c_str(), 0777) != 0 && !IsFolder(folder))
            return false;
    }
    return true;
}

bool FilePathHDRaw::UnaliasedFileExists(const char* path)
{
    if (path == nullptr)
        return false;
    if (_access(path, 4) == 0)
        return true;
    // A path with wildcards fails the direct test but can still match here; hidden, system and
    // folder entries do not count.
    _finddata_t entry;
    const intptr_t search = _findfirst(path, &entry);
    if (search == -1)
        return false;
    bool found = false;
    for (int more = 0; more == 0 && !found; more = _findnext(search, &entry))
        found = !(entry.attrib & (_A_HIDDEN | _A_SYSTEM | _A_SUBDIR));
    _findclose(search);
    return found;
}
