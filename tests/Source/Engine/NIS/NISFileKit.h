// Cinematic files for the cinematics' tests: a description in the project's cinematic tool's
// language, parsed and written by its writer as "<name>.nis" and "<name>.script" into a folder of
// the test's temporary directory, ready to be aliased as "data".
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tools/nistool/NISFileWriter.h"

namespace nistest {

// Writes the files into TempDir()/folder and returns that folder; the event file is `script` when
// given, else the description's own events. A description that does not parse fails the test.
inline std::filesystem::path WriteCinematic(const std::string& folder, const std::string& name, const char* description,
                                            const char* script = nullptr)
{
    NISFile::Motion motion;
    std::string error;
    EXPECT_TRUE(NISFile::ParseDescription(description, motion, error)) << error;
    const auto path = std::filesystem::path(::testing::TempDir()) / folder;
    std::filesystem::create_directories(path);
    const auto bytes = NISFile::WriteMotion(motion);
    std::ofstream((path / (name + ".nis")).string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    std::ofstream((path / (name + ".script")).string(), std::ios::binary)
        << (script != nullptr ? std::string(script) : NISFile::WriteScript(motion));
    return path;
}

}  // namespace nistest
