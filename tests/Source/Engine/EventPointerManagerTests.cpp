// Event pointers: one per object, the sound when one is added, the brackets drawn, and the saved
// form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Source/Camera/Camera.h"
#include "Source/Camera/CameraUtil.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/EventPointerManager.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/SimHooks/Sound.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Volume.h"
#include "Source/SoundManager/PatchID.h"
#include "tests/Support/Sim/SimKit.h"

using SimKit::CallRecorder;
using SimKit::World;

namespace {

// The session's bracket drawing as the pointers call it: the bracket's screen size (its bits).
void RecordBracket(const vector2&, const SelTarg& target, float, const vector4&, float, bool)
{
    // The recorder keeps integers, so the float's bit pattern is copied rather than converted; a
    // size of 0.04 converted to an integer would become 0.
    uint32_t bits = 0;
    std::memcpy(&bits, &target.m_screenSize, 4);
    StandIn::record("bracket", bits);
}

// Undoes the copy made in RecordBracket, giving back exactly the float that was drawn.
float Bits(uint32_t bits)
{
    float f = 0.0f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// The primary view of a camera at the origin looking along +z (a half turn about y: the camera
// looks down its own -z), 70 degrees high.
void LookAlongPositiveZ()
{
    CameraInfo& primary = Camera::m_primaryCam;
    primary = CameraInfo();
    primary.aspect = 1.0f;
    primary.verticalFOV = 70.0f;
    primary.nearClip = 3.0f;
    primary.farClip = 50000.0f;
    // The first and third diagonal entries negate x and z: a point at (0, 0, 1000) lands at z =
    // -1000, ahead of the camera, while (0, 0, -9000) lands at z = 9000, behind it.
    primary.view = matrix4(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1);
    vector4 whole(0.0f, 1.0f, 0.0f, 1.0f);
    primary.projection = matrix4::ident;
    cameraGenPerspectiveWindow(primary.projection, primary.verticalFOV, primary.aspect, primary.nearClip,
                               primary.farClip, whole);
    primary.build();
}

// The world member is constructed before SetUp runs, so the manager can be fetched from the
// universe there. The pointer is borrowed: the fixture never deletes it.
class EventPointerManagerTest : public ::testing::Test, private SimKit::WithView {
protected:
    void SetUp() override { pointers = universe->getEventPointerManager(); }
    void TearDown() override
    {
        // These are globals that outlast a test, and TearDown also runs after a failed ASSERT. The
        // camera command points at a local of the bracket test, so it must not be left set for the
        // next one.
        SensorsManager::setEnabled(false);
        g_pCameraCommand = nullptr;
        Camera::m_primaryCam = CameraInfo();
        SimHooks::session().drawToTarget = nullptr;
    }
    World world;
    EventPointerManager* pointers = nullptr;
};

}  // namespace

TEST_F(EventPointerManagerTest, APointerIsAddedOnceWithOneSound)
{
    Ent* ship = SimKit::spawnOfType(EntType::Ship, vector3::zero);
    // The sounds played, read at the simulation's sound hooks (each passed on to the installed one).
    static int played;
    // Static, like the counter, so that the lambda below can use it without a capture. Statics
    // keep their values if the test is repeated in one process, hence the fresh assignments.
    static SimHooks::Sound installed;
    played = 0;
    // A copy, taken before play is replaced; through a reference the lambda would end up calling
    // itself.
    installed = SimHooks::sound();
    SimHooks::sound().play = [](const PatchID& patch) {
        ++played;
        installed.play(patch);
    };
    // One byte per channel, red highest: 0xFF gives 255/255, 0x80 gives 128/255 and 0x00 gives 0.
    // Alpha is not in the number and comes out as 1.
    const vector4 red = EventPointerManager::colourFromScript(0xFF8000);
    EXPECT_EQ(red.x, 1.0f);
    EXPECT_EQ(red.y, 128.0f / 255.0f);
    EXPECT_EQ(red.z, 0.0f);
    EXPECT_EQ(red.w, 1.0f);
    // Both calls return the object's ID, so the return value does not tell a new pointer from a
    // repeated one. The second call differs in colour and size to show which values are kept.
    EXPECT_EQ(pointers->AddEvent(ship->getEntID(), red, 0.0f), ship->getID());
    EXPECT_EQ(pointers->AddEvent(ship->getEntID(), vector4(0, 0, 1, 1), 50.0f), ship->getID());
    // Put back before the ASSERT below, which leaves the test on failure; TearDown does not
    // restore the sound hooks.
    SimHooks::sound() = installed;
    EXPECT_EQ(played, 1);
    ASSERT_EQ(pointers->pointers().size(), 1u);
    EXPECT_EQ(pointers->pointers().begin()->second.colour.x, 1.0f) << "the first colour and size stay";
    EXPECT_EQ(pointers->pointers().begin()->second.size, 0.0f);
    pointers->RemoveEvent(ship->getID());
    // An ID without a pointer is accepted and changes nothing.
    pointers->RemoveEvent(12345);
    EXPECT_TRUE(pointers->pointers().empty());
}

TEST_F(EventPointerManagerTest, BracketsAreDrawnForLivingObjectsInView)
{
    Ent* near = SimKit::spawnOfType(EntType::Ship, vector3(0, 0, 1000));
    Ent* behind = SimKit::spawnOfType(EntType::Ship, vector3(0, 0, -9000));
    // Placed ahead of the camera, so that its missing bracket comes from its death and not from
    // the view.
    Ent* doomed = SimKit::spawnOfType(EntType::Ship, vector3(0, 0, 500));
    Volume* zone = SimKit::file(new Sphere("zone", vector3::zero, 300.0f, true), vector3(0, 0, 2000));
    pointers->AddEvent(near->getEntID(), vector4(1, 1, 1, 1), 0.0f);
    pointers->AddEvent(behind->getEntID(), vector4(1, 1, 1, 1), 0.0f);
    pointers->AddEvent(doomed->getEntID(), vector4(1, 1, 1, 1), 0.0f);
    pointers->AddEvent(zone->getEntID(), vector4(1, 1, 1, 1), 0.0f);
    doomed->kill();
    world.tick();  // the doomed ship is a zombie now: its handle yields nothing
    for (Ent* ent : std::initializer_list<Ent*>{near, behind, zone})
        ent->getInterpolData().update(false, 0.0f);  // as each drawn frame does
    LookAlongPositiveZ();
    CallRecorder recorder;
    // Four pointers were added and three remain after this call, even with no drawing installed.
    // Being behind the camera costs an object its bracket, not its pointer.
    pointers->Render();
    EXPECT_EQ(pointers->pointers().size(), 3u) << "the dead object's pointer went";
    EXPECT_EQ(recorder.count("bracket"), 0u) << "the brackets are the session's drawing: none without it";
    SimHooks::session().drawToTarget = &RecordBracket;
    recorder.clear();
    pointers->Render();
    // The indices below rely on the ship being drawn before the volume.
    const std::vector<uint32_t> drawn = recorder.idsOf("bracket");
    ASSERT_EQ(drawn.size(), 2u) << "the ship behind the camera is out of view";
    // The ship's radius |(10, 10, 10)| over its distance 1000 is below 0.04: raised to it.
    EXPECT_FLOAT_EQ(Bits(drawn[0]), 0.04f);
    EXPECT_FLOAT_EQ(Bits(drawn[1]), 300.0f / 2000.0f) << "a volume's own radius";

    // With the sensors view open the bracket shrinks with the camera's distance.
    CameraCommand camera;
    camera.getCamera().setMinDistance(1000.0f);
    camera.getCamera().setMaxDistance(20000.0f);
    camera.getCamera().setDistance(5000.0f);
    g_pCameraCommand = &camera;
    SensorsManager::setEnabled(true);
    recorder.clear();
    pointers->Render();
    // The camera is 5000 - 1000 = 4000 into a range of 19000, so the sine is about -0.325 and the
    // size about 0.0299. The formula gives 0.04 at the minimum distance and 0.009 at the maximum.
    const double expected = 0.04 + 0.031 * std::sin(-3.14159265358979 / 2.0 * 4000.0 / 19000.0);
    EXPECT_NEAR(Bits(recorder.idsOf("bracket")[0]), expected, 1e-6);
}

TEST_F(EventPointerManagerTest, PointersAreSavedWithFullSavesOnly)
{
    Ent* ship = SimKit::spawnOfType(EntType::Ship, vector3::zero);
    pointers->AddEvent(ship->getEntID(), vector4(0.5f, 0.25f, 1, 1), 75.0f);
    SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    // A deterministic save reports success yet writes nothing, which the zero length confirms.
    ASSERT_TRUE(pointers->save(&data, SaveType_Deterministic));
    EXPECT_EQ(data.getStream()->length(), 0u);
    ASSERT_TRUE(pointers->save(&data, SaveType_Full));
    // Writing left the cursor past the saved data, so it is rewound for restore to read from the
    // start.
    data.getStream()->setCursorPos(0);
    // A separate manager, so what is checked below can only have come from the stream.
    EventPointerManager back(false);
    ASSERT_TRUE(back.restore(&data));
    ASSERT_EQ(back.pointers().size(), 1u);
    EXPECT_EQ(back.pointers().begin()->first, ship->getID());
    EXPECT_EQ(back.pointers().begin()->second.size, 75.0f);
    EXPECT_EQ(back.pointers().begin()->second.colour.y, 0.25f);
}
