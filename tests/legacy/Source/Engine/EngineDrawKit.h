// What the legacy engine trail, burn and glow tests share: a camera at a point looking down -z, the
// primitives and vertex colours the recording table's drawing slots were given, and the world they
// stand in.
#pragma once

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "Source/Camera/Camera.h"
#include "Source/Engine/EngineTrailManager.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/SaveGameObjectRegistry.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/Universe.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/FatVertex.h"
#include "tests/legacy/Source/Render/Objects/LegacyTextureKit.h"
#include "tests/legacy/Support/GL/DrawnKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace EngineDrawKit {

// A camera at `eye` looking down -z.
class EyeCamera : public Camera {
public:
    explicit EyeCamera(const vector3& eye)
    {
        m_view = matrix4::ident;
        m_view.PutVector3InRow(3, vector3(-eye.x, -eye.y, -eye.z));
        update();
    }
};

using DrawnKit::Drawn;
inline std::vector<Drawn>& Draws() { return DrawnKit::Primitives(); }

inline std::vector<vector4>& Colours()
{
    static std::vector<vector4> colours;
    return colours;
}

inline size_t DrawsOf(uint32_t primitive) { return DrawnKit::Of(primitive).size(); }

// The table's primitives and vertex colours go to the lists above, emptied.
inline void Record(rndTable& table)
{
    DrawnKit::Record(table);
    table.setVertexColour = [](const vector4& colour) { Colours().push_back(colour); };
    Colours().clear();
}

// The world of the engine drawing tests: the recording table in the renderer's place (recording as
// above), the render clock at 0, a universe with one ship type and the trail manager; gone again
// after the test, once the fixture has dropped its own objects.
class EngineWorldTest : public LegacyTextureKit::LegacyTextureTest {
protected:
    explicit EngineWorldTest(const char* shipType) : m_shipType(shipType) {}
    void SetUp() override
    {
        LegacyTextureTest::SetUp();
        mSavedGl = gl;
        gl = LegacyTextureKit::RecordingTable();
        Record(gl);
        Interpolator::m_oldTime = 0.0f;
        Interpolator::m_renderTime = 0.0f;
        EntID::Initialize();
        universe = SimKit::newUniverse();
        EntStatic::Create(m_shipType, EntType::Ship);
        ASSERT_TRUE(EngineTrailManager::startup());
    }
    void TearDown() override
    {
        EngineTrailManager::shutdown();
        ITweak::shutdown();
        delete universe;
        universe = nullptr;
        staticClose();
        PhysicsEngine::shutdown();
        EntID::Shutdown();
        SaveGameData::m_saveables.clear();
        gl = mSavedGl;
        LegacyTextureTest::TearDown();
    }

    rndTable mSavedGl{};

private:
    const char* m_shipType;
};

}  // namespace EngineDrawKit
