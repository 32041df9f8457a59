// The C library's file functions, called with paths that are already converted and resolved.
#pragma once

#include <cstdio>
#include <string>

struct stat;

namespace VRK {
namespace FsApi {
namespace Native {

int open(const std::string& path, int flags);
int open(const std::string& path, int flags, unsigned short mode);
FILE* fopen(const std::string& path, const char* mode);
FILE* freopen(const std::string& path, const char* mode, FILE* stream);
int access(const std::string& path, int mode);
int chdir(const std::string& path);
int mkdir(const std::string& path, unsigned short mode);
int remove(const std::string& path);
int rmdir(const std::string& path);
int unlink(const std::string& path);
int stat(const std::string& path, struct stat* out);
int rename(const std::string& from, const std::string& to);

}  // namespace Native
}  // namespace FsApi
}  // namespace VRK
