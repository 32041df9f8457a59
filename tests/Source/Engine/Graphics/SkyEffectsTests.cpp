// The sky's light animation and its effects at infinity over the effect manager with counting stub
// effects: where an effect hangs before and after the camera places it, slots reused after an
// effect ends, the light animation's start by event text and its added light.
#include <gtest/gtest.h>

#include "Source/Camera/Camera.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/Graphics/Background.h"
#include "Source/Engine/Graphics/BackgroundFX.h"
#include "Source/Engine/Graphics/GameRenderModules.h"
#include "Source/Engine/gameRender.h"
#include "tests/Source/Render/FxGL/FxStubStyle.h"

namespace {

// Runs each test against a fresh effect manager with two stub types registered and BackgroundFX
// started on top of it. The tests then drive time by hand: AddFX spawns an effect and returns its
// id, GetUpdater()->Update places the effects around the static primary camera, and Step lets the
// manager end stubs marked finished. The order matters for an ended effect: Step first, then the
// updater or BgLightAnim::Update, which notices the end and clears the slot or handle.
class SkyEffects : public ::testing::Test {
protected:
    void SetUp() override
    {
        fx = FxTest::FreshManager();
        fx->TypeAdd(new FxTest::StubType("bg_flash"));
        fx->TypeAdd(new FxTest::StubType("bg_glow"));
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(BackgroundFX::Startup());
        ASSERT_FALSE(BackgroundFX::Startup()) << "one at a time";
    }
    void TearDown() override
    {
        // Goes before the manager, because its entries hold handles into that manager.
        BackgroundFX::Shutdown();
        FxTest::Finish();
    }
    // One effect frame: the stubs that were told to finish are gone after it.
    void Step() { fx->Update(0, 0.1f); }

    FXManager* fx = nullptr;
};

vector3 Translation(FXManager* fx, const FXManager::Handle& handle)
{
    matrix4 m;
    EXPECT_TRUE(fx->ObjectGetTransform(handle, m));
    return m.GetRow(3);
}

TEST_F(SkyEffects, AZeroDirectionHangsStraightAheadButStartsAtTheOrigin)
{
    BackgroundFX& effects = *BackgroundFX::Instance();
    const unsigned id = effects.AddFX("bg_flash", vector3(0, 0, 0), matrix3::ident, 2.0f);
    // An id is the slot's index plus 1, which leaves 0 to mean that nothing was added.
    ASSERT_EQ(id, 1u);
    const BackgroundFX::Entry& entry = effects.entries().at(0);
    EXPECT_EQ(entry.direction, vector3(0, 0, 1));
    EXPECT_EQ(Translation(fx, entry.handle), vector3(0, 0, 0)) << "the first transform: the direction as given";
    Camera::m_primaryCam.eye = vector3(10, 20, 30);
    Camera::m_primaryCam.farClip = 1000.0f;
    effects.GetUpdater()->Update(Camera());
    // The zero direction was stored as (0, 0, 1), so z is 30 + 0.75 x 1000 = 780.
    EXPECT_EQ(Translation(fx, entry.handle), vector3(10, 20, 780)) << "0.75 x the far clip ahead of the camera";
    const unsigned other = effects.AddFX("bg_flash", vector3(0, 3, 4), matrix3::ident, 1.0f);
    EXPECT_EQ(Translation(fx, effects.entries().at(other - 1).handle), vector3(0, 3, 4));
    effects.GetUpdater()->Update(Camera());
    // (0, 3, 4) has length 5, so the offset from the camera is 750 x (0, 0.6, 0.8) = (0, 450,
    // 600).
    const vector3 placed = Translation(fx, effects.entries().at(other - 1).handle);
    EXPECT_NEAR(placed.x, 10.0f, 1e-3f);
    EXPECT_NEAR(placed.y, 20.0f + 450.0f, 1e-3f) << "along the normalised direction (0, 0.6, 0.8)";
    EXPECT_NEAR(placed.z, 30.0f + 600.0f, 1e-3f);
    EXPECT_EQ(effects.AddFX("no_such_effect", vector3(1, 0, 0), matrix3::ident, 1.0f), 0u);
}

TEST_F(SkyEffects, AReusedSlotsIdReachesTheNewEffect)
{
    BackgroundFX& effects = *BackgroundFX::Instance();
    const unsigned first = effects.AddFX("bg_flash", vector3(1, 0, 0), matrix3::ident, 1.0f);
    const unsigned second = effects.AddFX("bg_flash", vector3(0, 1, 0), matrix3::ident, 1.0f);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    FxTest::Stub(effects.entries()[0].handle)->finishNow = true;
    Step();
    effects.GetUpdater()->Update(Camera());
    EXPECT_FALSE(effects.entries()[0].active) << "cleared once its effect ended";
    // Slot 1 still holds the second effect, so index 0 is taken again and the new id equals the
    // first one: an id kept past its effect's end then names another effect.
    const unsigned third = effects.AddFX("bg_glow", vector3(0, 0, -1), matrix3::ident, 1.0f);
    EXPECT_EQ(third, 1u) << "the first free slot";
    // Read while the slot is active, since the stop log is looked up by the stub's own id, not by
    // the slot's.
    const int thirdStub = FxTest::Stub(effects.entries()[0].handle)->id;
    effects.StopFX(third);
    EXPECT_EQ(FxTest::ValuesOf("stop", thirdStub).size(), 1u) << "the id stops the new effect";
    EXPECT_FALSE(effects.entries()[0].active);
    effects.StopFX(third);
    effects.StopFX(0);
    effects.DestroyFX(99);
    EXPECT_EQ(FxTest::ValuesOf("stop", thirdStub).size(), 1u) << "inactive, none and unknown ids do nothing";
    effects.DestroyFX(second);
    EXPECT_FALSE(effects.entries()[1].active);
}

TEST_F(SkyEffects, TheLightAnimationStartsFromEventTextAndClearsItsLightAtTheEnd)
{
    Background sky;
    gameRenderSetBackground(&sky);
    ASSERT_TRUE(BgLightAnim::Startup());
    BgLightAnim& animation = *BgLightAnim::Instance();
    // The text before the comma must be playBgLightAnim; the text after it names the effect type
    // to play.
    animation.OnEvent(NDGameEvent_RenderModel(nullptr, "playBgLightAnim"));
    EXPECT_FALSE(animation.handle().isValid()) << "without a comma: nothing";
    animation.OnEvent(NDGameEvent_RenderModel(nullptr, "otherThing,bg_flash"));
    EXPECT_FALSE(animation.handle().isValid());
    animation.OnEvent(NDGameEvent_RenderModel(nullptr, "playBgLightAnim,bg_flash"));
    ASSERT_TRUE(animation.handle().isValid());
    // The stub reports no colour: the added light stays what it was until the effect ends.
    sky.setLightColour(vector4(0.5f, 0.25f, 0, 1));
    BgLightAnim::Update(0.1f);
    EXPECT_EQ(sky.data().addLight, vector4(0.5f, 0.25f, 0, 1));
    FxTest::Stub(animation.handle())->finishNow = true;
    Step();
    BgLightAnim::Update(0.1f);
    EXPECT_FALSE(animation.handle().isValid());
    // All four components are cleared, the 1 in w included.
    EXPECT_EQ(sky.data().addLight, vector4(0, 0, 0, 0));
    // Another start replaces a playing one.
    animation.Play("bg_flash");
    // Copied before the second Play, which gives the animation a new handle.
    const FXManager::Handle before = animation.handle();
    animation.Play("bg_glow");
    EXPECT_TRUE(fx->ObjectIsDead(before) || fx->ObjectGet(before) == nullptr);
    // The animation stops before the sky is unregistered, and both happen before the local sky is
    // destroyed.
    BgLightAnim::Shutdown();
    gameRenderSetBackground(nullptr);
}

}  // namespace
