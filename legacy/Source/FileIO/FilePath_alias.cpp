// The public alias functions of this edition: a source carries no flag, so every lookup asks all
// sources of an alias.
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathTable.h"

bool FilePath::AddAlias(const char* alias, const char* sourceName, int32_t priority, Source* source)
{
    return FilePathTable::Insert(alias, sourceName, priority, source, false);
}

bool FilePath::ConvertFromAlias(char* path, StreamMode mode) { return FilePathTable::Convert(path, mode, false); }

// The forms that name mod sources: this edition has none, so the flag changes nothing.
bool FilePath::AddAlias(const char* alias, const char* sourceName, int32_t priority, Source* source, bool)
{
    return AddAlias(alias, sourceName, priority, source);
}

bool FilePath::ConvertFromAlias(char* path, StreamMode mode, bool) { return ConvertFromAlias(path, mode); }
