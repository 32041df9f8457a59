// The alias table's own operations, which both forms of FilePath's alias functions (with the
// mod-source flag and without it) and the archive mounting are built on.
#pragma once

#include <cstdint>

#include "Source/FileIO/FilePath.h"

namespace FilePathTable {

// Adds a source to an alias: false for a name of fewer than two characters or with ':', a null
// source, or a path the alias already has (without regard to case). Sources stay in descending
// priority, the newest first among equals. `modFlag` marks a source Convert may be told to skip.
bool Insert(const char* alias, const char* sourceName, int32_t priority, FilePath::Source* source, bool modFlag);
// The real path of `path` from the first source of its alias that serves it in `mode`, written
// back; false (the path unchanged) when none does or the alias is unknown (traced).
bool Convert(char* path, StreamMode mode, bool skipModSources);

}  // namespace FilePathTable
