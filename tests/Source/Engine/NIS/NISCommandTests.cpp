// The cinematic script's commands, each run through the script as an event line runs: every
// command of the table is bound, none of them fails without its object, follower or arguments, and
// each acts on the current ship, the cinematic, the manager or the game as its row says. Static
// noise keeps to its 64 slots and draws its count of streaks for the screen's width.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/NIS/MotionNode.h"
#include "Source/Engine/NIS/NIS.h"
#include "Source/Engine/NIS/NISManager.h"
#include "Source/Engine/NIS/NISScript.h"
#include "Source/Engine/NIS/NISStatic.h"
#include "Source/Engine/NavLightManager.h"
#include "Source/Engine/NavLights.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/mainuiRender.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Engine/SquadronTestKit.h"
#include "tests/Source/Engine/NIS/NISTraceCapture.h"
#include "tests/Support/Sim/SimKitWorld.h"

namespace {

// Every command a cinematic's event lines may call.
const char* const kCommandNames[] = {
    "wideScreenIn", "wideScreenOut", "nisOut", "fadeTo", "fadeSet", "displayCard", "hide", "show", "invincible",
    "vincible", "cameraCut", "cameraBlendIn", "cameraFadeIn", "cameraBlendOut", "cameraBlendOutOnSkip",
    "cameraFadeOut", "cameraFadeOutOnSkip", "cameraLeave", "cameraLeaveOnSkip", "musicStart", "musicStartFade",
    "musicStop", "musicStartAtEnd", "death", "attack", "attackEntGroup", "haltAttack", "fire", "musicVolume",
    "speechVolume", "speechSetDir", "SFXVolume", "soundEvent", "speechEvent", "fleetSpeechEvent", "speechEventActor",
    "health", "lockLOD", "remainAtEnd", "keepMovingAtEnd", "meshAnimStart", "meshAnimStop", "meshAnimPause",
    "setMADState", "newNIS", "focusAtEnd", "focus", "pauseUniverse", "hideUniverse", "trailZero", "trailMove",
    "hyperspaceIn", "hyperspaceOut", "setInHyperspace", "navlightSpeed", "navlightPower", "engineSoundVolume",
    "ambientSoundVolume", "startEffectEvent", "setEnginePower", "triggerEffect", "destroyEffect", "setPlayer",
    "setResourceValue", "runSaga", "stayFadedAtEnd", "seekForward", "staticOn", "staticOff", "SMPTEOn", "SMPTEOff",
    "colourScheme", "colourSchemeTrail", "centreShip", "DOFFade", "DOFFollowFade", "DOFFollowJointFade",
    "loadBackground", "playerOwner", "BKG_MeshSetSurface", "BKG_MeshSetParamTime", "BKG_MeshSetParamF1",
    "MeshSetSurface", "MeshSetParamTime", "MeshSetParamF1",
};

class NISCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        Interpolator::m_simulationFraction = 0.0f;
        // The game's navigation lights (made by the application's start-up).
        NavLightManager::i();
        SquadronKit::AbleType("NIS_Kestrel");
        squadron = SquadronKit::Spawn("NIS_Kestrel", 0, vector3(100.0f, 0.0f, 0.0f));
        ASSERT_NE(squadron, nullptr);
        ship = squadron->getLeadShip();
        ASSERT_NE(ship, nullptr);
        nis.setName("commands");
        nis.setStartEnd(0, 599);
        auto eye = std::make_unique<MotionFollower>();
        auto camera = std::make_unique<MotionCamera>();
        camera->setFocalLength(35.0f, 24.0f, 0.0f);
        camera->setEye(eye.get());
        nis.addMotionFollower("eye", std::move(eye));
        nis.addMotionCamera("cam", std::move(camera));
        traces = std::make_unique<nistest::TraceCapture>();
    }
    void TearDown() override { traces.reset(); }
    bool Run(const std::string& line, Ent* object) { return nis.script().runCode(nullptr, object, line.c_str()); }

    SimKit::World world{4};
    Squadron* squadron = nullptr;
    Ship* ship = nullptr;
    NIS nis;
    std::unique_ptr<nistest::TraceCapture> traces;
};

TEST_F(NISCommands, EveryCommandIsBoundAndNoneFailsWithoutItsObjectOrArguments)
{
    for (const char* name : kCommandNames) {
        SCOPED_TRACE(name);
        const std::string probe = std::string("bound = 0 if ") + name + " then bound = 1 end";
        ASSERT_TRUE(Run(probe, nullptr));
        double bound = 0;
        nis.script().state().GetNumber("bound", bound);
        EXPECT_EQ(bound, 1);
        EXPECT_TRUE(Run(std::string(name) + "()", nullptr)) << "called bare, without an object";
    }
}

// Each row runs on the squadron's ship and checks what it changed.
TEST_F(NISCommands, ObjectCommandsActOnTheCurrentShip)
{
    struct Row {
        const char* line;
        bool (*check)(Ship& ship, Squadron& squadron, NIS& nis);
    };
    const Row rows[] = {
        {"health(0.25)", [](Ship& s, Squadron&, NIS&) { return s.getCurrentHealth() == 0.25f * s.getMaxHealth(); }},
        {"navlightSpeed(3)", [](Ship&, Squadron&, NIS&) { return NavLightManager::i()->getSpeedMultiplier() == 3.0f; }},
        {"navlightPower(0.5)",
         [](Ship& s, Squadron&, NIS&) { return s.getNavLights() == nullptr || s.getNavLights()->getPower() == 0.5f; }},
        {"startEffectEvent('Glow')",
         [](Ship& s, Squadron&, NIS&) {
             return !s.getStartedEffects().empty() && s.getStartedEffects().back().name == "Glow";
         }},
        {"playerOwner(2)", [](Ship& s, Squadron&, NIS&) { return s.getPlayerOwner() == universe->getPlayer(2); }},
        {"playerOwner(9)", [](Ship& s, Squadron&, NIS&) { return s.getPlayerOwner() == universe->getPlayer(2); }},
        {"setResourceValue(40)", [](Ship& s, Squadron&, NIS&) { return !s.isDead(); }},
        {"staticOn(3, 10, 0, 0.1, 0.05, 0.5, 0.1, 0.5, 0.1, 0.5, 0.1, 0.5, 0.1, 1, 0, 0)",
         [](Ship&, Squadron&, NIS& n) {
             return n.getStatic(3) != nullptr && n.getStatic(3)->count == 10 && !n.getStatic(3)->randomAlpha;
         }},
        {"staticOn(64, 10, 0, 0.1, 0.05, 0.5, 0.1, 0.5, 0.1, 0.5, 0.1, 0.5, 0.1, 1, 0, 0)",
         [](Ship&, Squadron&, NIS& n) { return n.staticSlots() == 4u && n.getStatic(64) == nullptr; }},
        {"staticOn(-1, 10, 0)", [](Ship&, Squadron&, NIS& n) { return n.staticSlots() == 4u; }},
        {"staticOff(3)", [](Ship&, Squadron&, NIS& n) { return n.getStatic(3) == nullptr; }},
        {"meshAnimStart('none') meshAnimStop('none') meshAnimPause('none') setMADState('none')",
         [](Ship& s, Squadron&, NIS&) { return !s.isDead(); }},
        {"fire() trailZero() setEnginePower(3) MeshSetParamF1('hull', 'glow', 1) MeshSetParamTime('hull', 'glow', 0, 1)",
         [](Ship& s, Squadron&, NIS&) { return !s.isDead(); }},
        {"DOFFade('cam', 0.5, 200, 0) DOFFollowFade('nocam', 0.5, 1)", [](Ship&, Squadron&, NIS&) { return true; }},
        {"invincible() death('boom')", [](Ship& s, Squadron&, NIS&) { return s.getCurrentHealth() <= 0.0f || s.isDead(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        ASSERT_TRUE(Run(row.line, ship));
        EXPECT_TRUE(row.check(*ship, *squadron, nis));
    }
    ASSERT_TRUE(Run("attackEntGroup('nobody')", ship));
    EXPECT_TRUE(traces->has("NISScript::AttackEntGroup: could not find entgroup (nobody)"));
}

TEST_F(NISCommands, ColourSchemesRegisterANewTeamColourForTheShip)
{
    const bool started = TeamColourRegistry::Startup();
    const uint32_t before = TeamColourRegistry::Instance()->count();
    ASSERT_TRUE(Run("colourScheme({1, 0, 0}, {0, 1, 0}, '')", ship));
    EXPECT_EQ(TeamColourRegistry::Instance()->count(), before + 1);
    EXPECT_EQ(ship->getOriginalTeamColourHandle(), before);
    ASSERT_TRUE(Run("colourSchemeTrail({0, 0, 1}, {1, 1, 1}, '', {1, 1, 0}, 'x')", ship));
    EXPECT_EQ(ship->getOriginalTeamColourHandle(), before + 1);
    EXPECT_EQ(TeamColourRegistry::Instance()->GetTeamColour(before + 1).getTrailColourTextureName(), "")
        << "a trail texture name of one character is not used";
    if (started)
        TeamColourRegistry::Shutdown();
}

// Ten streaks a frame at 640 pixels, no variation, 0.1 to 0.3 wide (0.05 to 0.15 of the screen) in
// the band 0.2 to 0.3.
NISStatic TenStreaks(bool textured)
{
    NISStatic overlay;
    overlay.count = 10;
    overlay.variation = 0;
    overlay.widthCentre = 0.2f;
    overlay.widthRange = 0.1f;
    overlay.bandCentre = 0.25f;
    overlay.bandHalfHeight = 0.05f;
    overlay.textured = textured;
    return overlay;
}

// Each quad in the band and as wide as the overlay makes them.
template <class Quad>
void ExpectInTheBand(const Quad& quad)
{
    const float middle = (quad.y0 + quad.y1) / 2.0f;
    EXPECT_GE(middle, 0.2f - 1e-4f);
    EXPECT_LE(middle, 0.3f + 1e-4f);
    EXPECT_GE(quad.x1 - quad.x0, 0.05f - 1e-4f);
    EXPECT_LE(quad.x1 - quad.x0, 0.15f + 1e-4f);
}

// Ten streaks, no variation: 20 on a 1280-pixel screen, each inside its band.
TEST(NISStatics, StreakCountFollowsTheScreenWidthAndStaysInItsBand)
{
    NISStatic overlay = TenStreaks(false);
    struct Row {
        int32_t count, variation, width;
        uint32_t draw;
        int32_t streaks;
    };
    const Row rows[] = {
        {10, 0, 1280, 12345u, 20}, {10, 0, 640, 7u, 10}, {10, 2, 640, 0u, 8}, {10, 2, 640, 4u, 12}, {1, 3, 640, 0u, 0},
    };
    for (const Row& row : rows) {
        overlay.count = row.count;
        overlay.variation = row.variation;
        EXPECT_EQ(overlay.streaksThisFrame(row.draw, row.width), row.streaks)
            << row.count << " ± " << row.variation << " at " << row.width;
    }
    overlay.count = 10;
    overlay.variation = 0;
    RandomStream random(false);
    const std::vector<MuiFlatQuad> quads = overlay.frame(random, 1280, 1024);
    ASSERT_EQ(quads.size(), 20u);
    for (const MuiFlatQuad& quad : quads) {
        ExpectInTheBand(quad);
        EXPECT_EQ(quad.colour.w, 1.0f) << "no random alpha";
    }
}

// Textured streaks are placed as the flat ones; each shows its source from a random offset over
// its size in pixels times the scale, in texels: the scene (three texels a pixel, 8 pixels high,
// the span inside the picture) or the overlay's own repeating texture (one texel a pixel, 4 high).
TEST(NISStatics, TexturedStreaksSpanTheirSourceByTheScale)
{
    const NISStatic overlay = TenStreaks(true);
    struct Row {
        const char* what;
        NISStatic::Source source;
    };
    const Row rows[] = {
        {"the scene", NISStatic::Source{dynHandle{3, 1, 0}, 3.0f, 8.0f, 1280, 1024, false}},
        {"the own texture", NISStatic::Source{dynHandle{5, 1, 0}, 1.0f, 4.0f, 64, 8, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RandomStream random(false);
        const NISStatic::Source& source = row.source;
        const std::vector<MuiTexturedQuad> quads = overlay.texturedFrame(random, 1280, 1024, source);
        ASSERT_EQ(quads.size(), 20u);
        for (const MuiTexturedQuad& q : quads) {
            ExpectInTheBand(q);
            EXPECT_NEAR((q.y1 - q.y0) * 1024.0f, source.heightPixels, 1e-3f);
            EXPECT_NEAR(q.u1 - q.u0, (q.x1 - q.x0) * 1280.0f * source.scale / static_cast<float>(source.width), 1e-4f);
            EXPECT_NEAR(q.v1 - q.v0, (q.y1 - q.y0) * 1024.0f * source.scale / static_cast<float>(source.height), 1e-4f);
            EXPECT_GE(q.u0, 0.0f);
            EXPECT_GE(q.v0, 0.0f);
            if (!source.repeats) {
                EXPECT_LE(q.u1, 1.0f + 1e-5f) << "inside the picture";
                EXPECT_LE(q.v1, 1.0f + 1e-5f);
            }
        }
    }
    // Nothing to sample: nothing drawn.
    RandomStream random(false);
    EXPECT_TRUE(overlay.texturedFrame(random, 1280, 1024, NISStatic::Source{dynHandle{}, 1.0f, 4.0f, 0, 0, true}).empty());
}

TEST(NISStatics, HueLightnessAndSaturationConvertToRedGreenBlue)
{
    struct Row {
        float h, l, s, r, g, b;
    };
    const Row rows[] = {
        {0.0f, 0.5f, 1.0f, 1.0f, 0.0f, 0.0f},
        {1.0f / 3.0f, 0.5f, 1.0f, 0.0f, 1.0f, 0.0f},
        {2.0f / 3.0f, 0.5f, 1.0f, 0.0f, 0.0f, 1.0f},
        {0.3f, 0.7f, 0.0f, 0.7f, 0.7f, 0.7f},
        {0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
    };
    for (const Row& row : rows) {
        float r, g, b;
        nisHLSToRGB(row.h, row.l, row.s, r, g, b);
        EXPECT_NEAR(r, row.r, 1e-5f) << row.h << " " << row.l << " " << row.s;
        EXPECT_NEAR(g, row.g, 1e-5f);
        EXPECT_NEAR(b, row.b, 1e-5f);
    }
}

// A textured overlay set by the script owns a 64 x 8 texture of the registry until the slot is set
// again or emptied; with no scene drawn into a texture, its streaks sample that texture, tinted
// half transparent.
TEST_F(NISCommands, ATexturedStaticOwnsItsTextureUntilItIsRemoved)
{
    const std::string line = "staticOn(5, 10, 0, 0.2, 0.1, 0.5, 0.2, 0.5, 0.5, 0.5, 0.2, 0.8, 0.2, 1, 0, 1)";
    ASSERT_TRUE(Run(line, nullptr));
    const NISStatic* overlay = nis.getStatic(5);
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->textured);
    const Texture* texture = overlay->texture.get();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getWidth(), NISStatic::kTextureWidth);
    EXPECT_EQ(texture->getHeight(), NISStatic::kTextureHeight);
    EXPECT_EQ(overlay->palette.size(), 64u * 8u * 4u);
    TextureRegistry* registry = TextureRegistry::current();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry->countOf(texture), 1);

    std::vector<MuiTexturedDraw> draws;
    muiSetTexturedQuadLog(&draws);
    RandomStream random(false);
    overlay->draw(random, 1280, 1024);
    muiSetTexturedQuadLog(nullptr);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture, texture->getHandle());
    EXPECT_EQ(draws[0].quads.size(), 20u);
    EXPECT_EQ(draws[0].tint.x, 1.0f);
    EXPECT_EQ(draws[0].tint.w, 0.5f);

    const size_t held = registry->size();
    ASSERT_TRUE(Run(line, nullptr));
    EXPECT_EQ(registry->size(), held) << "the slot's first texture given back, a new one made";
    ASSERT_TRUE(Run("staticOff(5)", nullptr));
    EXPECT_EQ(registry->size(), held - 1);
    EXPECT_EQ(nis.getStatic(5), nullptr);

    // A flush of the registry takes the texture with it: the overlay no longer reaches it, and
    // neither drawing nor removing the overlay touches it.
    ASSERT_TRUE(Run(line, nullptr));
    ASSERT_NE(nis.getStatic(5)->texture.get(), nullptr);
    registry->flushTextures();
    EXPECT_EQ(nis.getStatic(5)->texture.get(), nullptr);
    EXPECT_FALSE(nis.getStatic(5)->textureSource().texture.isValid());
    nis.getStatic(5)->draw(random, 1280, 1024);
    ASSERT_TRUE(Run("staticOff(5)", nullptr));
}

// Cards need the manager and a texture: a missing texture shows nothing.
TEST_F(NISCommands, ACardWithoutItsTextureShowsNothing)
{
    ASSERT_TRUE(NISManager::startup());
    ASSERT_TRUE(Run("displayCard('no/such/card.tga', 0, 0, 1, 1, 1, 1, 1)", nullptr));
    EXPECT_EQ(NISManager::i()->cardCount(), 0u);
    EXPECT_EQ(NISManager::i()->findCard("data:no/such/card.tga"), nullptr);
    NISManager::shutdown();
}

}  // namespace
