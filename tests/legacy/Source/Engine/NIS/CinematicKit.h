// What the legacy cinematics' suites share: a world of the sim kit over the program's own data,
// and motion files written by the cinematic tool from a description and loaded from memory.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISLoad.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/Engine/LegacyDataServices.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"
#include "tools/nistool/NISFileWriter.h"

namespace CinematicKit {

// The motion file of a description (one that does not parse fails the test).
inline std::vector<uint8_t> motionBytes(const std::string& description)
{
    NISFile::Motion motion;
    std::string error;
    EXPECT_TRUE(NISFile::ParseDescription(description, motion, error)) << error;
    return NISFile::WriteMotion(motion);
}

inline bool loadBytes(NIS& nis, const std::vector<uint8_t>& bytes, const char* path = "data:nis/test.nis")
{
    return NISLoad::loadMotionFromMemory(&nis, path, bytes.data(), uint32_t(bytes.size()));
}

inline bool load(NIS& nis, const std::string& description) { return loadBytes(nis, motionBytes(description)); }

// The services and a two-player world for each test.
class World : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_services.servicesReady());
        m_world = std::make_unique<SimKit::World>(2);
    }
    void TearDown() override { m_world.reset(); }

    QvTest::TempDir m_saves;
    LegacyDataServices m_services{m_saves.Path()};
    std::unique_ptr<SimKit::World> m_world;
};

}  // namespace CinematicKit
