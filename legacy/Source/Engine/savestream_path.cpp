#include "Source/Engine/savestream.h"

#include "Source/FileIO/FilePath.h"

// The legacy aliases' sources carry no flag to pass over.
bool SaveStream::DiskPath(char* path, StreamMode mode) { return FilePath::ConvertFromAlias(path, mode); }
