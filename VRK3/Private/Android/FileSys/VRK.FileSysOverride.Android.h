// The engine's file calls with Windows-form paths: each converts its path (special-folder token,
// drive prefix, separators), resolves it without regard to case and calls the C library's function
// of the same name. Only the engine calls these; the C library's own functions stay untouched for
// every other library in the process. Results and errno are the C library's; a converted path
// longer than 1023 bytes fails with ENAMETOOLONG.
#pragma once

#include <cstdio>

struct stat;

namespace VRK {
namespace FsApi {

FILE* fopen(const char* path, const char* mode);
// A null path keeps the C library's meaning (change the mode of the stream's own file).
FILE* freopen(const char* path, const char* mode, FILE* stream);
int access(const char* path, int mode);
int chdir(const char* path);
int mkdir(const char* path, unsigned short mode);
// The permission argument is read only when `flags` hold O_CREAT.
int open(const char* path, int flags, ...);
int remove(const char* path);
int rmdir(const char* path);
int unlink(const char* path);
int stat(const char* path, struct stat* out);
int rename(const char* from, const char* to);
// The legacy program's rename: both Windows-form paths converted as DOS2POSIXPath converts them
// (an unresolved special-folder token stays in the text), then the C library's rename. A null
// path fails with EINVAL.
int RenameWindowsPath(const char* from, const char* to);

}  // namespace FsApi
}  // namespace VRK
