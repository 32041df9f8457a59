// The effects of weapons, hits and states, against the recording effects and sound managers: the
// hit's effect, scale and flags by damage, the projectile's sound without a visual, the state
// effects by object kind and event name, field hits and lightning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/Engine/EntFactory.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/RenderModel.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/WeaponStatic.h"
#include "Source/Engine/SimVis/EffectCreate.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/SimVis/LodFX.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/WeaponFire/WeaponFireKinds.h"
#include "Source/Engine/WeaponFire/WeaponFireStatic.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/FxGL/FXRecordStyle.h"
#include "tests/Source/Engine/StaticDataTestSupport.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/SoundPatches.h"
#include "tests/Support/Sim/VisualKit.h"

namespace {

// The state effects a model's events file names (each a plain animation of 5 s).
const char* kEvents = R"(
effects = {
  animations = {
    { name = "Radiation", length = 5 },
    { name = "Death", length = 5 },
    { name = "Boarding", length = 5 },
    { name = "MissileTrail", length = 5 },
    { name = "GreenGlow", length = 5 },
  },
  events = {},
}
)";

bool CameraAtOrigin(vector3& position)
{
    position = vector3::zero;
    return true;
}

class EffectCreateTest : public ::testing::Test, private SimKit::WithView {
protected:
    void SetUp() override
    {
        FXManager* fx = FXManager::Instance();
        fx->reset();
        for (const char* type : {"hit", "nopen", "thru", "muzzle", "tracer", "shield_flash", "bolt"})
            fx->DefineType(type, 3.0f);
        LodFX::Startup();
        LodFX::SetCameraSource(&CameraAtOrigin);
        m_data.SynthesizeDefinitions(false);
        m_data.Write("ships/state.events", kEvents);
        ship = SimKit::spawnShip(1, vector3(100, 0, 0));
        ship->getInterpolData().resetTransform(ship->getPosition(), ship->getCoordSys());
        ship->getVisibility().inherentlyVisible(0, VisFull);
        GiveEvents(ship);
    }
    void TearDown() override
    {
        LodFX::Shutdown();
        FXManager::Instance()->reset();
    }
    // The object's type gets a render model with the state events; its visual takes it up.
    void GiveEvents(Ent* ent)
    {
        auto* model = new RenderModel(tree);  // the type's model owns it
        ASSERT_TRUE(model->loadEvents("data:ships/state.events"));
        ASSERT_NE(ent->getStatic()->model, nullptr);
        delete ent->getStatic()->model->renderModel;
        ent->getStatic()->model->renderModel = model;
        ent->entVisInit();
    }
    // The last record of the ship's effect container.
    const EffectContainer::Effect* LastEffect(Ent* ent) const
    {
        const EffectContainer* container = ent->getEntVis()->getEffectContainer();
        return container->effects().empty() ? nullptr : &container->effects().back();
    }

    HierarchyStatic tree;  // the events' models', outliving the types
    StaticDataTest::DataFolder m_data;
    SimKit::World world;
    Ship* ship = nullptr;
};

}  // namespace

// damage > 0: the hit effect at the damage clamped to the hit clamp; damage 0 or less: the
// nopenetrate effect at 1. Scale (1 + dscl) × that; a dscl above 0 also sets the effect's dscl
// and flag bit 2; far view switches far mode on.
TEST_F(EffectCreateTest, AHitsEffectScaleAndFlagsComeFromTheDamage)
{
    struct Case {
        const char* what;
        const char* file;  // the weapon-fire file's keys
        float damage;
        const char* type;
        float scale;
        uint32_t flags;
        bool far;
    };
    const char* const kEffects = "hitfx = 'hit'\nnopenetratefx = 'nopen'\nhit_clamp = {1, 3}\n";
    const Case cases[] = {
        {"damage 0: nopenetrate at 1", "", 0.0f, "nopen", 1.0f, 0, false},
        {"negative damage too, with its dscl", "nopenetrate_dscl = 0.5\n", -4.0f, "nopen", 1.5f,
         EffectContainer::ScaleByDepth, false},
        {"5 clamped to 3", "", 5.0f, "hit", 3.0f, 0, false},
        {"0.5 raised to 1", "", 0.5f, "hit", 1.0f, 0, false},
        {"2 within the clamp, far view", "hit_sm = 1\n", 2.0f, "hit", 2.0f, 0, true},
        {"dscl 0.5: 1.5 times, flag bit 2", "hit_dscl = 0.5\n", 1.0f, "hit", 1.5f, EffectContainer::ScaleByDepth, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "Hit" + std::to_string(++n);
        m_data.Write("Scripts/WeaponFire/" + name + "/" + name + ".wf", std::string(kEffects) + c.file);
        WeaponFireStatic type(name);
        ASSERT_TRUE(WeaponFireStatic::LoadWeaponFire(&type, name)) << c.what;
        EffectCreate::hitEffect(&type, ship, c.damage, vector3(100, 0, 20), vector3(0, 0, -1));
        const EffectContainer::Effect* effect = LastEffect(ship);
        ASSERT_NE(effect, nullptr) << c.what;
        const FXRecordObject* made = FXManager::Instance()->find(effect->instances[0]);
        ASSERT_NE(made, nullptr) << c.what;
        EXPECT_EQ(made->typeName(), c.type) << c.what;
        EXPECT_FLOAT_EQ(made->scale, c.scale) << c.what;
        EXPECT_EQ(effect->flags, c.flags) << c.what;
        EXPECT_EQ(FXManager::Instance()->ObjectGetFarMode(effect->instances[0]), c.far) << c.what;
        EXPECT_EQ(effect->attachMode, EffectContainer::Relative);
        // In the ship's frame (identity here): 20 ahead, facing back along the shot.
        EXPECT_EQ(effect->offset, vector3(0, 0, 20)) << c.what;
        EXPECT_EQ(effect->orientation.GetRow(2), vector3(0, 0, -1)) << c.what;
        EffectContainer* container = ship->getEntVis()->getEffectContainer();
        container->deleteEffect(static_cast<uint32_t>(container->effects().size()));
    }
    EffectCreate::hitEffect(nullptr, ship, 1.0f, vector3::zero, vector3(0, 0, 1));  // no type: nothing
}

// A shot along a zero direction faces (0, 0, 1); a target without a visual still hears the sound.
TEST_F(EffectCreateTest, HitPlacementWithoutDirectionOrVisual)
{
    // What the sound device is told: a start of the named sound at the hit, none for an empty name.
    const size_t before = QvTest::SoundsStartedNow();
    EffectCreate::hitEffectInternal("hit", "", 1.0f, ship, vector3(100, 0, 0), vector3::zero, 0.0f, false);
    ASSERT_NE(LastEffect(ship), nullptr);
    EXPECT_EQ(LastEffect(ship)->orientation.GetRow(2), vector3(0, 0, 1));
    EXPECT_TRUE(QvTest::SoundsStartedSince(before).empty()) << "an empty sound is none";
    Ent* volume = SimKit::spawnOfType(EntType::Volume, vector3::zero);
    for (int times = 1; times <= 2; ++times) {
        EffectCreate::hitEffectInternal("hit", "clang", 1.0f, volume, vector3(4, 5, 6), vector3(1, 0, 0), 0.0f, false);
        EXPECT_EQ(QvTest::SoundsStartedSince(before), std::vector<std::string>(static_cast<size_t>(times), "clang"));
    }
    const SoundTest::RecordingDevice* device = QvTest::AnyPatchSounds::Device();
    ASSERT_NE(device, nullptr);
    const SoundTest::DeviceChannel& heard = device->channels.at(device->starts.back().channel);
    EXPECT_EQ(vector3(heard.x, heard.y, heard.z), vector3(4, 5, 6)) << "heard where it hit";
}

TEST_F(EffectCreateTest, AProjectileWithoutAVisualStillPlaysItsSound)
{
    m_data.Write("Scripts/WeaponFire/Tracer/Tracer.wf", "bulletfx = 'tracer'\nbullet_sfx = 'whizz'\nbullet_dscl = 0.2\n");
    auto* tracer = static_cast<WeaponFireStatic*>(SimKit::plainRecord(EntType::WeaponFire, "kit_effects_bullet"));
    ASSERT_TRUE(WeaponFireStatic::LoadWeaponFire(tracer, "Tracer"));
    WeaponFire* fire =
        EntFactory::instance()->createBullet("kit_effects_bullet", ship, WeaponTargetInfo::zero, vector3(1, 2, 3), matrix3::ident);
    ASSERT_NE(fire, nullptr);
    ASSERT_EQ(fire->getFireStatic(), tracer);
    // The sound device is told of a start of the projectile's sound each time.
    const std::vector<std::string> whizz{"data:sound/sfx/etg/whizz"};
    size_t before = QvTest::SoundsStartedNow();
    const uint32_t effect = EffectCreate::bulletEffect(fire);
    ASSERT_NE(effect, 0u);
    EXPECT_EQ(fire->getEntVis()->getEffectContainer()->getEffect(effect)->flags, EffectContainer::ScaleByOwnDscl);
    EXPECT_EQ(QvTest::SoundsStartedSince(before), whizz);
    fire->setEffect(effect);
    EffectCreate::setWeaponFireLength(fire, 40.0f);
    EXPECT_EQ(FXManager::Instance()->find(fire->getEntVis()->getEffectContainer()->getEffect(effect)->instances[0])->length,
              40.0f);

    // Without its visual: no effect, the sound all the same.
    fire->setEntVis(nullptr);
    before = QvTest::SoundsStartedNow();
    EXPECT_EQ(EffectCreate::bulletEffect(fire), 0u);
    EXPECT_EQ(QvTest::SoundsStartedSince(before), whizz);
    EXPECT_EQ(EffectCreate::beamEffect(fire, nullptr), 0u);
    EXPECT_EQ(EffectCreate::bulletEffect(nullptr), 0u);
}

// The state effects act only on their kinds; a name the visual lacks falls back to the default.
TEST_F(EffectCreateTest, StateEffectsByKindAndName)
{
    SimKit::plainRecord(EntType::Missile, "kit_effects_missile");
    Missile* missile = EntFactory::instance()->createMissile("kit_effects_missile", vector3(0, 0, 50), matrix3::ident, 1);
    ASSERT_NE(missile, nullptr);
    GiveEvents(missile);
    EntVis* shipVis = ship->getEntVis();
    EntVis* missileVis = missile->getEntVis();
    ASSERT_TRUE(shipVis->hasEffectEvent("GreenGlow"));

    EffectCreate::radiationEffect(missile, nullptr, true);
    EXPECT_FALSE(missileVis->runningEffectEvent("Radiation")) << "ships only";
    EffectCreate::radiationEffect(ship, "NoSuchEvent", true);
    EXPECT_TRUE(shipVis->runningEffectEvent("Radiation")) << "unknown name: the default";
    EffectCreate::radiationEffect(ship, nullptr, false);
    EXPECT_FALSE(shipVis->runningEffectEvent("Radiation"));
    EffectCreate::radiationEffect(ship, "GreenGlow", true);
    EXPECT_TRUE(shipVis->runningEffectEvent("GreenGlow")) << "a name it has";
    EXPECT_FALSE(shipVis->runningEffectEvent("Radiation"));

    EffectCreate::missileTrailEffect(ship, nullptr);
    EXPECT_FALSE(shipVis->runningEffectEvent("MissileTrail")) << "missiles only";
    EffectCreate::missileTrailEffect(missile, nullptr);
    EXPECT_TRUE(missileVis->runningEffectEvent("MissileTrail"));
    EffectCreate::deathEffect(missile, nullptr);
    EXPECT_TRUE(missileVis->runningEffectEvent("Death")) << "any object";
    EffectCreate::boardingEffect(missile, nullptr, true);
    EXPECT_TRUE(missileVis->runningEffectEvent("Boarding"));

    Ent* volume = SimKit::spawnOfType(EntType::Volume, vector3::zero);
    EffectCreate::deathEffect(volume, nullptr);  // no visual: nothing
    EffectCreate::deathEffect(nullptr, nullptr);
    EffectCreate::fireEffect(nullptr, 0.0f, ship, "Death");
    EXPECT_TRUE(shipVis->runningEffectEvent("Death")) << "the owner's event by name";
}

// A free effect where a field is hit, turned to face the shot, unless the culling refuses it.
TEST_F(EffectCreateTest, FieldHitsAreFreeEffectsFacingTheShot)
{
    CullFX::Startup();
    FXManager* fx = FXManager::Instance();
    fx->clearLog();
    EffectCreate::defenseFieldHitEffect("shield_flash", vector3(10, 20, 30), vector3(0, 0, 1));
    EffectCreate::defenseFieldHitEffect("no_such_flash", vector3::zero, vector3(0, 0, 1));
    EffectCreate::defenseFieldHitEffect("", vector3::zero, vector3(0, 0, 1));
    EXPECT_EQ(fx->log(), (std::vector<std::string>{"create shield_flash"}));
    EXPECT_EQ(fx->liveCount(), 1u);
    CullFX::Shutdown();
}

// Lightning: the transform's rows x = |up × d|, y = |d × x|, d and the start; between equal points
// the direction is straight up with length 1 and the up hint tilted off it.
TEST_F(EffectCreateTest, LightningIsStretchedBetweenItsPoints)
{
    struct Case {
        const char* what;
        vector3 from, to;
        vector3 x, y, d;
        float length;
    };
    const Case cases[] = {
        {"equal points", vector3(5, 5, 5), vector3(5, 5, 5), vector3(-1, 0, 0), vector3(0, 0, 1), vector3(0, 1, 0), 1.0f},
        {"straight up", vector3(0, 0, 0), vector3(0, 5, 0), vector3(-1, 0, 0), vector3(0, 0, 1), vector3(0, 1, 0), 5.0f},
        {"along x", vector3(0, 0, 0), vector3(10, 0, 0), vector3(0, 0, -1), vector3(0, 1, 0), vector3(1, 0, 0), 10.0f},
        {"along -z", vector3(1, 0, 4), vector3(1, 0, 0), vector3(-1, 0, 0), vector3(0, 1, 0), vector3(0, 0, -1), 4.0f},
    };
    FXManager* fx = FXManager::Instance();
    for (const Case& c : cases) {
        fx->reset();
        fx->DefineType("bolt", 1.0f);
        EffectCreate::lightningEffect(c.from, c.to, "bolt");
        ASSERT_EQ(fx->liveCount(), 1u) << c.what;
        const FXRecordObject* bolt = fx->find(fx->lastCreated());
        ASSERT_NE(bolt, nullptr) << c.what;
        EXPECT_FLOAT_EQ(bolt->length, c.length) << c.what;
        for (int row = 0; row < 3; ++row) {
            const vector3 expected = row == 0 ? c.x : (row == 1 ? c.y : c.d);
            EXPECT_LT((bolt->transform.GetRow(row) - expected).length(), 1e-5f) << c.what << " row " << row;
            EXPECT_EQ(bolt->transform(row, 3), 0.0f);
        }
        EXPECT_EQ(bolt->transform.GetRow(3), c.from) << c.what;
    }
    EffectCreate::lightningEffect(vector3::zero, vector3(1, 0, 0), nullptr);
    EXPECT_EQ(fx->liveCount(), 1u) << "no name: nothing";
}

// The spawning code gives a new projectile its drawn effect through the view's hook and keeps the
// effect's index with the fire.
TEST_F(EffectCreateTest, ASpawnedProjectileKeepsItsEffect)
{
    m_data.Write("Scripts/WeaponFire/Tracer/Tracer.wf", "bulletfx = 'tracer'\n");
    auto* tracer = static_cast<WeaponFireStatic*>(SimKit::plainRecord(EntType::WeaponFire, "kit_spawned_bullet"));
    ASSERT_TRUE(WeaponFireStatic::LoadWeaponFire(tracer, "Tracer"));
    WeaponStatic gun("kit_effects_gun");
    gun.m_fireType = WeaponStatic::Bullet;
    gun.m_weaponFireName = "kit_spawned_bullet";
    gun.m_fireSpeed = 100.0f;
    gun.m_range = 1000.0f;
    WeaponFire* fire = wfSpawnWeaponFireWithoutWeapon(&gun, vector3(0, 0, 10), vector3(0, 0, 1), matrix3::ident, 1);
    ASSERT_NE(fire, nullptr);
    ASSERT_NE(fire->getEffect(), 0u);
    const EffectContainer::Effect* effect = fire->getEntVis()->getEffectContainer()->getEffect(fire->getEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(FXManager::Instance()->find(effect->instances[0])->typeName(), "tracer");
    EXPECT_EQ(effect->attachMode, EffectContainer::Root);
}
