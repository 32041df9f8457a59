// The legacy event pointers' drawing: a bracket for each marked object inside the game camera's
// frustum, placed for that camera (the object's position, the pointer's size or the object's own,
// never below the least screen size, the distance from the eye), in the pointers' id order; nothing for an
// object behind the camera or off to a side, nor without a game camera (the pointers kept); a
// pointer whose object has gone dropped as the drawing walks past it. Recorded through the
// session's bracket hook.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Source/Camera/CameraOrbitTarget.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntUnmoveable.h"
#include "Source/Engine/EventPointerManager.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/SimHooks/Camera.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Mathlib/vector2.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {
namespace event_pointer_draw {

class Marked : public EntUnmoveable {
public:
    Marked(EntType type, const char* name) : EntUnmoveable(type, name, false) {}
};

// The game camera as the camera command keeps it: placed by its view, its frustum made on update.
class GameCamera : public CameraOrbitTarget {
public:
    void update() override
    {
        CameraOrbitTarget::update();
        createFrustum(m_frustum);
    }
};

// A bracket the session was asked to draw.
struct Drawn {
    float x;
    float y;
    float radius;
    float depth;
    vector4 colour;
    float offsetX;
    bool brackets;
};
std::vector<Drawn> gDrawn;
const CameraOrbitTarget* gGameCamera = nullptr;

void Record(const vector2& offset, const SelTarg& target, float, const vector4& colour, float, bool brackets)
{
    gDrawn.push_back({target.m_x, target.m_y, target.m_screenRadius, target.m_depth, colour, offset.x, brackets});
}

class LegacyEventPointerDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        EntID::Initialize();
        for (EntType type : {EntType::Asteroid, EntType::Volume}) {
            EntStatic* record = EntStatic::Create("Probe", type);
            record->boundingSphere = Collision::Sphere(vector3::zero, 25.0f);
        }
        GameSettings::Replace(MD5Hash());
        universe = SimKit::newUniverse();
        gDrawn.clear();
        gGameCamera = &m_camera;
        SimHooks::session().drawToTarget = &Record;
        SimHooks::camera().orbitCamera = []() { return gGameCamera; };
        // The eye at the origin looking down -z (the view is the identity).
        m_camera.setUseInputMatrix(true);
        m_camera.setInputMatrix(matrix4::ident);
        m_camera.update();
    }
    void TearDown() override
    {
        SimHooks::session().drawToTarget = nullptr;
        SimHooks::camera() = SimHooks::Camera();
        gGameCamera = nullptr;
        for (Marked* ent : m_ents)
            delete ent;
        delete universe;
        universe = nullptr;
        GameSettings::Shutdown();
        staticClose();
        PhysicsEngine::shutdown();
        EntID::Shutdown();
        SaveGameData::m_saveables.clear();
    }

    Marked* Add(EntType type, const vector3& at)
    {
        Marked* ent = new Marked(type, "Probe");
        ent->setPosition(at);
        m_ents.push_back(ent);
        return ent;
    }

    GameCamera m_camera;
    std::vector<Marked*> m_ents;
};

TEST_F(LegacyEventPointerDrawing, ABracketForEachMarkedObjectInTheGameCamerasView)
{
    struct Case {
        const char* name;
        EntType type;
        vector3 at;
        float size;
        bool drawn;
        float radius;
    };
    const Case cases[] = {
        {"ahead, its own size, far: the least size", EntType::Asteroid, vector3(0.0f, 0.0f, -1000.0f), 0.0f, true, 25.0f},
        {"near, its own size", EntType::Asteroid, vector3(0.0f, 0.0f, -100.0f), 0.0f, true, 25.0f},
        {"ahead and aside, the pointer's size", EntType::Asteroid, vector3(300.0f, -200.0f, -800.0f), 60.0f, true, 60.0f},
        {"behind the eye", EntType::Asteroid, vector3(0.0f, 0.0f, 1000.0f), 0.0f, false, 0.0f},
        {"off the right edge", EntType::Asteroid, vector3(2000.0f, 0.0f, -1000.0f), 0.0f, false, 0.0f},
        {"above the top edge", EntType::Asteroid, vector3(0.0f, 1500.0f, -1000.0f), 0.0f, false, 0.0f},
    };
    EventPointerManager pointers(false);
    std::vector<const Case*> expected;
    for (const Case& c : cases) {
        Marked* ent = Add(c.type, c.at);
        pointers.AddEvent(ent->getEntID(), vector4(0.5f, 0.25f, 1.0f, 1.0f), c.size);
        if (c.drawn)
            expected.push_back(&c);
    }
    pointers.Render();
    ASSERT_EQ(gDrawn.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Case& c = *expected[i];
        SCOPED_TRACE(c.name);
        // Placed for the game camera (the view is the identity): the point and the sphere of the
        // bracket's size through its projection.
        const matrix4& p = m_camera.getProjectionMatrix();
        const vector4 clip = vector4(c.at.x, c.at.y, c.at.z, 1.0f) * p;
        EXPECT_NEAR(gDrawn[i].x, 0.5f + 0.5f * clip.x / clip.w, 1e-5f);
        EXPECT_NEAR(gDrawn[i].y, 0.5f + 0.5f * clip.y / clip.w, 1e-5f);
        // A far object's bracket keeps the least screen size.
        EXPECT_NEAR(gDrawn[i].radius, std::max(0.04f, 0.5f * p[0] * c.radius / clip.w), 1e-6f);
        EXPECT_NEAR(gDrawn[i].depth, -c.at.z, 1e-2f);
        EXPECT_EQ(gDrawn[i].colour.y, 0.25f);
        EXPECT_EQ(gDrawn[i].offsetX, 180.0f);
        EXPECT_TRUE(gDrawn[i].brackets);
    }
    EXPECT_EQ(pointers.pointers().size(), std::size(cases)) << "pointers out of view stay";

    // The camera turned round (looking down +z): the ones behind come into view, the others go.
    gDrawn.clear();
    matrix4 turned = matrix4::ident;
    turned.m[0] = -1.0f;
    turned.m[10] = -1.0f;
    m_camera.setInputMatrix(turned);
    m_camera.update();
    pointers.Render();
    ASSERT_EQ(gDrawn.size(), 1u);
    EXPECT_NEAR(gDrawn[0].depth, 1000.0f, 1e-2f) << "the one that was behind";
}

TEST_F(LegacyEventPointerDrawing, GoneObjectsAreDroppedAndNothingIsDrawnWithoutAGameCamera)
{
    EventPointerManager pointers(false);
    Marked* kept = Add(EntType::Asteroid, vector3(0.0f, 0.0f, -500.0f));
    Marked* gone = Add(EntType::Asteroid, vector3(0.0f, 0.0f, -600.0f));
    pointers.AddEvent(kept->getEntID(), vector4(1.0f, 0.0f, 0.0f, 1.0f), 0.0f);
    const uint32_t goneId = pointers.AddEvent(gone->getEntID(), vector4(0.0f, 1.0f, 0.0f, 1.0f), 0.0f);

    gGameCamera = nullptr;
    pointers.Render();
    EXPECT_TRUE(gDrawn.empty()) << "no game camera, no view";
    EXPECT_EQ(pointers.pointers().size(), 2u);

    gGameCamera = &m_camera;
    m_ents.pop_back();
    delete gone;
    pointers.Render();
    ASSERT_EQ(gDrawn.size(), 1u);
    EXPECT_NEAR(gDrawn[0].depth, 500.0f, 1e-2f);
    EXPECT_EQ(pointers.pointers().size(), 1u);
    EXPECT_EQ(pointers.pointers().count(goneId), 0u) << "dropped as the drawing walked past it";
}

}  // namespace event_pointer_draw
}  // namespace
