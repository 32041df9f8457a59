// The public alias functions of this edition: sources may be marked as a mod's, and a conversion
// may be told to skip them.
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathTable.h"

bool FilePath::AddAlias(const char* alias, const char* sourceName, int32_t priority, Source* source, bool modFlag)
{
    return FilePathTable::Insert(alias, sourceName, priority, source, modFlag);
}

bool FilePath::ConvertFromAlias(char* path, StreamMode mode, bool skipModSources)
{
    return FilePathTable::Convert(path, mode, skipModSources);
}
