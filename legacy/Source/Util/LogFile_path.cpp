// The legacy program's console log is always the documents folder's Qv2.log: it has no option
// naming another file.
#include <cstdio>

#include "Source/Util/LogFile.h"

void consoleLogPath(char* path, size_t size) { std::snprintf(path, size, "%s", "{kDocumentsFolderType}\\Qv2.log"); }
