#include "Source/Engine/savestream.h"

#include "Source/FileIO/FilePath.h"

// Every source may serve a saved game, the mods' among them.
bool SaveStream::DiskPath(char* path, StreamMode mode) { return FilePath::ConvertFromAlias(path, mode, false); }
