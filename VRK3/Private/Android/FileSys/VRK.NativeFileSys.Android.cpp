#include "VRK3/Private/Android/FileSys/VRK.NativeFileSys.Android.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace VRK {
namespace FsApi {
namespace Native {

int open(const std::string& path, int flags) { return open(path, flags, 0); }

int open(const std::string& path, int flags, unsigned short mode)
{
    return ::open(path.c_str(), flags, static_cast<mode_t>(mode));
}

FILE* fopen(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

FILE* freopen(const std::string& path, const char* mode, FILE* stream)
{
    return std::freopen(path.c_str(), mode, stream);
}

int access(const std::string& path, int mode) { return ::access(path.c_str(), mode); }
int chdir(const std::string& path) { return ::chdir(path.c_str()); }
int mkdir(const std::string& path, unsigned short mode) { return ::mkdir(path.c_str(), static_cast<mode_t>(mode)); }
int remove(const std::string& path) { return std::remove(path.c_str()); }
int rmdir(const std::string& path) { return ::rmdir(path.c_str()); }
int unlink(const std::string& path) { return ::unlink(path.c_str()); }
int stat(const std::string& path, struct stat* out) { return ::stat(path.c_str(), out); }
int rename(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()); }

}  // namespace Native
}  // namespace FsApi
}  // namespace VRK
