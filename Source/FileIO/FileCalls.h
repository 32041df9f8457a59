// The Windows and MSVC run-time file calls the file layer makes, one function each.
//
// STAND-IN: the porting layer's file calls (CreateFileA, ReadFile, WriteFile, SetFilePointer,
// GetFileSize, CloseHandle, GetFileAttributesA, _findfirst/_findnext/_findclose, _access, _mkdir,
// _unlink, _stat, _chmod, _getcwd and the path-converting fopen) are not available yet. These
// functions do the same over the C library, on Windows-form paths (backslashes, an optional drive
// prefix) resolved one component at a time without regard to case. When the porting layer's calls
// land, each body becomes a call of its Windows namesake.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace FileCalls {

// Windows attribute bits.
constexpr uint32_t kAttrReadOnly = 0x01;
constexpr uint32_t kAttrHidden = 0x02;
constexpr uint32_t kAttrSystem = 0x04;
constexpr uint32_t kAttrDirectory = 0x10;
constexpr uint32_t kAttrNormal = 0x80;
constexpr uint32_t kInvalidAttributes = 0xFFFFFFFF;

// CreateFileA's access bits and dispositions.
constexpr uint32_t kGenericRead = 0x80000000;
constexpr uint32_t kGenericWrite = 0x40000000;
constexpr uint32_t kCreateAlways = 2;
constexpr uint32_t kOpenExisting = 3;
constexpr uint32_t kOpenAlways = 4;

// SetFilePointer's move methods.
constexpr int kFileBegin = 0;
constexpr int kFileCurrent = 1;
constexpr int kFileEnd = 2;

typedef intptr_t NativeHandle;
constexpr NativeHandle kInvalidHandle = -1;

// CreateFileA: the invalid handle on failure.
NativeHandle CreateFile(const char* path, uint32_t access, uint32_t disposition);
// ReadFile / WriteFile: false on failure; `moved` receives the bytes moved.
bool ReadFile(NativeHandle handle, void* data, uint32_t len, uint32_t* moved);
bool WriteFile(NativeHandle handle, const void* data, uint32_t len, uint32_t* moved);
// SetFilePointer: the new position, or -1 on failure.
int64_t SetFilePointer(NativeHandle handle, int64_t distance, int method);
// GetFileSize: -1 on failure.
int64_t GetFileSize(NativeHandle handle);
bool CloseHandle(NativeHandle handle);
// GetFileAttributesA: kInvalidAttributes when the path does not exist.
uint32_t GetFileAttributes(const char* path);

struct FindData {
    std::string name;
    uint32_t attrib = 0;
};
// _findfirst/_findnext/_findclose: the entries of one folder whose names match the last component
// of `pattern` ('*' and '?', without regard to case), sorted by their upper-case names; a pattern
// with wildcards also yields "." and "..". False when nothing matches.
bool FindFiles(const char* pattern, std::vector<FindData>& entries);

// _access, _mkdir, _unlink (errno set on failure), _stat, _chmod: 0 on success, -1 on failure.
int Access(const char* path, int mode);
int MakeDir(const char* path);
int Unlink(const char* path);
int Stat(const char* path, time_t* modified);
int Chmod(const char* path, int mode);
// _getcwd in Windows form (backslash separators).
std::string GetCwd();
// The path-converting fopen.
FILE* OpenFile(const char* path, const char* mode);

// The platform path of a Windows-form path, each existing component matched without regard to
// case (DOS2POSIXPath followed by the porting layer's resolution).
std::string NativePath(const char* path);

}  // namespace FileCalls
