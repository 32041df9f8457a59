// The fleet files of the campaign's saves go when a campaign starts without progress.
#include <cstdio>
#include <string>
#include <vector>

#include "Source/Engine/PersistantData.h"
#include "Source/FileIO/FilePath.h"

void PersistantData::Reset()
{
    static const char kPattern[] = "campaign:persist*.lua";
    std::vector<std::string> files;
    FilePath::FindState find;
    char found[512];
    char path[600];
    for (bool more = FilePath::FindFirst(kPattern, found, &find); more; more = FilePath::FindNext(found, &find)) {
        std::snprintf(path, sizeof path, "campaign:%s", found);
        files.emplace_back(path);
    }
    for (const std::string& file : files)
        FilePath::RemoveFile(file.c_str());
}
