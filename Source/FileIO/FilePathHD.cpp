/*
 * Maps names relative to one folder onto disk paths by putting the stored folder text in front,
 * then hands the work to FilePathHDRaw. Create settles the folder's form and existence before an
 * object exists, so the methods can join the two parts without looking at separators. Opening,
 * deleting, type queries and listings first pass Valid, while ConvertFromAlias tests only for a
 * climb out of the folder.
 */
#include "Source/FileIO/FilePathHD.h"

#include <cctype>
#include <cstring>
#include <string>

#include "Source/FileIO/DiskFileStream.h"
#include "VRK3/Private/Emu/MSVC/VRK.MSVCStdLib.h"
#include "Source/FileIO/FilePathHDRaw.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Longer text is cut at 349 characters, so that with its terminator it fits a 350-character output
// buffer.
void CopyOut(char* out, const std::string& text)
{
    const size_t len = text.size() < kPathMax ? text.size() : kPathMax;
    std::memcpy(out, text.data(), len);
    out[len] = '\0';
}

// `A\..\B` and `A\..` match and `A..B` does not; a component that merely ends in two dots before a
// backslash, as in `A..\B`, matches too.
bool ClimbsOut(const char* rest)
{
    // "..\" anywhere, or a last component of "..".
    const size_t len = std::strlen(rest);
    return std::strstr(rest, "..\\") != nullptr || std::strcmp(rest, "..") == 0 ||
           (len >= 3 && std::strcmp(rest + len - 3, "\\..") == 0);
}

}  // namespace

bool ValidateFilename(const char* rest)
{
    if (rest == nullptr || rest[0] == '\0' || rest[0] == '\\')
        return false;
    if (std::strchr(rest, ':') != nullptr || std::strchr(rest, '/') != nullptr)
        return false;
    return !ClimbsOut(rest);
}

FilePathHD::FilePathHD(StreamMode access, const char* folder) : m_access(access)
{
    // Create has limited the length: 349 characters, an added backslash and the terminator fill
    // the 351 bytes exactly.
    std::strcpy(m_folder, folder);
}

FilePathHD* FilePathHD::Create(const char* folder, StreamMode access)
{
    if (access < SM_Read || access > SM_ReadWrite || folder == nullptr)
        return nullptr;
    if (std::strlen(folder) > kPathMax || std::strchr(folder, '/') != nullptr)
        return nullptr;
    // ConvertToAlias looks for this text with a case-sensitive search, so real paths given to it
    // must be in upper case too.
    std::string path = folder;
    for (char& c : path)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (path.empty() || path.back() != '\\')
        path += '\\';

    // A file in the folder's place is refused for every access; only the missing folder of a
    // writable source is created.
    const int type = FilePathHDRaw::UnaliasedFileType(path.c_str());
    if (access == SM_Read || type != 0) {
        if (type != 2) {
            dbTracefAux("UTIL -- filepath failure, path doesn't exists '%s'", folder);
            return nullptr;
        }
    } else if (!FilePathHDRaw::UnaliasedDirCreate(path.c_str())) {
        dbTracefAux("UTIL -- filepath failure, failed to create path '%s'", folder);
        return nullptr;
    }
    return new FilePathHD(access, path.c_str());
}

bool FilePathHD::Valid(const char* rest) const
{
    if (ValidateFilename(rest))
        return true;
    if (rest != nullptr && ClimbsOut(rest))
        dbTracefAux("UTIL -- filepath failure, '%s' leaves the folder '%s'", rest, m_folder);
    return false;
}

bool FilePathHD::Permits(StreamMode mode) const
{
    // Each requested bit must be granted, so a read-write request needs a source with both.
    if ((mode & SM_Write) && !(m_access & SM_Write))
        return false;
    if ((mode & SM_Read) && !(m_access & SM_Read))
        return false;
    return true;
}

bool FilePathHD::ConvertFromAlias(char* out, const char* rest, StreamMode mode)
{
    out[0] = '\0';
    if (!Permits(mode) || rest == nullptr)
        return false;
    // A real path that leaves the folder is never handed out.
    if (ClimbsOut(rest)) {
        dbTracefAux("UTIL -- filepath failure, '%s' leaves the folder '%s'", rest, m_folder);
        return false;
    }
    const std::string path = std::string(m_folder) + rest;
    if (path.size() > kPathMax)
        return false;
    // A path for writing may name a file that does not exist yet, so its folders are made here and
    // the existence test below applies to pure reading only.
    if (mode & SM_Write)
        FilePathHDRaw::UnaliasedDirCreate(path.c_str());
    if (mode == SM_Read && !FilePathHDRaw::UnaliasedFileExists(path.c_str()))
        return false;
    CopyOut(out, path);
    return true;
}

bool FilePathHD::ConvertToAlias(char* out, const char* realPath)
{
    out[0] = '\0';
    if (realPath == nullptr)
        return false;
    const char* found = std::strstr(realPath, m_folder);
    if (found == nullptr)
        return false;
    // A folder stored relative to the working directory is found in the middle of a full path.
    // With folder `DATA\` and working directory `C:\GAME`, `C:\GAME\DATA\A.TXT` yields `A.TXT`.
    if (found != realPath) {
        char buffer[4096];
        std::string cwd = _getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
        for (char& c : cwd)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (std::strncmp(realPath, cwd.c_str(), cwd.size()) != 0)
            return false;
    }
    CopyOut(out, found + std::strlen(m_folder));
    return true;
}

ByteStream* FilePathHD::FileOpen(const char* rest, StreamMode mode)
{
    if (!Valid(rest) || !Permits(mode))
        return nullptr;
    const std::string path = std::string(m_folder) + rest;
    if (path.size() > kPathMax)
        return nullptr;
    return FilePathHDRaw::UnaliasedFileOpen(path.c_str(), mode);
}

bool FilePathHD::FileDel(const char* rest)
{
    if (!Valid(rest) || !(m_access & SM_Write))
        return false;
    return FilePathHDRaw::UnaliasedFileDel((std::string(m_folder) + rest).c_str());
}

int FilePathHD::FileType(const char* rest, StreamMode mode)
{
    if (rest == nullptr || rest[0] == '\0' || !Valid(rest) || !Permits(mode))
        return 0;
    return FilePathHDRaw::UnaliasedFileType((std::string(m_folder) + rest).c_str());
}

void FilePathHD::FileList(const char* pattern, FilePath::NameList& names)
{
    if (!Valid(pattern))
        return;
    FilePathHDRaw::UnaliasedFileList((std::string(m_folder) + pattern).c_str(), names);
}
