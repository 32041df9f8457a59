// What the legacy mission-script suites share: a folder for the scripts they write, a host started
// on one of them, the diagnostics' lines of a test, the host saved into a file and a fresh host
// that loads it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/SaveGameData.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Saga/SagaHostKit.h"
#include "tests/Support/AliasFolder.h"
#include "tests/Support/TestSupport.h"

namespace SagaKit {

// A folder under the alias "sagatest:" while it lives.
class ScriptFolder {
public:
    ScriptFolder()
    {
        const std::string windows = QvTest::AliasFolder::Windows(m_dir.Path()) + "\\";
        EXPECT_TRUE(FilePath::AddAlias("sagatest", kSource, 100, FilePathHD::Create(windows.c_str(), SM_ReadWrite)));
    }
    // With the last alias gone the file layer is left with an empty entry, which still turns plain
    // paths away: a test after this one that reads a file by its disk path would find nothing.
    ~ScriptFolder()
    {
        FilePath::RemoveAlias("sagatest", kSource);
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
    // A path on disk in the folder.
    std::string path(const std::string& name) const { return m_dir / name; }

private:
    static constexpr const char* kSource = "saga test scripts";
    QvTest::TempDir m_dir;
};

// The texture registry as it was found: one that something under test made on first use (the
// subtitle system's speech icons do) goes with the guard, so that a later test in the same process
// still finds no registry (a team colour then keeps its badge by name alone).
class TexturesLeftAsFound {
public:
    TexturesLeftAsFound() : m_had(TextureRegistry::current() != nullptr) {}
    ~TexturesLeftAsFound()
    {
        if (!m_had)
            TextureRegistry::release();
    }
    TexturesLeftAsFound(const TexturesLeftAsFound&) = delete;
    TexturesLeftAsFound& operator=(const TexturesLeftAsFound&) = delete;

private:
    bool m_had;
};

// The diagnostics' lines while it lives; error boxes stay shut.
class Diagnostics {
public:
    Diagnostics()
    {
        s_current = this;
        dbSilentErrors(true);
        dbOutputHandlerAdd(&Diagnostics::Handler);
    }
    ~Diagnostics()
    {
        dbOutputHandlerRmv(&Diagnostics::Handler);
        if (s_current == this)
            s_current = nullptr;
    }
    Diagnostics(const Diagnostics&) = delete;
    Diagnostics& operator=(const Diagnostics&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    bool contains(const std::string& text) const
    {
        for (const std::string& line : m_lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    void clear() { m_lines.clear(); }
    // The lines that name `marker`, each from the marker on (a script library's messages start
    // with the library's function names).
    std::vector<std::string> from(const std::string& marker) const
    {
        std::vector<std::string> out;
        for (const std::string& line : m_lines)
            if (const size_t at = line.find(marker); at != std::string::npos)
                out.push_back(line.substr(at));
        return out;
    }

private:
    static void Handler(const char** pieces, uint32_t count, uint32_t)
    {
        if (s_current == nullptr)
            return;
        for (uint32_t i = 0; i < count; ++i)
            s_current->m_lines.emplace_back(pieces[i]);
    }
    static inline Diagnostics* s_current = nullptr;
    std::vector<std::string> m_lines;
};

// A library's registration as a script sees it: each number constant with its value, each name
// bound or, with `bound` false, absent.
inline void ExpectNumbers(const Host& host, const std::vector<std::pair<const char*, double>>& constants)
{
    for (const auto& [name, value] : constants)
        EXPECT_EQ(host.number(name), value) << name;
}
inline void ExpectNames(const Host& host, const std::vector<const char*>& names, bool bound)
{
    for (const char* name : names)
        EXPECT_EQ(host.lua().DoesExist(name), bound) << name;
}

// The running host's chunk as a saved game holds it, line words, header first.
inline std::string SaveHost(SaveType type = SaveType_Full)
{
    SaveGameData data("", SM_Write, SST_Memory, SSWM_BinaryLines);
    data.beginSaving(type);
    EXPECT_TRUE(Saga::Save(&data, type));
    data.endSaving();
    SaveStream* stream = data.getStream();
    return std::string(reinterpret_cast<const char*>(stream->buffer()), stream->length());
}

// Restores the running host from `bytes` written to `name` in `folder`, read through its alias;
// the refusal ("" when it read).
inline std::string RestoreHost(const ScriptFolder& folder, const std::string& name, const std::string& bytes)
{
    QvTest::WriteFile(folder.path(name), bytes);
    const std::string file = "sagatest:" + name;
    SaveGameData data(file.c_str(), SM_Read, SST_ReadFile, SSWM_BinaryLines);
    Saga::Restore(&data);
    return data.refusal();
}

// The 4-byte little-endian word at `at`, and one written there.
inline uint32_t WordAt(const std::string& bytes, size_t at)
{
    uint32_t word = 0;
    for (int i = 3; i >= 0; --i)
        word = (word << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return word;
}
inline void SetWordAt(std::string& bytes, size_t at, uint32_t word)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((word >> (8 * i)) & 0xFF);
}

}  // namespace SagaKit
