// The level file a test's game starts on: a level of two players with empty chunks, written once
// into a folder of the test program's own and named by its disk path (the tests that start games
// register no alias, so a plain path is a disk path).
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace LegacyLevelFile {

inline std::string Write(const std::string& name, const std::string& text)
{
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "legacy_level_files";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / name;
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
}

// "two.level": two players, chunks that make nothing.
inline std::string TwoPlayers()
{
    return Write("two.level", "maxPlayers = 2\nfunction NonDetermChunk() end\nfunction DetermChunk() end\n");
}

}  // namespace LegacyLevelFile
