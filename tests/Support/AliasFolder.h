// A path alias ("screen", "recorder", ...) over a test's folder while it lives, in front of the
// alias's other sources.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"

namespace QvTest {

class AliasFolder {
public:
    AliasFolder(const char* alias, const std::string& folder) : m_alias(alias), m_source("hd " + Windows(folder))
    {
        const std::string windows = Windows(folder);
        EXPECT_TRUE(FilePath::AddAlias(alias, m_source.c_str(), 100, FilePathHD::Create(windows.c_str(), SM_ReadWrite),
                                       false));
    }
    ~AliasFolder() { FilePath::RemoveAlias(m_alias.c_str(), m_source.c_str()); }
    AliasFolder(const AliasFolder&) = delete;
    AliasFolder& operator=(const AliasFolder&) = delete;

    static std::string Windows(std::string path)
    {
        for (char& c : path)
            c = c == '/' ? '\\' : c;
        return path;
    }

private:
    std::string m_alias;
    std::string m_source;
};

}  // namespace QvTest
