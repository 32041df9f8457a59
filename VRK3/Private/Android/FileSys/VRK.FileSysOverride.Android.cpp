#include "VRK3/Private/Android/FileSys/VRK.FileSysOverride.Android.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdarg>
#include <string>

#include "VRK3/Private/Android/FileSys/VRK.NativeFileSys.Android.h"
#include "VRK3/Private/VRK.File.h"

namespace VRK {
namespace FsApi {

namespace {

// The converted path; a null path becomes the empty path, which the C library rejects itself.
bool Convert(const char* path, std::string& out)
{
    if (path == nullptr) {
        out.clear();
        return true;
    }
    return DOSPathToNative(path, out);
}

// After a call that may have added or removed a name, the resolution cache re-reads its folder.
template <typename R>
R Changed(R result, const std::string& path)
{
    const int saved = errno;
    ForgetCachedFolderOf(path);
    errno = saved;
    return result;
}

}  // namespace

FILE* fopen(const char* path, const char* mode)
{
    std::string native;
    if (!Convert(path, native))
        return nullptr;
    return Changed(Native::fopen(native, mode), native);
}

FILE* freopen(const char* path, const char* mode, FILE* stream)
{
    if (path == nullptr)
        return std::freopen(nullptr, mode, stream);
    std::string native;
    if (!Convert(path, native))
        return nullptr;
    return Changed(Native::freopen(native, mode, stream), native);
}

int access(const char* path, int mode)
{
    std::string native;
    if (!Convert(path, native))
        return -1;
    return Native::access(native, mode);
}

int chdir(const char* path)
{
    std::string native;
    if (!Convert(path, native))
        return -1;
    return Native::chdir(native);
}

int mkdir(const char* path, unsigned short mode)
{
    std::string native;
    if (!Convert(path, native))
        return -1;
    return Changed(Native::mkdir(native, mode), native);
}

int open(const char* path, int flags, ...)
{
    unsigned short mode = 0;
    if ((flags & O_CREAT) != 0) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<unsigned short>(va_arg(args, int));
        va_end(args);
    }
    std::string native;
    if (!Convert(path, native))
        return -1;
    if ((flags & O_CREAT) != 0)
        return Changed(Native::open(native, flags, mode), native);
    return Native::open(native, flags);
}

int remove(const char* path)
{
    std::string native;
    if (!Convert(path, native))
        return -1;
    return Changed(Native::remove(native), native);
}

int rmdir(const char* path)
{
    std::string native;
    if (!Convert(path, native))
        return -1;
    return Changed(Native::rmdir(native), native);
}

int unlink(const char* path)
{
    std::string native;
    if (!Convert(path, native))
        return -1;
    return Changed(Native::unlink(native), native);
}

int stat(const char* path, struct stat* out)
{
    std::string native;
    if (!Convert(path, native))
        return -1;
    return Native::stat(native, out);
}

int rename(const char* from, const char* to)
{
    std::string nativeFrom;
    std::string nativeTo;
    if (!Convert(from, nativeFrom) || !Convert(to, nativeTo))
        return -1;
    const int result = Native::rename(nativeFrom, nativeTo);
    Changed(0, nativeFrom);
    return Changed(result, nativeTo);
}

int RenameWindowsPath(const char* from, const char* to)
{
    if (from == nullptr || to == nullptr) {
        errno = EINVAL;
        return -1;
    }
    unsigned char nativeFrom[kMaxPathBuffer] = {};
    unsigned char nativeTo[kMaxPathBuffer] = {};
    DOS2POSIXPath(from, nativeFrom);
    DOS2POSIXPath(to, nativeTo);
    const std::string fromPath(reinterpret_cast<const char*>(nativeFrom));
    const std::string toPath(reinterpret_cast<const char*>(nativeTo));
    const int result = Native::rename(fromPath, toPath);
    Changed(0, fromPath);
    return Changed(result, toPath);
}

}  // namespace FsApi
}  // namespace VRK
