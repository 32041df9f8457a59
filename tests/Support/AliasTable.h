// The path aliases' table as rows of alias, source name and priority (the highest priority first
// within an alias), for tests that read back what a start-up set up; and a Windows-form path made
// real.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "Source/FileIO/FilePath.h"
#include "VRK3/Private/VRK.File.h"

namespace QvTest {

struct AliasRow {
    std::string alias;
    std::string source;
    int priority;
    bool operator==(const AliasRow&) const = default;
};

inline void PrintTo(const AliasRow& row, std::ostream* out)
{
    *out << row.alias << " / " << row.source << " / " << row.priority;
}

// Every row, or those of one alias (upper case).
inline std::vector<AliasRow> AliasTable(const std::string& onlyAlias = "")
{
    std::vector<AliasRow> rows;
    for (const FilePath::SourceInfo& info : FilePath::GetSourceTable())
        if (onlyAlias.empty() || info.alias == onlyAlias)
            rows.push_back(AliasRow{info.alias, info.sourceName, info.priority});
    return rows;
}

// The real path of a Windows-form path with the documents token.
inline std::string RealPath(const std::string& windowsPath)
{
    unsigned char out[1024];
    DOS2POSIXPath(windowsPath.c_str(), out);
    return reinterpret_cast<const char*>(out);
}

}  // namespace QvTest
