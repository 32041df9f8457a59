// What the mission-scripting suites share: a folder under the alias "sagatest:" for the scripts
// they write, a host started on one of them, the trace lines of a test, a save of the host in
// memory and its load into a fresh host.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Source/Engine/SaveGameData.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Saga/SagaHostKit.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestSupport.h"

namespace SagaKit {

class ScriptFolder {
public:
    ScriptFolder() { m_alias.emplace("sagatest", m_dir.Path()); }
    // With the last alias gone the file layer is left with an empty entry, which still turns plain
    // paths away: a test after this one that reads a file by its disk path would find nothing.
    ~ScriptFolder()
    {
        m_alias.reset();
        if (FilePath::GetSourceTable().empty())
            FilePath::RemoveAllAliases();
    }
    ScriptFolder(const ScriptFolder&) = delete;
    ScriptFolder& operator=(const ScriptFolder&) = delete;
    // Writes the script and answers its alias path.
    std::string write(const std::string& name, const std::string& text)
    {
        QvTest::WriteFile(m_dir / name, text);
        return "sagatest:" + name;
    }
    std::string disk(const std::string& name) const { return m_dir / name; }

private:
    QvTest::TempDir m_dir;
    std::optional<QvTest::AliasFolder> m_alias;
};

// The host's chunk saved in memory.
inline std::string SaveHost(SaveType type = SaveType_Full, SaveStreamWriteMode mode = SSWM_Binary)
{
    SaveGameData data(nullptr, SM_Write, SST_Memory, mode);
    data.beginSaving(type);
    EXPECT_TRUE(Saga::Save(&data, type));
    data.endSaving();
    return std::string(reinterpret_cast<const char*>(data.getStream()->buffer()), data.getStream()->length());
}

// A load reads the header first: raw chunk data gets an empty one in front.
inline std::string WithHeader(const std::string& bytes)
{
    return "[HEADER_Token]:" + std::string(84, '\0') + bytes;
}

}  // namespace SagaKit
