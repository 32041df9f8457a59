#include "Source/FileIO/FilePathHDRaw.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

#include "Source/FileIO/DiskFileStream.h"
#include "Source/FileIO/File.h"
#include "Source/FileIO/FileCalls.h"

namespace {

bool IsFolder(const std::string& path) { return (Plat::File::GetFileAttr(path.c_str()) & Plat::File::kAttrFolder) != 0; }

}  // namespace

bool FilePathHDRaw::UnaliasedFileDel(const char* path)
{
    if (path == nullptr)
        return false;
    return FileCalls::Unlink(path) == 0 || errno != EACCES;
}

int FilePathHDRaw::UnaliasedFileType(const char* path)
{
    if (path == nullptr)
        return 0;
    std::string copy(path, strnlen(path, kPathMax));
    if (!copy.empty() && copy.back() == '\\')
        copy.pop_back();
    const uint32_t attrib = Plat::File::GetFileAttr(copy.c_str());
    if (attrib & Plat::File::kAttrFolder)
        return 2;
    return (attrib & Plat::File::kAttrFile) ? 1 : 0;
}

void FilePathHDRaw::UnaliasedFileList(const char* pattern, FilePath::NameList& names)
{
    std::vector<FileCalls::FindData> entries;
    if (pattern == nullptr || !FileCalls::FindFiles(pattern, entries))
        return;
    for (const FileCalls::FindData& entry : entries) {
        if (entry.name == "." || entry.name == "..")
            continue;
        std::string upper = entry.name;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const fstring<350> name(upper.c_str());
        // Names that differ only in case (possible on this file system) are listed once.
        bool present = false;
        for (const fstring<350>& existing : names)
            present = present || existing == name;
        if (!present)
            names.push_back(name);
    }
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
        const std::string folder = text.substr(0, slash);
        if (folder.empty() || folder.back() == ':' || IsFolder(folder))
            continue;  // a drive prefix is no folder to make
        if (FileCalls::MakeDir(folder.c_str()) != 0 && !IsFolder(folder))
            return false;
    }
    return true;
}

bool FilePathHDRaw::UnaliasedFileExists(const char* path)
{
    if (path == nullptr)
        return false;
    if (FileCalls::Access(path, 4) == 0)
        return true;
    std::vector<FileCalls::FindData> entries;
    if (!FileCalls::FindFiles(path, entries))
        return false;
    for (const FileCalls::FindData& entry : entries)
        if (!(entry.attrib & (FileCalls::kAttrHidden | FileCalls::kAttrSystem | FileCalls::kAttrDirectory)))
            return true;
    return false;
}
