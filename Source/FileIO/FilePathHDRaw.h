// File operations on real (unaliased) Windows-form disk paths.
#pragma once

#include "Source/FileIO/FilePath.h"

class DiskFileStream;

class FilePathHDRaw {
public:
    // A missing file counts as deleted; false only when the removal is denied.
    static bool UnaliasedFileDel(const char* path);
    // 0 none, 1 file, 2 folder.
    static int UnaliasedFileType(const char* path);
    // Appends the names matching `pattern` that `names` did not hold already (FilePathHDRaw_list.cpp
    // says in which case).
    static void UnaliasedFileList(const char* pattern, FilePath::NameList& names);
    // Writing creates the missing folders of the path first.
    static DiskFileStream* UnaliasedFileOpen(const char* path, StreamMode mode);
    // Creates every folder named before a backslash of `path`.
    static bool UnaliasedDirCreate(const char* path);
    static bool UnaliasedFileExists(const char* path);
};
