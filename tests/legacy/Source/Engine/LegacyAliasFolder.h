// A path alias over a test's folder while it lives, through the alias call the legacy file layer
// has (no mod flag); read only unless asked otherwise.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"

class LegacyAliasFolder {
public:
    LegacyAliasFolder(const char* alias, const std::string& folder, StreamMode access = SM_Read)
        : m_alias(alias), m_source("hd " + folder)
    {
        std::string windows = folder;
        for (char& c : windows)
            c = c == '/' ? '\\' : c;
        EXPECT_TRUE(FilePath::AddAlias(alias, m_source.c_str(), 100, FilePathHD::Create(windows.c_str(), access)));
    }
    ~LegacyAliasFolder()
    {
        FilePath::RemoveAlias(m_alias.c_str(), m_source.c_str());
        if (FilePath::GetSourceTable().empty())
            FilePath::RemoveAllAliases();
    }
    LegacyAliasFolder(const LegacyAliasFolder&) = delete;
    LegacyAliasFolder& operator=(const LegacyAliasFolder&) = delete;

private:
    std::string m_alias;
    std::string m_source;
};
