// The legacy sky's effects over the effect manager's recording types: the light animation as the
// game start-up entries run it (listening on the event bus, tinting the legacy sky until its effect
// ends), the effects at infinity placed from the one legacy camera the camera hook passes, and the
// level of detail built anew for each game.
#include <gtest/gtest.h>

#include <cfloat>

#include "Source/Camera/Camera.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/GameObjInit.h"
#include "Source/Engine/Graphics/AutoLOD.h"
#include "Source/Engine/Graphics/Background.h"
#include "Source/Engine/Graphics/BackgroundFX.h"
#include "Source/Engine/Graphics/BgLightAnim.h"
#include "Source/Engine/gameRender.h"
#include "Source/Render/FxGL/FXManager.h"

namespace {
namespace legacy_sky_effects {

// A legacy camera at a given eye and far clip, as the camera command hands it to its hooks.
class PlacedCamera : public Camera {
public:
    PlacedCamera(const vector3& eye, float farClip)
    {
        m_position = eye;
        setFarClip(farClip);
    }
};

class LegacySkyEffects : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FXManager::Initialize());
        FXManager::Instance()->DefineType("bg_flash", 0.5f);
        FXManager::Instance()->DefineType("bg_glow", 10.0f);
        ASSERT_TRUE(GameEventSys::Initialize());
    }
    void TearDown() override
    {
        GameInit::bgLightAnimShutdown();
        BackgroundFX::Shutdown();
        GameEventSys::Shutdown();
        g_pBackground = nullptr;
        FXManager::Shutdown();
    }
    vector3 Translation(const FXManager::Handle& handle)
    {
        matrix4 m;
        EXPECT_TRUE(FXManager::Instance()->ObjectGetTransform(handle, m));
        return m.GetRow(3);
    }
};

TEST_F(LegacySkyEffects, TheLightAnimationListensForTheGameAndTintsTheSkyUntilItsEffectEnds)
{
    Background sky;
    g_pBackground = &sky;
    ASSERT_TRUE(GameInit::bgLightAnimStartup());
    BgLightAnim* animation = BgLightAnim::Instance();
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(GameEventSys::Instance()->IsClientRegistered(animation));
    struct Case {
        const char* text;
        bool plays;
    };
    const Case cases[] = {
        {"playBgLightAnim", false},
        {"otherThing,bg_flash", false},
        {"playBgLightAnim,bg_flash", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GameEventSys::Instance()->PublishEvent(NDGameEvent_RenderModel(nullptr, c.text));
        EXPECT_EQ(animation->handle().isValid(), c.plays);
    }
    ASSERT_TRUE(animation->handle().isValid());
    ASSERT_NE(FXManager::Instance()->ObjectGet(animation->handle()), nullptr);
    EXPECT_FALSE(FXManager::Instance()->ObjectGet(animation->handle())->IsVisible()) << "the light plays unseen";
    // A recording effect reports no colour: the sky's added light stays as it was while it runs.
    sky.setLightColour(vector4(0.5f, 0.25f, 0.0f, 1.0f));
    const uint32_t updates = BgLightAnim::s_updates;
    BgLightAnim::Update(0.1f);
    EXPECT_EQ(BgLightAnim::s_updates, updates + 1);
    EXPECT_EQ(sky.getLightColour(), vector4(0.5f, 0.25f, 0.0f, 1.0f));
    FXManager::Instance()->advance(1.0f);
    BgLightAnim::Update(0.1f);
    EXPECT_FALSE(animation->handle().isValid());
    EXPECT_EQ(sky.getLightColour(), vector4(0.0f, 0.0f, 0.0f, 0.0f)) << "an ended light leaves no tint";
    // The game's end stops the listening: later model events start nothing.
    ASSERT_TRUE(GameInit::bgLightAnimShutdown());
    EXPECT_EQ(BgLightAnim::Instance(), nullptr);
    EXPECT_EQ(GameEventSys::Instance()->clientCount(), 0u);
    GameEventSys::Instance()->PublishEvent(NDGameEvent_RenderModel(nullptr, "playBgLightAnim,bg_glow"));
    BgLightAnim::Update(0.1f);
}

TEST_F(LegacySkyEffects, EffectsAtInfinityHangFromTheLegacyCamerasEyeAtThreeQuartersOfItsFarClip)
{
    ASSERT_TRUE(BackgroundFX::Startup());
    BackgroundFX& effects = *BackgroundFX::Instance();
    const unsigned ahead = effects.AddFX("bg_glow", vector3(0.0f, 0.0f, 0.0f), matrix3::ident, 1.0f);
    const unsigned tilted = effects.AddFX("bg_glow", vector3(0.0f, 3.0f, 4.0f), matrix3::ident, 1.0f);
    const unsigned brief = effects.AddFX("bg_flash", vector3(1.0f, 0.0f, 0.0f), matrix3::ident, 1.0f);
    ASSERT_EQ(ahead, 1u);
    ASSERT_EQ(tilted, 2u);
    ASSERT_EQ(brief, 3u);
    FXManager::Instance()->advance(1.0f);
    struct Case {
        vector3 eye;
        float farClip;
        vector3 ahead, tilted;
    };
    const Case cases[] = {
        {vector3(10.0f, 20.0f, 30.0f), 1000.0f, vector3(10.0f, 20.0f, 780.0f), vector3(10.0f, 470.0f, 630.0f)},
        {vector3(-5.0f, 0.0f, 0.0f), 40.0f, vector3(-5.0f, 0.0f, 30.0f), vector3(-5.0f, 18.0f, 24.0f)},
    };
    for (const Case& c : cases) {
        const PlacedCamera camera(c.eye, c.farClip);
        effects.GetUpdater()->Update(camera);
        for (const auto& [id, want] : {std::pair<unsigned, vector3>{ahead, c.ahead}, {tilted, c.tilted}}) {
            const FXManager::Handle& handle = effects.entries().at(id - 1).handle;
            const vector3 at = Translation(handle);
            EXPECT_NEAR(at.x, want.x, 1e-3f);
            EXPECT_NEAR(at.y, want.y, 1e-3f);
            EXPECT_NEAR(at.z, want.z, 1e-3f);
            ASSERT_NE(FXManager::Instance()->ObjectGet(handle), nullptr);
            EXPECT_TRUE(FXManager::Instance()->ObjectGet(handle)->IsVisible());
        }
        EXPECT_FALSE(effects.entries().at(brief - 1).active) << "an ended effect frees its slot";
    }
}

TEST_F(LegacySkyEffects, EachGameBuildsItsLevelOfDetailAnewAndLeavesTheOneOutsideAlone)
{
    AutoLOD& outside = AutoLOD::Pass();
    EXPECT_EQ(AutoLOD::Instance(), nullptr);
    AutoLODOption::SetScalingEnable(false);
    ASSERT_TRUE(GameInit::autoLODStartup());
    EXPECT_FALSE(AutoLOD::Startup()) << "one game, one level of detail";
    ASSERT_NE(AutoLOD::Instance(), nullptr);
    EXPECT_EQ(&AutoLOD::Pass(), AutoLOD::Instance()) << "the ship pass draws with the game's";
    EXPECT_EQ(AutoLOD::Pass().targetFrameTime, FLT_MAX) << "the options as the game starts";
    // A cinematic or script switches it off for the rest of the game only.
    AutoLOD::Pass().enabled = false;
    ASSERT_TRUE(GameInit::autoLODShutdown());
    EXPECT_EQ(AutoLOD::Instance(), nullptr);
    EXPECT_EQ(&AutoLOD::Pass(), &outside);
    AutoLODOption::SetScalingEnable(true);
    ASSERT_TRUE(GameInit::autoLODStartup());
    EXPECT_TRUE(AutoLOD::Pass().enabled) << "the next game starts with it on";
    EXPECT_FLOAT_EQ(AutoLOD::Pass().targetFrameTime, 1.0f / 15.0f);
    ASSERT_TRUE(GameInit::autoLODShutdown());
}

}  // namespace legacy_sky_effects
}  // namespace
