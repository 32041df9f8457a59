#include "VRK3/Private/VRK.File.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ftw.h>
#include <sys/stat.h>

bool MacCreateDirectories(const char* path)
{
    if (path == nullptr)
        return false;
    char buffer[1024];
    std::snprintf(buffer, sizeof(buffer), "%s", path);
    if (buffer[0] == '\0' || std::strcmp(buffer, "/") == 0)
        return true;
    if (mkdir(buffer, 0777) == 0 || errno == EEXIST)
        return true;
    if (errno != ENOENT)
        return false;
    size_t length = std::strlen(buffer);
    if (length > 0 && buffer[length - 1] == '/')
        buffer[--length] = '\0';
    if (std::strchr(buffer + 1, '/') == nullptr)
        return false;
    for (size_t i = 1; i <= length; ++i) {
        if (buffer[i] != '/' && buffer[i] != '\0')
            continue;
        const char saved = buffer[i];
        buffer[i] = '\0';
        const bool ok = mkdir(buffer, 0777) == 0 || errno == EEXIST;
        buffer[i] = saved;
        if (!ok)
            return false;
    }
    return true;
}

namespace VRK {

namespace {

int DeleteDirNftwCB(const char* path, const struct stat*, int, struct FTW*)
{
    std::remove(path);
    return 0;
}

bool IsFolder(const char* path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool VRK_CreateDir(const char* path) { return MacCreateDirectories(path); }

bool VRK_DeleteDir(const char* path)
{
    if (path == nullptr || !IsFolder(path))
        return true;
    // FTW_MOUNT: a file system mounted inside the tree is never entered.
    nftw(path, DeleteDirNftwCB, 128, FTW_PHYS | FTW_DEPTH | FTW_MOUNT);
    return !IsFolder(path);
}

}  // namespace VRK
