// Where the console log goes, apart from its writer because the legacy program has a fixed path.
#include <cstdio>

#include "Source/Platform/CmdLine.h"
#include "Source/Util/LogFile.h"

void consoleLogPath(char* path, size_t size)
{
    if (!CmdLine::Get("logfilename", path, static_cast<uint32_t>(size)))
        std::snprintf(path, size, "%s", "{kDocumentsFolderType}\\QvNX.log");
}
