// The objects' visuals: the fog-of-war switch, the visuals service's order, the fog-of-war and death
// fades, the additive highlight written to the mesh's surfaces, the ship's hyperspace gate and the
// pooled weapon-fire visuals. Worked tables against the recording effects and sound managers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Visuals.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/SimVis/FogOfWarVis.h"
#include "Source/Engine/SimVis/SimVis.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Visibility.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/WeaponFire/WeaponFireKinds.h"
#include "Source/Engine/WeaponFire/WeaponFireStatic.h"
#include "Source/Engine/recorder.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/FxGL/FXRecordStyle.h"
#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "tests/Support/GL/Workspace.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/SoundPatches.h"
#include "tests/Support/Sim/VisualKit.h"

namespace {

constexpr int kViewer = 0;

// A ship whose mesh instance the test gives (the kit's types have no mesh).
class MeshShip : public SimKit::KitShip {
public:
    using KitShip::KitShip;
    void giveMeshInstance(MeshInstance* instance) { meshInstance = instance; }
};

// A surface with the additive highlight value, made in code (no device) once per workspace; with
// `instanceData` false it carries the flag of surfaces that take no per-instance data.
dynHandle HighlightSurface(bool instanceData = true)
{
    const char* const name = instanceData ? "visual_hull" : "visual_plain_hull";
    if (gG3WS.surfaces.Find(GFX_identGenStr(name, true)) == nullptr) {
        auto* surface = new surfRes;
        surface->setName(name);
        surface->identifier = GFX_identGenStr(name, true);
        surface->flags = instanceData ? 0u : 0x100u;
        auto* value = new namedData;
        value->identifier = GFX_identGenStr("ENT_uieffect", false);
        value->type = DT_Float;
        value->size = 16;
        value->data = new char[16]();
        surface->params = {value};
        GFX_namedDataSetSort(&surface->params);
        gG3WS.surfaces.Add(surface);
    }
    return GFX_surfLoad(name, false);
}

std::vector<float> Highlight(dynHandle instance)
{
    const namedData* value = GFX_surfInstanceFindValue(instance, GFX_identGenStr("ENT_uieffect", false));
    if (value == nullptr)
        return {};
    std::vector<float> out(4);
    std::memcpy(out.data(), value->data, 16);
    return out;
}

class SimVisTest : public ::testing::Test, private SimKit::WithView {
protected:
    SimVisTest() : world(3) {}
    void SetUp() override
    {
        ASSERT_TRUE(FogOfWarVis::Startup());
        FXManager::Instance()->reset();
        enemyType = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, "kit_vis_ship"));
        secondaryType = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, "kit_vis_secondary"));
        secondaryType->visibleInSecondary = true;
    }
    void TearDown() override
    {
        FogOfWarVis::Shutdown();
        FXManager::Instance()->reset();
    }
    Ship* Spawn(int32_t owner, const char* type = "kit_vis_ship")
    {
        return SimKit::spawnShip(owner, vector3(100.0f * ++spawned, 0, 0), vector3::zero, nullptr, type);
    }
    static RenderModelVis* Vis(Ent* ent) { return ent->getEntVis()->asRenderModelVis(); }
    static void Seen(Ent* ent, int level)
    {
        ent->getVisibility().inherentlyVisible(kViewer, static_cast<VisibilityLevel>(level));
    }
    // One drawn frame of `dt` seconds for the viewer.
    void Frame(Ent* ent, float dt)
    {
        time += dt;
        ent->getEntVis()->update(camera, time, dt, kViewer);
    }

    QvTest::WorkspaceGoesLast workspace;
    SimKit::World world;
    Camera camera;
    ShipStatic* enemyType = nullptr;
    ShipStatic* secondaryType = nullptr;
    float time = 0.0f;
    int spawned = 0;
};

}  // namespace

TEST(FogOfWarVisTest, OneSwitchPerGameMadeOn)
{
    EXPECT_EQ(FogOfWarVis::Instance(), nullptr) << "none outside a game";
    EXPECT_FALSE(FogOfWarVis::Shutdown());
    ASSERT_TRUE(FogOfWarVis::Startup());
    ASSERT_NE(FogOfWarVis::Instance(), nullptr);
    EXPECT_TRUE(FogOfWarVis::Instance()->m_enabled);
    EXPECT_FALSE(FogOfWarVis::Startup()) << "one per game";
    EXPECT_TRUE(FogOfWarVis::Shutdown());
    EXPECT_EQ(FogOfWarVis::Instance(), nullptr);
}

// Fog-of-war fades, frame by frame: (level, frame time) → the visibility fade afterwards.
TEST_F(SimVisTest, FogFadesByOwnerLevelAndType)
{
    struct Step {
        int level;
        float dt;
        float fade;
    };
    struct Case {
        const char* what;
        int32_t owner;
        const char* type;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"the viewer's own ship: at once", kViewer, "kit_vis_ship", {{2, 0.1f, 1.0f}, {0, 0.1f, 0.0f}}},
        {"an enemy fades in over 2 s", 1, "kit_vis_ship", {{2, 0.5f, 0.25f}, {2, 1.0f, 0.75f}, {2, 1.0f, 1.0f}}},
        {"and out over 2 s", 1, "kit_vis_ship", {{2, 2.0f, 1.0f}, {0, 0.5f, 0.75f}, {0, 2.0f, 0.0f}}},
        {"secondary sight: out", 1, "kit_vis_ship", {{2, 2.0f, 1.0f}, {1, 1.0f, 0.5f}}},
        {"secondary sight of a type seen so: in", 1, "kit_vis_secondary", {{1, 1.0f, 0.5f}, {1, 1.0f, 1.0f}}},
        {"a level that stays keeps its fade going", 2, "kit_vis_ship", {{2, 0.5f, 0.25f}, {2, 0.5f, 0.5f}}},
    };
    for (const Case& c : cases) {
        Ship* ship = Spawn(c.owner, c.type);
        for (const Step& step : c.steps) {
            Seen(ship, step.level);
            Frame(ship, step.dt);
            EXPECT_NEAR(Vis(ship)->visibilityFade(), step.fade, 1e-6f) << c.what << ", level " << step.level;
            float existence = 0.0f;
            EXPECT_NEAR(Vis(ship)->getSepAlphas(existence), step.fade, 1e-6f) << c.what;
            EXPECT_EQ(existence, 1.0f);
        }
    }
}

TEST_F(SimVisTest, FogOffCinematicShipsAndRevealsShowAtOnce)
{
    Ship* ship = Spawn(1);
    Seen(ship, 0);
    Frame(ship, 0.1f);
    float existence = 0.0f;
    EXPECT_EQ(Vis(ship)->getSepAlphas(existence), 0.0f);
    FogOfWarVis::Instance()->m_enabled = false;
    EXPECT_EQ(Vis(ship)->getSepAlphas(existence), 1.0f) << "no fog-of-war fading";
    Vis(ship)->setBaseAlpha(0.5f);
    EXPECT_EQ(Vis(ship)->getAlpha(), 0.5f) << "times the renderer's alpha";
    FogOfWarVis::Instance()->m_enabled = true;
    Vis(ship)->setBaseAlpha(1.0f);

    ship->setNISShip(true);
    Frame(ship, 0.01f);
    EXPECT_EQ(Vis(ship)->visibilityFade(), 1.0f) << "a cinematic ship on every update";
    ship->setNISShip(false);

    Ship* revealed = Spawn(1);
    Seen(revealed, 0);
    Frame(revealed, 0.1f);
    Vis(revealed)->setInstantReveal();
    Seen(revealed, 2);
    Frame(revealed, 0.1f);
    EXPECT_EQ(Vis(revealed)->visibilityFade(), 1.0f);
    EXPECT_FALSE(Vis(revealed)->instantReveal()) << "used once";
}

// Die time 10 s, of which the last quarter fades: opaque through 7.25 s of frames, falling from
// the frame that reaches 7.5 s at 0.4 a second, gone by 10 s; started once.
TEST_F(SimVisTest, ADeadObjectStaysThenFadesOverItsDieTimesLastShare)
{
    enemyType->entDieTime = 10.0f;
    enemyType->deadEntFadeTime = 0.25f;
    Ship* ship = Spawn(kViewer);
    Seen(ship, 2);
    ship->setCurrentHealth(0.0f);
    ASSERT_TRUE(Vis(ship)->isDying());
    struct Row {
        float at;  // seconds since death, in frames of 0.25 s
        float existence;
    };
    const Row rows[] = {{0.25f, 1.0f}, {5.0f, 1.0f}, {7.25f, 1.0f}, {7.5f, 0.9f},
                        {8.5f, 0.5f},  {9.5f, 0.1f}, {9.75f, 0.0f}, {10.0f, 0.0f}};
    float dead = 0.0f;
    for (const Row& row : rows) {
        while (dead < row.at) {
            Frame(ship, 0.25f);
            dead += 0.25f;
        }
        EXPECT_NEAR(Vis(ship)->existenceFade(), row.existence, 1e-5f) << row.at;
        float existence = 0.0f;
        Vis(ship)->getSepAlphas(existence);
        EXPECT_NEAR(existence, row.existence, 1e-5f);
        EXPECT_NEAR(Vis(ship)->getAlpha(), row.existence, 1e-5f);
        if (row.at == 8.5f) {
            // A later word of health (even of another death) does not start the fade again.
            Vis(ship)->onHealthChange();
            Frame(ship, 0.0f);
            EXPECT_NEAR(Vis(ship)->existenceFade(), 0.5f, 1e-5f);
        }
    }
}

// The highlight goes to every surface of the mesh as "ENT_uieffect": switched off, its alpha is 0
// and its colour stays; a colour set again unchanged writes nothing.
TEST_F(SimVisTest, HighlightsWriteTheMeshSurfacesOnlyWhenTheyChange)
{
    auto* ship = SimKit::file(new MeshShip("kit_vis_ship", universe->getPlayer(1)), vector3::zero);
    MeshInstance* mesh = MeshInstance::create();
    mesh->addSurfaceInstance(HighlightSurface());
    mesh->addSurfaceInstance(HighlightSurface());
    ship->giveMeshInstance(mesh);
    RenderModelVis* vis = Vis(ship);
    const std::vector<dynHandle> surfaces = mesh->getSurfaceInstances();
    ASSERT_EQ(surfaces.size(), 2u);
    auto sets = [&] { return GFX_surfInstanceGet(surfaces[0])->setsApplied + GFX_surfInstanceGet(surfaces[1])->setsApplied; };

    const vector4 red(1.0f, 0.0f, 0.0f, 0.5f);
    vis->setAdditiveColour(red, RenderModelVis::Steady, 1);
    for (const dynHandle surface : surfaces)
        EXPECT_EQ(Highlight(surface), (std::vector<float>{1.0f, 0.0f, 0.0f, 0.5f})) << "applied at once";
    EXPECT_TRUE(mesh->perInstanceData);
    const uint32_t written = sets();
    vis->setAdditiveColour(red, RenderModelVis::Steady, 1);
    EXPECT_EQ(sets(), written) << "an unchanged colour writes nothing";

    // Set once with one frame: kept through the next update, off on the one after.
    Frame(ship, 0.1f);
    EXPECT_TRUE(vis->additiveColourActive());
    EXPECT_EQ(Highlight(surfaces[1]), (std::vector<float>{1.0f, 0.0f, 0.0f, 0.5f}));
    Frame(ship, 0.1f);
    EXPECT_FALSE(vis->additiveColourActive());
    for (const dynHandle surface : surfaces)
        EXPECT_EQ(Highlight(surface), (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f})) << "switched off";
    EXPECT_TRUE(mesh->perInstanceData) << "its surfaces take instance data";
    const uint32_t afterOff = sets();
    Frame(ship, 0.1f);
    EXPECT_EQ(sets(), afterOff) << "inactive: nothing written";
}

// The mesh instance draws with its own values while a surface takes them, else only while the
// highlight adds something.
TEST_F(SimVisTest, PerInstanceDataFollowsTheSurfacesAndTheHighlight)
{
    struct Case {
        bool instanceData;
        vector4 colour;
        bool on;
        bool perInstance;
    };
    const Case cases[] = {
        {true, vector4(1, 1, 1, 0.5f), false, true},
        {false, vector4(1, 1, 1, 0.5f), true, true},
        {false, vector4(1, 1, 1, 0.5f), false, false},
        {false, vector4(1, 1, 1, 0.0f), true, false},
    };
    for (const Case& c : cases) {
        MeshInstance* mesh = MeshInstance::create();
        mesh->addSurfaceInstance(HighlightSurface(c.instanceData));
        RenderModelVisApplyColour(mesh, c.colour, c.on);
        EXPECT_EQ(mesh->perInstanceData, c.perInstance) << c.instanceData << c.on << c.colour.w;
        EXPECT_EQ(Highlight(mesh->getSurfaceInstances()[0]),
                  (std::vector<float>{c.colour.x, c.colour.y, c.colour.z, c.on ? c.colour.w : 0.0f}));
        mesh->release();
    }
    RenderModelVisApplyColour(nullptr, vector4(1, 1, 1, 1), true);  // no mesh: nothing
}

// Mode 1 pulses the alpha as (1 - 0.1) cos²(1.5 t) + 0.1 of its own, t the time since it came on;
// another colour keeps the phase.
TEST_F(SimVisTest, APulsingHighlightFollowsItsWave)
{
    auto* ship = SimKit::file(new MeshShip("kit_vis_ship", universe->getPlayer(1)), vector3::zero);
    MeshInstance* mesh = MeshInstance::create();
    mesh->addSurfaceInstance(HighlightSurface());
    ship->giveMeshInstance(mesh);
    RenderModelVis* vis = Vis(ship);
    const struct {
        float dt;
        vector4 colour;
    } frames[] = {{0.25f, vector4(0, 1, 0, 0.8f)}, {0.5f, vector4(0, 1, 0, 0.8f)}, {0.75f, vector4(0, 0, 1, 0.8f)},
                  {0.5f, vector4(0, 0, 1, 0.8f)}};
    double t = 0.0;
    for (const auto& frame : frames) {
        vis->setAdditiveColour(frame.colour, RenderModelVis::Pulsing, 1);
        Frame(ship, frame.dt);
        t += frame.dt;
        const double wave = std::cos(t * 1.5);
        const double expected = 0.8 * ((1.0 - 0.1) * wave * wave + 0.1);
        const std::vector<float> written = Highlight(mesh->getSurfaceInstances()[0]);
        ASSERT_EQ(written.size(), 4u);
        EXPECT_NEAR(written[3], expected, 1e-5) << "at " << t;
        EXPECT_EQ(written[2], frame.colour.z);
    }
}

// The service updates the drawn objects, then those that left them, then the new sleepers; an
// object in two lists twice; objects without a visual are skipped.
TEST_F(SimVisTest, TheServiceVisitsDrawnLeftAndSleepersInOrder)
{
    ASSERT_TRUE(SimVis::startup());
    ASSERT_NE(SimVis::i(), nullptr);
    Ship* a = Spawn(1);
    Ship* b = Spawn(1);
    Ship* c = Spawn(1);
    Ent* volume = SimKit::spawnOfType(EntType::Volume, vector3::zero);
    ASSERT_EQ(volume->getEntVis(), nullptr);
    for (Ship* ship : {a, b, c})
        Seen(ship, 2);
    Selection drawn;
    drawn.push_back_no_find(a);
    drawn.push_back_no_find(volume);
    drawn.push_back_no_find(b);
    Selection left;
    left.push_back_no_find(c);
    const std::vector<Ent*> sleepers = {b};
    SimVis::i()->update(&drawn, &left, sleepers, universe->getPlayer(kViewer), camera, 1.0f, 0.5f);
    // Each update advanced the fade by 0.25 (2 s fade): b twice.
    EXPECT_NEAR(Vis(a)->visibilityFade(), 0.25f, 1e-6f);
    EXPECT_NEAR(Vis(b)->visibilityFade(), 0.5f, 1e-6f);
    EXPECT_NEAR(Vis(c)->visibilityFade(), 0.25f, 1e-6f);
    SimVis::i()->update(nullptr, nullptr, {}, nullptr, camera, 1.0f, 0.5f);
    EXPECT_NEAR(Vis(a)->visibilityFade(), 0.25f, 1e-6f) << "no lists, nothing updated";
    EXPECT_TRUE(SimVis::shutdown());
    EXPECT_EQ(SimVis::i(), nullptr);
}

// The gate: "hyperspace_gate" without a name, sized and offset, its rate such that it plays within
// the type's alternative hyperspace time; a sound only for a name; an unknown type starts nothing.
TEST_F(SimVisTest, TheGateEffectItsRateAndItsSound)
{
    FXManager* fx = FXManager::Instance();
    fx->DefineType("hyperspace_gate", 6.0f);
    fx->DefineType("wide_gate", 4.0f);
    struct Case {
        const char* effect;
        const char* sound;
        float alternativeTime;
        bool started;
        const char* type;
        float rate;
        bool playsSound;
    };
    const Case cases[] = {
        {nullptr, nullptr, 0.0f, true, "hyperspace_gate", 1.0f, false},
        {nullptr, "", 3.0f, true, "hyperspace_gate", 2.0f, false},
        {"wide_gate", "jump_in", 8.0f, true, "wide_gate", 0.5f, true},
        {"no_such_gate", "jump_in", 0.0f, false, "", 0.0f, true},
    };
    for (const Case& c : cases) {
        enemyType->alternativeHyperspaceTime = c.alternativeTime;
        Ship* ship = Spawn(1);
        ShipVis* vis = ship->getShipVis();
        ASSERT_NE(vis, nullptr);
        // What the sound device is told: a start of the named effects' sound, held by the view.
        const size_t before = QvTest::SoundsStartedNow();
        const matrix3 turned(0, 0, -1, 0, 1, 0, 1, 0, 0);
        EXPECT_EQ(vis->startHyperspaceFX(vector3(5, 6, 7), turned, 30.0f, 20.0f, 90.0f, c.effect, c.sound), c.started);
        EXPECT_EQ(QvTest::SoundsStartedSince(before),
                  c.playsSound ? std::vector<std::string>{std::string("data:sound/sfx/") + c.sound}
                               : std::vector<std::string>{})
            << c.type;
        EXPECT_EQ(vis->hyperspace().soundChannel != -1, c.playsSound) << c.type;
        if (!c.started) {
            EXPECT_TRUE(vis->isHyperspaceFXDead());
            EXPECT_FALSE(vis->hasHyperspaceFXEnded()) << "never had one";
            continue;
        }
        const FXRecordObject* gate = fx->find(vis->hyperspace().gate);
        ASSERT_NE(gate, nullptr);
        EXPECT_EQ(gate->typeName(), c.type);
        EXPECT_FLOAT_EQ(gate->rate, c.rate) << c.type;
        EXPECT_EQ(vector3(gate->scale, gate->height, gate->length), vector3(30, 20, 90));
        EXPECT_EQ(gate->offset, vector3(0, 0, 1));
        EXPECT_EQ(gate->transform.GetRow(2), turned.GetRow(2));
        EXPECT_EQ(gate->transform.GetRow(3), vector3(5, 6, 7));
        EXPECT_FALSE(vis->isHyperspaceFXDead());
        // Each drawn frame shows it while the viewer sees the ship fully, else hides it.
        Seen(ship, 1);
        Frame(ship, 0.1f);
        EXPECT_FALSE(fx->find(vis->hyperspace().gate)->IsVisible());
        Seen(ship, 2);
        Frame(ship, 0.1f);
        EXPECT_TRUE(fx->find(vis->hyperspace().gate)->IsVisible());
        if (c.playsSound) {
            // Each frame keeps the sound at the gate.
            const SoundTest::DeviceChannel* channel = QvTest::AnyPatchSounds::ChannelOf(vis->hyperspace().soundChannel);
            ASSERT_NE(channel, nullptr) << c.type;
            EXPECT_GE(channel->positions, 2) << c.type;
            EXPECT_EQ(vector3(channel->x, channel->y, channel->z), vector3(5, 6, 7)) << c.type;
        }
        vis->stopHyperspaceFX();
        EXPECT_TRUE(vis->isHyperspaceFXDead());
        EXPECT_TRUE(vis->hasHyperspaceFXEnded());
        EXPECT_EQ(vis->hyperspace().soundChannel != -1, c.playsSound) << "the sound plays to its end";
        if (c.playsSound) {
            const SoundTest::DeviceChannel* channel = QvTest::AnyPatchSounds::ChannelOf(vis->hyperspace().soundChannel);
            ASSERT_NE(channel, nullptr) << c.type;
            EXPECT_EQ(channel->stops, 0) << "the sound plays to its end";
        }
    }
}

// A jump's effects reach the view through its hooks: the ship's gate opens hidden, centred on the
// ship's jump bounds and sized from them by the effect settings, named by the ship's type when it
// names one; stopping the effects closes it; the simulation without a view opens none.
TEST_F(SimVisTest, AJumpOpensAHiddenGateSizedFromTheShipsBounds)
{
    FXManager* fx = FXManager::Instance();
    fx->DefineType("hyperspace_gate", 6.0f);
    fx->DefineType("own_gate", 6.0f);
    struct Case {
        const char* own;
        const char* type;
        bool entering;
    };
    for (const Case& c : {Case{"", "hyperspace_gate", true}, Case{"own_gate", "own_gate", false}}) {
        enemyType->alternativeHyperspaceV = c.own;
        Ship* ship = Spawn(1);
        ShipVis* vis = ship->getShipVis();
        ASSERT_NE(vis, nullptr);
        ASSERT_NE(ship->getSquadron(), nullptr);
        HyperspaceManager::playHyperspaceEffectsFor(ship->getSquadron(), c.entering);
        const FXRecordObject* gate = fx->find(vis->hyperspace().gate);
        ASSERT_NE(gate, nullptr) << c.type;
        EXPECT_EQ(gate->typeName(), c.type);
        EXPECT_FALSE(gate->IsVisible()) << "hidden until the visual shows it";
        vector3 low;
        vector3 high;
        ship->calculateHyperspaceBounds(low, high);
        const HyperspaceEffectSettings& settings = HyperspaceEffectSettings::Current();
        EXPECT_FLOAT_EQ(gate->scale, (high.x - low.x) * settings.effectSize);
        EXPECT_FLOAT_EQ(gate->height, (high.y - low.y) * settings.effectSize);
        EXPECT_FLOAT_EQ(gate->length, (high.z - low.z) * settings.effectLead);
        EXPECT_EQ(gate->transform.GetRow(3), (low + high) * 0.5f);
        EXPECT_EQ(gate->offset, vector3(0, 0, 1));
        HyperspaceManager::stopHyperspaceEffectsFor(ship->getSquadron());
        EXPECT_TRUE(vis->isHyperspaceFXDead()) << c.type;
    }
    enemyType->alternativeHyperspaceV.clear();
    const size_t live = fx->liveCount();
    SimHooks::Visuals saved = SimHooks::visuals();
    SimHooks::visuals().hyperspaceWindowOpen = SimHooks::Visuals().hyperspaceWindowOpen;
    Ship* alone = Spawn(1);
    HyperspaceManager::playHyperspaceEffectsFor(alone->getSquadron(), true);
    EXPECT_EQ(fx->liveCount(), live) << "no view, no gate";
    SimHooks::visuals() = saved;
}

TEST_F(SimVisTest, MarkersTheModelLacksHaveNoPosition)
{
    Ship* ship = Spawn(1);
    EXPECT_EQ(Vis(ship)->getMarkerID("Nowhere"), -1);
    EXPECT_EQ(Vis(ship)->getMarkerID(nullptr), -1);
    vector3 out(9, 9, 9);
    EXPECT_FALSE(Vis(ship)->getMarkerPosition(-1, out));
    EXPECT_EQ(out, vector3(9, 9, 9));
}

// A weapon fire's effects follow the sight of its firing object: shown above secondary sight,
// the last answer kept once the owner is gone; any object not a weapon fire is shown.
TEST_F(SimVisTest, WeaponFireVisualsComeFromAPoolAndFollowTheirOwnersSight)
{
    const int before = WeaponFireVis::liveCount();
    // An owner the test deletes (outside the universe's lists).
    SimKit::plainRecord(EntType::Weapon, "kit_vis_owner");
    auto* owner = new SimKit::KitEnt(EntType::Weapon, "kit_vis_owner");
    SimKit::plainRecord(EntType::WeaponFire, "kit_vis_fire");
    WeaponFire* fire =
        EntFactory::instance()->createBullet("kit_vis_fire", owner, WeaponTargetInfo::zero, vector3::zero, matrix3::ident);
    ASSERT_NE(fire, nullptr);
    auto* vis = dynamic_cast<WeaponFireVis*>(fire->getEntVis());
    ASSERT_NE(vis, nullptr);
    EXPECT_EQ(WeaponFireVis::liveCount(), before + 1);
    EXPECT_NE(vis->getEffectContainer(), nullptr);
    EXPECT_EQ(vis->getEmitterContainer(), nullptr);
    EXPECT_EQ(vis->getRenderModelScars(), nullptr);

    WeaponFireVis::ECVisUpdate veto;
    EXPECT_FALSE(veto.IsVisible(nullptr));
    EXPECT_TRUE(veto.IsVisible(owner)) << "not a weapon fire";
    ASSERT_EQ(fire->getOwner(), owner);
    const int current = universe->getCurrentPlayer()->m_playerIndex;
    const struct {
        int level;
        bool visible;
    } rows[] = {{2, true}, {1, false}, {0, false}, {2, true}};
    for (const auto& row : rows) {
        owner->getVisibility().inherentlyVisible(static_cast<uint32_t>(current), static_cast<VisibilityLevel>(row.level));
        EXPECT_EQ(veto.IsVisible(fire), row.visible) << row.level;
    }
    owner->getVisibility().inherentlyVisible(static_cast<uint32_t>(current), VisNone);
    EXPECT_FALSE(veto.IsVisible(fire));
    owner->getVisibility().inherentlyVisible(static_cast<uint32_t>(current), VisFull);
    delete owner;
    ASSERT_EQ(fire->getOwner(), nullptr);
    EXPECT_FALSE(veto.IsVisible(fire)) << "the owner gone: the last answer";
    veto.m_lastVisible = 1;
    EXPECT_TRUE(veto.IsVisible(fire));
}

// Drawing never feeds the simulation --------------------------------------------------------------

namespace {

// Runs the scripted game with the view's visuals; after each tick the visuals of every awake object
// and of the new sleepers are updated (tick % (most + 1)) times, each pass reseeding the display
// streams, highlighting every ship (pulsing) and telling each visual of its health.
std::vector<uint64_t> PlayWithObjectVisuals(int most, int ticks, size_t* updates)
{
    std::vector<uint64_t> digests;
    SimKit::WithView view;
    FXManager::Instance()->reset();
    EXPECT_TRUE(FogOfWarVis::Startup());
    EXPECT_TRUE(SimVis::startup());
    {
        SimKit::Scenario scenario(11, {});
        SimKit::World world(2);
        Camera camera;
        float drawTime = 0.0f;
        for (int tick = 0; tick < ticks; ++tick) {
            digests.push_back(scenario.step(world, tick));
            const int passes = most == 0 ? 0 : tick % (most + 1);
            for (int pass = 0; pass < passes; ++pass) {
                for (int32_t stream = 12; stream < GameRandomStreams::kStreamCount; ++stream)
                    randomStreams->stream(stream).seedSet(static_cast<uint32_t>(tick * 131 + pass));
                drawTime += 0.02f;
                Selection& all = universe->getAwakeEnts();
                for (uint32_t i = 0; i < all.count(); ++i) {
                    EntVis* visual = all[i]->getEntVis();
                    if (RenderModelVis* model = visual != nullptr ? visual->asRenderModelVis() : nullptr) {
                        model->setAdditiveColour(vector4(0.2f, 0.4f, 1.0f, 0.5f), RenderModelVis::Pulsing, 1);
                        model->onHealthChange();
                    }
                    if (visual != nullptr && updates != nullptr)
                        ++*updates;
                }
                SimVis::i()->update(&all, nullptr, universe->getNewSleepers(), universe->getCurrentPlayer(), camera,
                                    drawTime, 0.02f);
                FXManager::Instance()->advance(0.02f);
            }
        }
    }
    SimVis::shutdown();
    FogOfWarVis::Shutdown();
    FXManager::Instance()->reset();
    return digests;
}

}  // namespace

TEST(ObjectVisualsTwinRunTest, UpdatingTheVisualsAnyNumberOfTimesATickLeavesTheGameAsItIs)
{
    const std::vector<uint64_t> plain = PlayWithObjectVisuals(0, 120, nullptr);
    size_t updates = 0;
    const std::vector<uint64_t> drawn = PlayWithObjectVisuals(3, 120, &updates);
    EXPECT_GT(updates, 1000u) << "the game's objects had visuals and were updated";
    ASSERT_EQ(plain.size(), drawn.size());
    for (size_t i = 0; i < plain.size(); ++i)
        ASSERT_EQ(plain[i], drawn[i]) << "first difference at tick " << i;
}

// The game-render Lua functions: FOWVis switches the fading, refused under multiplayer rules
// unless a recording plays back; GetFOWVis reads it (nil when off or outside a game).
TEST(FogOfWarVisScriptTest, FOWVisSetsAndGetFOWVisReads)
{
    LuaConfig script("fog functions");
    FogOfWarVis::RegisterScriptFunctions(script.GetState());
    double read = -1.0;
    ASSERT_TRUE(script.RunString("seen = GetFOWVis()", false));
    EXPECT_EQ(script.GetType("seen"), LuaConfig::LT_Nil) << "outside a game";
    ASSERT_TRUE(script.RunString("FOWVis(1)", false)) << "outside a game: nothing to set";

    struct Case {
        int32_t rulesFormat;
        int32_t recorderMode;
        const char* call;
        bool enabled;
    };
    const Case cases[] = {
        {1, Recorder::Mode_Off, "FOWVis(0)", false},      {1, Recorder::Mode_Off, "FOWVis(1)", true},
        {1, Recorder::Mode_Off, "FOWVis(nil)", false},    {2, Recorder::Mode_Off, "FOWVis(0)", true},
        {2, Recorder::Mode_Playback, "FOWVis(0)", false},
    };
    for (const Case& c : cases) {
        SimKit::World world(2, c.rulesFormat);
        ASSERT_TRUE(FogOfWarVis::Startup());
        Recorder::i()->setMode(c.recorderMode);
        ASSERT_TRUE(script.RunString(c.call, false)) << c.call;
        EXPECT_EQ(FogOfWarVis::Instance()->m_enabled, c.enabled) << c.rulesFormat << " " << c.call;
        ASSERT_TRUE(script.RunString("seen = GetFOWVis()", false));
        if (c.enabled) {
            ASSERT_TRUE(script.GetNumber("seen", read));
            EXPECT_EQ(read, 1.0);
        } else {
            EXPECT_EQ(script.GetType("seen"), LuaConfig::LT_Nil);
        }
        Recorder::i()->setMode(Recorder::Mode_Off);
        FogOfWarVis::Shutdown();
    }
}
