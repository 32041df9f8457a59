// The legacy subsystems and hardpoints: the names of their kinds, hardpoints read from ship
// definitions (an unknown kind or a subsystem without its mesh refused, naming them), the states
// and what the owner is told, and damage on each health type of hardpoint (the excess reaching the
// ship, the four subsystem events, inactivity and return, blowing up and removal), the types'
// multipliers and abilities as definitions give them and as the tick applies them, over ship and
// subsystem definitions and models the tests write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CPUPlayer/SimProxy.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/MadStateNames.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/Modifiers/Modifier.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/RenderAnim/AnimatorGun.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Subsystems/HardPoint.h"
#include "Source/Engine/Subsystems/HardPointManager.h"
#include "Source/Engine/Subsystems/HardPointStatic.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponStatic.h"
#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/legacy/Source/Engine/LegacyDefinitionKit.h"
#include "tests/legacy/Source/Engine/LegacySaveRoundTrip.h"
#include "tests/legacy/Source/Engine/Subsystems/SubSystemModelKit.h"
#include "tests/Support/TestProgram.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"
#include "tools/pmxtool/LegacyWriter.h"
#include "tools/pmxtool/MadWriter.h"

namespace {

std::vector<std::string>* gSubSystemReports = nullptr;

void KeepSubSystemReport(const char** pieces, uint32_t count, uint32_t)
{
    if (gSubSystemReports != nullptr && count > 0 && pieces[0] != nullptr)
        gSubSystemReports->push_back(pieces[0]);
}

// The diagnostics' reports while alive.
class SubSystemReportLog {
public:
    SubSystemReportLog()
    {
        // The reports are what these tests look for.
        gSubSystemReports = &m_lines;
        dbOutputHandlerAdd(&KeepSubSystemReport);
    }
    ~SubSystemReportLog()
    {
        dbOutputHandlerRmv(&KeepSubSystemReport);
        gSubSystemReports = nullptr;
    }
    size_t count(const std::string& text) const
    {
        return static_cast<size_t>(std::count_if(m_lines.begin(), m_lines.end(),
                                                 [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }
    const std::vector<std::string>& lines() const { return m_lines; }

private:
    QvTest::FatalReportsExpected m_expected;
    std::vector<std::string> m_lines;
};

// The subsystem events published while alive, as their kinds.
class SubSystemNews : public GameEventSys::Listener {
public:
    SubSystemNews() { GameEventSys::Instance()->RegisterClient(this); }
    ~SubSystemNews() override { GameEventSys::Instance()->UnregisterClient(this); }
    void OnEvent(const GameEventSys::Event& event) override
    {
        if (event.m_kind == GameEventKind::SubSystemEvent)
            kinds.push_back(static_cast<const GameEvent_SubSystemEvent&>(event).m_status);
    }
    std::vector<int32_t> take()
    {
        std::vector<int32_t> out;
        out.swap(kinds);
        return out;
    }
    std::vector<int32_t> kinds;
};

TEST(LegacySubSystemNames, KindsAreReadWithoutRegardToCaseAndAnUnknownOneIsReportedAsNone)
{
    const struct {
        const char* text;
        int32_t type;
    } types[] = {{"Weapon", SST_Weapon}, {"SYSTEM", SST_System}, {"system", SST_System},
                 {"Hidden", SST_None},   {"Sensors", SST_None},  {"", SST_None}};
    for (const auto& c : types) {
        SCOPED_TRACE(c.text);
        SubSystemReportLog reports;
        EXPECT_EQ(getSubSystemTypeFromString(c.text, "Hgn_Carrier"), c.type);
        const std::string report = std::string("Unknown Subsystem type '") + c.text + "' on ship/subsystem 'Hgn_Carrier'";
        EXPECT_EQ(reports.count(report), c.type == SST_None ? 1u : 0u);
    }
    const struct {
        const char* text;
        bool known;
        int32_t type;
    } health[] = {{"Indestructible", true, HP_INDESTRUCTIBLE},
                  {"damageable", true, HP_DAMAGEABLE},
                  {"DESTROYABLE", true, HP_DESTROYABLE},
                  {"Ship", false, HP_INDESTRUCTIBLE}};
    for (const auto& c : health) {
        SCOPED_TRACE(c.text);
        SubSystemReportLog reports;
        EXPECT_EQ(isHardPointHealthType(c.text), c.known);
        EXPECT_EQ(getHardPointHealthTypeFromString(c.text), c.type);
        EXPECT_EQ(reports.count(std::string("Unknown HardpointType ") + c.text), c.known ? 0u : 1u);
    }
}

// Ship types "CARRIER_<health>" with one hardpoint "HP" over the mount model, and subsystem types
// with the fixture model: POD (a system of 100 health, 30 collateral damage, a second inactive, back
// at half health), UNTYPED (of a type this edition does not know) and MESHLESS (no mesh file).
class LegacySubSystems : public ::testing::Test {
protected:
    void SetUp() override
    {
        staticClose();
        ASSERT_TRUE(m_definitions.ready());
        ASSERT_TRUE(GameEventSys::Initialize());
        ASSERT_TRUE(Qv2Identify::Initialize());
        const char* subsystems[][2] = {
            {"POD", "System"}, {"UNTYPED", "Sensors"}, {"MESHLESS", "System"}, {"TURRET", "Weapon"}};
        for (const auto& sub : subsystems) {
            const std::string body = std::string("s.maxhealth = 100 s.type = \"") + sub[1] +
                                     "\" s.collateralDamage = 30 s.inactiveTimeAfterDamage = 1"
                                     " s.activateHealthPercentage = 0.5 s.visible = 1";
            if (std::string(sub[0]) != "MESHLESS")
                SubSystemModelKit::SubSystemType(m_definitions, sub[0], body);
            else
                m_definitions.define(EntType::SubSystem, sub[0], body);
        }
        // DEPLOYER: a pod whose model, loaded by its definition, plays "Deploy" and "Recycle"
        // animations of half a second.
        m_definitions.define(EntType::SubSystem, "DEPLOYER", "s.maxhealth = 100 s.type = \"System\" LoadModel(s)");
        SubSystemModelKit::WriteModel(m_definitions, "SubSystem/DEPLOYER/DEPLOYER.pmx", PMXLegacy::CollidingTwoJointModel());
        MadFile::File animations;
        animations.legacyCurves = true;
        animations.curves = {MadFile::Constant("Pod_translateY", 1.0f)};
        animations.animations = {{"Deploy", 0.0f, 0.5f, 0.0f, 0.5f, {{"Pod", {0}}}},
                                 {"Recycle", 0.0f, 0.5f, 0.0f, 0.5f, {{"Pod", {0}}}}};
        const std::vector<uint8_t> mad = MadFile::Write(animations);
        QvTest::WriteFile(m_definitions.dir() / "SubSystem/DEPLOYER/DEPLOYER.mad", std::string(mad.begin(), mad.end()));
        carrier("CARRIER_DEPLOYER", "\"System\", \"Generic\", \"Damageable\", \"Deployer\"");
        for (const char* health : {"Damageable", "Destroyable", "Indestructible"})
            carrier(std::string("CARRIER_") + health, "\"System\", \"Generic\", \"" + std::string(health) + "\", \"Pod\"");
        carrier("CARRIER_GUNS", "\"Weapon\", \"Generic\", \"Damageable\", \"Turret\"");
        m_mount = PMXLegacy::WriteModel(PMXLegacy::MountingModel());
    }
    void TearDown() override
    {
        m_world.reset();
        staticClose();
        Qv2Identify::Shutdown();
        GameEventSys::Shutdown();
    }

    // A ship type whose one hardpoint is configured by `arguments` after (ship, name, joint).
    void carrier(const std::string& name, const std::string& arguments)
    {
        SubSystemModelKit::CarrierType(m_definitions, name, arguments);
    }

    Ship* makeShip(const std::string& type)
    {
        if (m_world == nullptr)
            m_world = std::make_unique<SimKit::World>(2);
        return EntFactory::instance()->createShip(type.c_str(), 0);
    }

    // The turret type's one gun "TurretGun" (a type made in code), mounted by hand before the
    // ships are made.
    static SubSystemStatic* mountTurretGun()
    {
        auto* turret = dynamic_cast<SubSystemStatic*>(staticGet(EntType::SubSystem, "TURRET", false));
        if (turret == nullptr)
            return nullptr;
        auto mount = std::make_unique<WeaponClassSpecificInfo>();
        mount->weaponName = "TurretGun";
        turret->weaponInfo.weapons.push_back(std::move(mount));
        WeaponStatic::Register("TurretGun");
        return turret;
    }

    static SubSystem* FirstSubSystem(Ship* ship)
    {
        const std::vector<HardPoint*>& points = ship->getHardPointManager().getHardPoints();
        return points.empty() ? nullptr : points[0]->getSubSystem();
    }

    LegacyDefinitionKit::ShipDefinitions m_definitions;
    std::unique_ptr<SimKit::World> m_world;
    std::vector<uint8_t> m_mount;
};

TEST_F(LegacySubSystems, AHardpointOfAKindThisEditionDoesNotKnowIsLeftOutNamingItAndTheShip)
{
    carrier("CARRIER_HIDDEN", "\"Hidden\", \"Generic\", \"Damageable\", \"Pod\"");
    carrier("CARRIER_SHIPHEALTH", "\"System\", \"Generic\", \"Ship\", \"Pod\"");
    carrier("CARRIER_UNTYPED", "\"System\", \"Generic\", \"Damageable\", \"Untyped\"");
    const struct {
        const char* ship;
        size_t hardPoints;
        const char* report;
    } cases[] = {
        {"CARRIER_DAMAGEABLE", 1, nullptr},
        {"CARRIER_HIDDEN", 0, "Unknown Subsystem type 'Hidden' on ship/subsystem 'CARRIER_HIDDEN'"},
        {"CARRIER_SHIPHEALTH", 0, "Unknown HardpointType Ship"},
        {"CARRIER_UNTYPED", 0, "Unknown Subsystem type 'Sensors' on ship/subsystem 'Untyped'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ship);
        SubSystemReportLog reports;
        auto* type = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, c.ship, false));
        ASSERT_NE(type, nullptr) << "the rest of the definition still loads";
        ASSERT_EQ(type->hardPoints.size(), c.hardPoints);
        if (c.report != nullptr) {
            EXPECT_EQ(reports.count(c.report), 1u);
            continue;
        }
        const HardPointStatic& hardPoint = *type->hardPoints[0];
        EXPECT_EQ(hardPoint.m_type, SST_System);
        EXPECT_EQ(hardPoint.m_healthType, HP_DAMAGEABLE);
        EXPECT_EQ(hardPoint.m_family, SSF_Generic);
        EXPECT_EQ(hardPoint.m_defaultSubSystem, Qv2Identify::GetEntStaticId("POD"));
        EXPECT_TRUE(hardPoint.doesSubSystemFit(Qv2Identify::GetEntStaticId("POD")));
        EXPECT_TRUE(reports.lines().empty());
    }
}

TEST_F(LegacySubSystems, ASubSystemWithoutItsMeshFileIsReportedAndNotMade)
{
    carrier("CARRIER_MESHLESS", "\"System\", \"Generic\", \"Damageable\", \"Meshless\"");
    SubSystemReportLog reports;
    Ship* ship = makeShip("CARRIER_MESHLESS");
    ASSERT_NE(ship, nullptr);
    ASSERT_EQ(ship->getHardPointManager().getNumberOfHardPoints(), 1u);
    EXPECT_EQ(FirstSubSystem(ship), nullptr);
    EXPECT_EQ(reports.count("HardPoint::addSubSystem: couldn't find the mesh filename for MESHLESS"), 1u);
}

TEST_F(LegacySubSystems, WithoutDeployOrRecycleAnimationsTheStatesStepAtOnceAndTellTheOwner)
{
    Ship* ship = makeShip("CARRIER_DAMAGEABLE");
    ASSERT_NE(ship, nullptr);
    SubSystem* pod = FirstSubSystem(ship);
    ASSERT_NE(pod, nullptr);
    Player* owner = ship->getPlayerOwner();
    EXPECT_EQ(pod->getState(), SubSystem::SS_Active) << "no Deploy animation: active at once";
    EXPECT_EQ(pod->getShip(), ship);
    EXPECT_FALSE(pod->isInvincible()) << "damageable hardpoint";
    EXPECT_EQ(pod->getCurrentHealth(), 100.0f);
    EXPECT_TRUE(owner->isSubSystemActive(pod));
    const struct {
        SubSystem::SubSystemState asked, reached;
        bool active;
    } steps[] = {
        {SubSystem::SS_Inactive, SubSystem::SS_Inactive, false},  {SubSystem::SS_Inactive, SubSystem::SS_Inactive, false},
        {SubSystem::SS_Active, SubSystem::SS_Active, true},       {SubSystem::SS_Deploying, SubSystem::SS_Active, true},
        {SubSystem::SS_Recycling, SubSystem::SS_Dead, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.asked);
        pod->SetState(step.asked);
        EXPECT_EQ(pod->getState(), step.reached);
        EXPECT_EQ(owner->isSubSystemActive(pod), step.active);
    }
    // Dead: its update answers true and the hardpoint deletes it.
    ship->getHardPointManager().update(0.1f);
    EXPECT_EQ(FirstSubSystem(ship), nullptr);
    EXPECT_TRUE(ship->getHardPointManager().getHardPoints()[0]->isFree());
}

// With its model's animations a subsystem deploys and recycles over them: it is active once
// "Deploy" has played (half a second: five ticks of 0.1 s), and dead, then removed by its hardpoint,
// once "Recycle" has; the owner counts it active from its making until it is dead.
TEST_F(LegacySubSystems, DeployAndRecycleAnimationsHoldTheStatesUntilTheyHavePlayed)
{
    Ship* ship = makeShip("CARRIER_DEPLOYER");
    ASSERT_NE(ship, nullptr);
    SubSystem* pod = FirstSubSystem(ship);
    ASSERT_NE(pod, nullptr);
    ASSERT_NE(pod->getMadHeader(), nullptr) << "the animations load with the model";
    Player* owner = ship->getPlayerOwner();
    const struct {
        SubSystem::SubSystemState asked, playing, after;
        bool activeAfter;
    } stages[] = {
        {SubSystem::SS_Deploying, SubSystem::SS_Deploying, SubSystem::SS_Active, true},
        {SubSystem::SS_Recycling, SubSystem::SS_Recycling, SubSystem::SS_Dead, false},
    };
    for (const auto& stage : stages) {
        SCOPED_TRACE(stage.asked);
        pod->SetState(stage.asked);
        EXPECT_EQ(pod->getState(), stage.playing);
        EXPECT_TRUE(owner->isSubSystemActive(pod)) << "still counted while it plays";
        int ticks = 0;
        while (pod->getState() == stage.playing && ticks < 20) {
            pod->update(0.1f);
            ++ticks;
        }
        EXPECT_EQ(pod->getState(), stage.after);
        EXPECT_GE(ticks, 5);
        EXPECT_LE(ticks, 6);
        EXPECT_EQ(owner->isSubSystemActive(pod), stage.activeAfter);
    }
    ship->getHardPointManager().update(0.1f);
    EXPECT_EQ(FirstSubSystem(ship), nullptr);
    EXPECT_TRUE(ship->getHardPointManager().getHardPoints()[0]->isFree());
}

// A saved game keeps no animator: a subsystem loaded while it deploys plays "Deploy" again and
// becomes active once it has played; one saved active stays so.
TEST_F(LegacySubSystems, ASubSystemLoadedWhileItDeploysFinishesDeployingAfterTheLoad)
{
    // The world alone: a live ship of its own would be saved and loaded too, and its copy,
    // sharing its ids, would take its pod's handle with it when the round trip goes.
    m_world = std::make_unique<SimKit::World>(2);
    LegacySaveRoundTrip trip;
    Ship* ship = trip.keep(new Ship("CARRIER_DEPLOYER", m_world->u().getPlayer(0)));
    SubSystem* pod = FirstSubSystem(ship);
    ASSERT_NE(pod, nullptr);
    ASSERT_EQ(pod->getState(), SubSystem::SS_Deploying);
    m_definitions.dropAlias();
    if (FilePath::GetSourceTable().empty())
        FilePath::RemoveAllAliases();
    ASSERT_TRUE(trip.save()) << trip.refusal();
    trip.dropMade();
    const std::vector<SaveObject*> loaded = trip.load();
    ASSERT_FALSE(trip.failed()) << trip.refusal();
    SubSystem* back = nullptr;
    for (SaveObject* object : loaded) {
        if (auto* found = dynamic_cast<SubSystem*>(object))
            back = found;
    }
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getState(), SubSystem::SS_Deploying);
    int ticks = 0;
    while (back->getState() == SubSystem::SS_Deploying && ticks < 20) {
        back->update(0.1f);
        ++ticks;
    }
    EXPECT_EQ(back->getState(), SubSystem::SS_Active) << "it never ends without its animation";
    EXPECT_GE(ticks, 5);
    EXPECT_LE(ticks, 6);
}

TEST_F(LegacySubSystems, DamageBeyondItsHealthReachesTheShipAndPublishesTheFourEvents)
{
    // Blows in order on a pod of 100 on each kind of hardpoint: its health, the ship's and the
    // events (0 first damage from full, 1 below the damaged fraction 0.4, 2 emptied, 3 back).
    struct Blow {
        float damage;
        float pod, ship;
        std::vector<int32_t> kinds;
    };
    const struct {
        const char* ship;
        std::vector<Blow> blows;
    } cases[] = {
        {"CARRIER_DAMAGEABLE",
         {{10.0f, 90.0f, 1000.0f, {0}},
          {20.0f, 70.0f, 1000.0f, {}},
          {35.0f, 35.0f, 1000.0f, {1}},
          {35.0f, 0.0f, 1000.0f, {2}},   // just empties it: nothing passes on
          {20.0f, 0.0f, 980.0f, {2}}}},  // all of it reaches the ship
        {"CARRIER_DESTROYABLE", {{150.0f, 0.0f, 950.0f, {2}}}},
        {"CARRIER_INDESTRUCTIBLE", {{150.0f, 100.0f, 1000.0f, {}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ship);
        Ship* ship = makeShip(c.ship);
        ASSERT_NE(ship, nullptr);
        SubSystem* pod = FirstSubSystem(ship);
        ASSERT_NE(pod, nullptr);
        SubSystemNews news;
        for (const Blow& blow : c.blows) {
            SCOPED_TRACE(blow.damage);
            pod->takeDamage(blow.damage, nullptr, 0, Ent::RD_Damage);
            EXPECT_FLOAT_EQ(pod->getCurrentHealth(), blow.pod);
            EXPECT_FLOAT_EQ(ship->getCurrentHealth(), blow.ship);
            EXPECT_EQ(news.take(), blow.kinds);
        }
    }
}

TEST_F(LegacySubSystems, ZeroHealthSendsEachKindOfHardpointItsOwnWay)
{
    // Damageable: inactive, back after a second at half health, never dead. Destroyable: blows up
    // (the ship takes 30), then its hardpoint removes it. Indestructible: nothing.
    Ship* damageable = makeShip("CARRIER_DAMAGEABLE");
    Ship* destroyable = makeShip("CARRIER_DESTROYABLE");
    ASSERT_NE(damageable, nullptr);
    ASSERT_NE(destroyable, nullptr);
    SubSystemNews news;

    SubSystem* pod = FirstSubSystem(damageable);
    ASSERT_NE(pod, nullptr);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        pod->takeDamage(pod->getCurrentHealth(), nullptr, 0, Ent::RD_Damage);
        news.take();
        damageable->getHardPointManager().update(0.1f);
        ASSERT_EQ(pod->getState(), SubSystem::SS_Inactive);
        EXPECT_FALSE(damageable->getPlayerOwner()->isSubSystemActive(pod));
        int ticks = 1;
        while (pod->getState() == SubSystem::SS_Inactive && ticks < 20) {
            damageable->getHardPointManager().update(0.1f);
            ++ticks;
        }
        EXPECT_EQ(pod->getState(), SubSystem::SS_Active);
        EXPECT_GE(ticks, 10) << "more than the second of inactivity";
        EXPECT_LE(ticks, 12);
        EXPECT_FLOAT_EQ(pod->getCurrentHealth(), 50.0f);
        EXPECT_EQ(news.take(), std::vector<int32_t>{3});
        EXPECT_EQ(FirstSubSystem(damageable), pod) << "never dies";
    }
    EXPECT_FLOAT_EQ(damageable->getCurrentHealth(), 1000.0f);

    SubSystem* doomed = FirstSubSystem(destroyable);
    ASSERT_NE(doomed, nullptr);
    doomed->takeDamage(100.0f, nullptr, 0, Ent::RD_Damage);
    destroyable->getHardPointManager().update(0.1f);
    EXPECT_EQ(doomed->getState(), SubSystem::SS_Dead);
    EXPECT_FLOAT_EQ(destroyable->getCurrentHealth(), 970.0f) << "the collateral damage";
    destroyable->getHardPointManager().update(0.1f);
    EXPECT_EQ(FirstSubSystem(destroyable), nullptr);
}

TEST_F(LegacySubSystems, HealthAccuracyAndPlacementFollowTheShip)
{
    Ship* ship = makeShip("CARRIER_DAMAGEABLE");
    ASSERT_NE(ship, nullptr);
    SubSystem* pod = FirstSubSystem(ship);
    ASSERT_NE(pod, nullptr);
    ship->getMultiplierContainer().setResearchMultiplier(MAXHEALTH, 2.0f);
    ship->getMultiplierContainer().setResearchMultiplier(WEAPONACCURACY, 0.5f);
    EXPECT_FLOAT_EQ(pod->getMaxHealth(), 200.0f);
    EXPECT_FLOAT_EQ(pod->getWeaponAccuracy(), 0.5f);
    EXPECT_EQ(pod->getMaxActiveWeaponRange(), 0.0f) << "no weapons";
    EXPECT_EQ(pod->getMinActiveWeaponRange(), FLT_MAX);
    // The hardpoint "HP" sits at (0, 1, 0) of the ship.
    ship->resetTransform(vector3(10.0f, 20.0f, 30.0f), matrix3::ident);
    ship->getHardPointManager().update(0.1f);
    EXPECT_FLOAT_EQ(pod->getPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(pod->getPosition().y, 21.0f);
    EXPECT_FLOAT_EQ(pod->getPosition().z, 30.0f);
    vector3 point, normal;
    pod->getTargetOnEnt(vector3::zero, point, normal, 0.0f);
    const matrix3 frame = pod->getCoordSys();
    EXPECT_EQ(normal, frame.GetRow(1)) << "its up vector";
}

}  // namespace

namespace {

// A proxy that draws nothing: the subsystem's draw is read back from its hierarchy.
TEST_F(LegacySubSystems, AShipsWeaponRangesTakeInTheWeaponsOfItsWeaponHardpointsOnly)
{
    // The turret's one gun, mounted by hand on its type before the ships are made.
    SubSystemStatic* turret = mountTurretGun();
    ASSERT_NE(turret, nullptr);
    WeaponStatic* gun = WeaponStatic::Find("TurretGun");
    gun->maxRange = 3000.0f;
    gun->minRange = 50.0f;
    Ship* armed = makeShip("CARRIER_GUNS");
    ASSERT_NE(armed, nullptr);
    SubSystem* fitted = FirstSubSystem(armed);
    ASSERT_NE(fitted, nullptr);
    ASSERT_EQ(fitted->getWeapons().size(), 1u);
    EXPECT_EQ(armed->getWeaponSubSystems(), std::vector<SubSystem*>{fitted});
    EXPECT_FLOAT_EQ(armed->getMaxActiveWeaponRange(), 3000.0f);
    EXPECT_FLOAT_EQ(armed->getMinActiveWeaponRange(), 50.0f);
    // Switched off, the gun ranges nothing: none left, the largest float and 0.
    fitted->getWeapons()[0]->setEnabled(false);
    EXPECT_FLOAT_EQ(armed->getMaxActiveWeaponRange(), 0.0f);
    EXPECT_EQ(armed->getMinActiveWeaponRange(), FLT_MAX);
    // A system hardpoint's subsystem is no weapon subsystem.
    Ship* plain = makeShip("CARRIER_DAMAGEABLE");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(FirstSubSystem(plain), nullptr);
    EXPECT_TRUE(plain->getWeaponSubSystems().empty());
}

// A weapon subsystem makes one gun animator per gun binding of its type as it mounts its weapons,
// each on the weapon of its mount index (none for a mount without one), and new ones when it mounts
// them again.
TEST_F(LegacySubSystems, AWeaponSubSystemMakesAGunAnimatorPerGunBindingOnItsWeapons)
{
    SubSystemStatic* turret = mountTurretGun();
    ASSERT_NE(turret, nullptr);
    WeaponStatic::Find("TurretGun")->maxRange = 3000.0f;
    const uint8_t indexes[] = {0, 7, 0};
    for (uint8_t index : indexes) {
        GunBinding binding;
        binding.kind = GunBinding::TurretBase;
        binding.weaponIndex = index;
        turret->weaponInfo.gunBindings.push_back(binding);
    }
    Ship* armed = makeShip("CARRIER_GUNS");
    ASSERT_NE(armed, nullptr);
    SubSystem* fitted = FirstSubSystem(armed);
    ASSERT_NE(fitted, nullptr);
    ASSERT_EQ(fitted->getWeapons().size(), 1u);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "as the subsystem is fitted" : "mounted again");
        const auto& animators = fitted->getGunAnimators();
        ASSERT_EQ(animators.size(), std::size(indexes));
        for (size_t i = 0; i < std::size(indexes); ++i)
            EXPECT_EQ(animators[i]->getWeapon(), indexes[i] == 0 ? fitted->getWeapons()[0] : nullptr) << i;
        fitted->setupWeapons();
    }
    turret->weaponInfo.gunBindings.clear();
}

// A subsystem's animation-gated gun locks on only while the ship that carries it is at red; other
// guns lock on whatever the ship's animation shows.
TEST_F(LegacySubSystems, AnAnimationGatedSubSystemGunLocksOnOnlyWhileItsShipIsAtRed)
{
    SubSystemStatic* turret = mountTurretGun();
    ASSERT_NE(turret, nullptr);
    WeaponStatic* gun = WeaponStatic::Find("TurretGun");
    gun->weaponFireRange = 1000.0f;
    gun->maxRange = 1000.0f;
    // The world comes with the first ship; the target after it.
    ASSERT_NE(makeShip("CARRIER_DAMAGEABLE"), nullptr);
    SimKit::kitMeshStatic(EntType::Salvage, "kit_hull")->AttackFamily = 0;
    auto* hull = SimKit::file(new SimKit::KitHull(EntType::Salvage, "kit_hull", nullptr), vector3(0.0f, 0.0f, 300.0f));
    WeaponTargetInfo aim;
    aim.m_entID = hull->getEntID();
    aim.m_rangeTarget = hull->getPosition();
    const struct {
        const char* name;
        bool gated;
        bool red;
        bool locks;
    } cases[] = {
        {"plain gun", false, false, true}, {"gated gun", true, false, false}, {"gated gun at red", true, true, true}};
    for (const auto& c : cases) {
        gun->useCodeRed = c.gated;
        Ship* armed = makeShip("CARRIER_GUNS");
        ASSERT_NE(armed, nullptr);
        SubSystem* fitted = FirstSubSystem(armed);
        ASSERT_NE(fitted, nullptr);
        ASSERT_EQ(fitted->getWeapons().size(), 1u);
        ASSERT_NE(armed->getMadState(), nullptr);
        armed->getMadState()->setFlag(MADSTATE_CodeRed, c.red);
        fitted->fireWeaponsAtTarget(aim, {});
        EXPECT_EQ(fitted->getWeapons()[0]->m_bLockedOn, c.locks) << c.name;
    }
    gun->useCodeRed = false;
}

class NoDrawing : public MeshRenderProxy {
public:
    void Render(SubMesh*, const matrix4&, const MeshInstance*, uint32_t, float, const vector4&, bool) override {}
};

TEST_F(LegacySubSystems, TheMeshPassDrawsAVisibleSubSystemAtItsHardpointAndTheShipsOwnSlotOnlyReports)
{
    Ship* ship = makeShip("CARRIER_DAMAGEABLE");
    ASSERT_NE(ship, nullptr);
    SubSystem* pod = FirstSubSystem(ship);
    ASSERT_NE(pod, nullptr);
    ASSERT_NE(pod->getHierarchy(), nullptr);
    NoDrawing proxy;
    proxy.frameCounter = 7;
    matrix4 shipTransform = matrix4::ident;
    shipTransform.PutVector3InRow(3, vector3(100.0f, 0.0f, 0.0f));
    pod->render(nullptr, shipTransform, proxy, 0, 0.75f, 0.5f, vector4(0.0f, 0.0f, 0.0f, 0.0f), 3);
    const HierarchyDynamic::Drawn& drawn = pod->getHierarchy()->lastDrawn();
    EXPECT_EQ(drawn.count, 1u);
    EXPECT_EQ(pod->getLastRenderedFrame(), 7u);
    EXPECT_FLOAT_EQ(drawn.alpha, 0.75f);
    EXPECT_FLOAT_EQ(drawn.greebleAlpha, 0.5f);
    // The hardpoint's frame (rows side, direction, rest; at (0, 1, 0)) within the ship's transform.
    const HardPointStatic* frame = pod->getHardPoint()->getStatic();
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(drawn.root.GetRow(row), frame->m_orientation.GetRow(row)) << row;
    EXPECT_EQ(drawn.root.GetRow(3), vector3(100.0f, 1.0f, 0.0f));

    // The ship's own slot reports (once a run), however often it is called, and draws nothing.
    SubSystemReportLog reports;
    ship->render(static_cast<const Camera*>(nullptr));
    ship->render(static_cast<const Camera*>(nullptr));
    EXPECT_LE(reports.count("should never call ship::render"), 1u);
    EXPECT_EQ(pod->getHierarchy()->lastDrawn().count, 1u);
}

}  // namespace

namespace {

// The build item of a subsystem type for the player, as a build table gives it.
BuildData* SubSystemItem(const char* thing, Player* player)
{
    LuaConfig config("");
    if (!config.RunString((std::string("item = { Type = 1, ThingToBuild = \"") + thing + "\" }").c_str(), false))
        return nullptr;
    config.PushTable("item");
    BuildData* made = BuildData::CreateBuildData(config, player);
    config.PopTable();
    return made;
}

// A yard of one free hardpoint that takes POD or DEPLOYER offers both until a queued job keeps the
// hardpoint (then only the queued one stays on offer) or a subsystem is fitted there (then
// neither); the computer player counts the subsystems of a type on its builders' lead ships only.
TEST_F(LegacySubSystems, AYardOffersSubsystemsOnlyWhileAFreeHardpointIsLeftForThemAndTheCpuCountsItsBuilders)
{
    carrier("CARRIER_YARD", "\"System\", \"Generic\", \"Damageable\", \"\", \"Pod\", \"Deployer\"");
    FamilyListMgr* families = FamilyListMgr::instance();
    families->buildFamily.AddFamily("Yardwork");
    const int32_t line = static_cast<int32_t>(families->buildFamily.size()) - 1;
    auto* yardType = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "CARRIER_YARD", false));
    ASSERT_NE(yardType, nullptr);
    ASSERT_EQ(yardType->hardPoints.size(), 1u);
    yardType->abilities[AB_Builder] = true;
    yardType->buildData = std::make_unique<BuildQueueStatic>();
    yardType->buildData->m_buildableFamilies = {line};
    for (const char* name : {"POD", "DEPLOYER"}) {
        auto* type = dynamic_cast<SubSystemStatic*>(staticGet(EntType::SubSystem, name, false));
        ASSERT_NE(type, nullptr) << name;
        type->BuildFamily = line;
        type->costToBuild = 300;
        type->timeToBuild = 10;
        type->typeStringId = Qv2Identify::GetEntStaticId((std::string(name) + "ARRAY").c_str());
    }
    m_world = std::make_unique<SimKit::World>(2);
    Player* owner = m_world->u().getPlayer(0);
    ASSERT_NE(SubSystemItem("POD", owner), nullptr);
    ASSERT_NE(SubSystemItem("DEPLOYER", owner), nullptr);
    const uint32_t pod = Qv2Identify::GetEntStaticId("POD");
    const uint32_t deployer = Qv2Identify::GetEntStaticId("DEPLOYER");
    const auto offered = [&](const BuildQueue& queue) {
        return std::vector<bool>{queue.getBuildableItemByName(pod) != nullptr,
                                 queue.getBuildableItemByName(deployer) != nullptr};
    };

    Squadron* first = EntFactory::instance()->createSquadron("yardA", "CARRIER_YARD", 0, 1);
    ASSERT_NE(first, nullptr);
    Ship* yard = first->getLeadShip();
    ASSERT_TRUE(yard != nullptr && yard->getBuildQueue() != nullptr);
    BuildQueue& queue = *yard->getBuildQueue();
    queue.UpdateWhatJobsCanBeDone();
    EXPECT_EQ(offered(queue), (std::vector<bool>{true, true})) << "the free hardpoint takes either";
    ASSERT_TRUE(queue.addJobToBuildQueue(pod, false, false, false));
    queue.UpdateWhatJobsCanBeDone();
    EXPECT_EQ(offered(queue), (std::vector<bool>{true, false})) << "the queued pod keeps the only hardpoint";

    // A yard whose hardpoint holds a pod already: nothing left to offer.
    Squadron* second = EntFactory::instance()->createSquadron("yardB", "CARRIER_YARD", 0, 1);
    ASSERT_NE(second, nullptr);
    Ship* fitted = second->getLeadShip();
    ASSERT_NE(fitted->buildSubSystem(pod), nullptr);
    fitted->getBuildQueue()->UpdateWhatJobsCanBeDone();
    EXPECT_EQ(offered(*fitted->getBuildQueue()), (std::vector<bool>{false, false}));

    // A carrier that builds nothing, its default pod fitted: not one of the builders counted.
    Squadron* plain = EntFactory::instance()->createSquadron("plain", "CARRIER_DAMAGEABLE", 0, 1);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(FirstSubSystem(plain->getLeadShip()), nullptr);
    SimProxy proxy(owner);
    EXPECT_EQ(proxy.NumSubSystems(Qv2Identify::GetEntStaticId("PODARRAY")), 1u);
    EXPECT_EQ(proxy.NumSubSystems(Qv2Identify::GetEntStaticId("DEPLOYERARRAY")), 0u);
    SimProxy nobody(m_world->u().getPlayer(1));
    EXPECT_EQ(nobody.NumSubSystems(Qv2Identify::GetEntStaticId("PODARRAY")), 0u);
}

}  // namespace

// Retiring refunds the tuning's share of the type's cost once, in fixed point (the ratio cut to
// 1/1024 first), then recycles: at once without a "Recycle" animation, over it with one, or, asked
// instantly, off the hardpoint straight away. A second retire, while recycling or dead, refunds
// nothing.
TEST_F(LegacySubSystems, RetiringRefundsPartOfTheCostOnceAndRecyclesOrGoesAtOnce)
{
    m_definitions.file("scripts/tuning.lua", "BuildData = { retireRefundRatio = 0.5 }\n");
    ASSERT_TRUE(ITweak::initialize());
    const struct {
        const char* carrier;
        bool instantly;
        float ratio;
        int32_t cost;
        int32_t refundRaw;
        SubSystem::SubSystemState after;
        bool freeAtOnce;
    } cases[] = {
        {"CARRIER_DAMAGEABLE", false, 0.5f, 300, 150 << 10, SubSystem::SS_Dead, false},
        {"CARRIER_DEPLOYER", false, 0.5f, 300, 150 << 10, SubSystem::SS_Recycling, false},
        {"CARRIER_DESTROYABLE", true, 0.5f, 300, 150 << 10, SubSystem::SS_Dead, true},
        // 0.3 x 1024 = 307.2, cut to 307 before the product: 307 x 7 = 2149 thousand-twenty-fourths.
        {"CARRIER_INDESTRUCTIBLE", false, 0.3f, 7, 2149, SubSystem::SS_Dead, false},
        {"CARRIER_DAMAGEABLE", false, 0.0f, 300, 0, SubSystem::SS_Dead, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.carrier) + (c.instantly ? " instantly" : ""));
        ITweak::i()->BuildData.retireRefundRatio = c.ratio;
        Ship* ship = makeShip(c.carrier);
        ASSERT_NE(ship, nullptr);
        SubSystem* pod = FirstSubSystem(ship);
        ASSERT_NE(pod, nullptr);
        auto* type = const_cast<SubSystemStatic*>(pod->getSubSystemStatic());
        ASSERT_NE(type, nullptr);
        type->costToBuild = c.cost;
        Player* owner = ship->getPlayerOwner();
        const int32_t before = owner->getNumResourceUnitsFixedPoint().Raw();
        pod->Retire(c.instantly);
        EXPECT_EQ(owner->getNumResourceUnitsFixedPoint().Raw() - before, c.refundRaw);
        if (c.freeAtOnce) {
            EXPECT_EQ(FirstSubSystem(ship), nullptr) << "an instant retire leaves no subsystem";
            continue;
        }
        EXPECT_EQ(pod->getState(), c.after);
        pod->Retire(c.instantly);
        pod->Retire(!c.instantly);
        EXPECT_EQ(owner->getNumResourceUnitsFixedPoint().Raw() - before, c.refundRaw) << "refunded once only";
        EXPECT_EQ(pod->getState(), c.after);
    }
    ITweak::shutdown();
}

// The order retires only the acting player's own subsystems still in the simulation (on an awake
// ship); a ship in the list, another player's subsystem, one on a sleeping ship and one already gone
// are left alone.
TEST_F(LegacySubSystems, TheRetireOrderRetiresOnlyTheActingPlayersLiveSubsystems)
{
    Ship* mine = makeShip("CARRIER_DAMAGEABLE");
    Ship* kept = makeShip("CARRIER_DAMAGEABLE");
    ASSERT_TRUE(mine != nullptr && kept != nullptr);
    Ship* theirs = EntFactory::instance()->createShip("CARRIER_DAMAGEABLE", 1);
    ASSERT_NE(theirs, nullptr);
    SubSystem* myPod = FirstSubSystem(mine);
    SubSystem* keptPod = FirstSubSystem(kept);
    SubSystem* theirPod = FirstSubSystem(theirs);
    ASSERT_TRUE(myPod != nullptr && keptPod != nullptr && theirPod != nullptr);
    // Made asleep; the three ships wake, a fourth of the player's sleeps on.
    for (Ship* ship : {mine, kept, theirs})
        m_world->u().rouseEnt(ship);
    Ship* asleep = makeShip("CARRIER_DAMAGEABLE");
    ASSERT_NE(asleep, nullptr);
    SubSystem* sleepingPod = FirstSubSystem(asleep);
    ASSERT_NE(sleepingPod, nullptr);

    // A subsystem already removed: its ship's pod, retired at once, no longer exists.
    Ship* gone = makeShip("CARRIER_DESTROYABLE");
    ASSERT_NE(gone, nullptr);
    SubSystem* gonePod = FirstSubSystem(gone);
    ASSERT_NE(gonePod, nullptr);
    gonePod->Retire(true);
    ASSERT_EQ(FirstSubSystem(gone), nullptr);
    const int32_t before = m_world->u().getPlayer(0)->getNumResourceUnitsFixedPoint().Raw();

    Selection asked;
    for (Ent* ent : std::initializer_list<Ent*>{myPod, theirPod, kept, sleepingPod})
        asked.push_back(ent);
    asked.push_back_no_find(gonePod);
    RetireSubSystemsOrder(0, asked).Execute();
    EXPECT_EQ(myPod->getState(), SubSystem::SS_Dead);
    EXPECT_EQ(theirPod->getState(), SubSystem::SS_Active) << "another player's";
    EXPECT_EQ(keptPod->getState(), SubSystem::SS_Active) << "its ship was listed, not it";
    EXPECT_FALSE(kept->isDead());
    EXPECT_EQ(sleepingPod->getState(), SubSystem::SS_Active) << "its ship is out of the simulation while asleep";
    EXPECT_EQ(m_world->u().getPlayer(0)->getNumResourceUnitsFixedPoint().Raw(), before)
        << "no refund without a refund ratio, and none for the one gone";
    RetireSubSystemsOrder(1, asked).Execute();
    EXPECT_EQ(theirPod->getState(), SubSystem::SS_Dead) << "its owner's order retires it";
}

// ---- The types' multipliers and abilities ----

// Each definition line, alone in a ship or subsystem type: a good one adds its effect (with its
// fields) to the type's applier and the interface's list; a name no table knows is reported with
// the type and only that effect is left out; a value of the wrong kind is reported at its file and
// line and the type is not made.
TEST_F(LegacySubSystems, TheTypesModifierDefinitionsAddTheirEffectsAndBadOnesAreReported)
{
    struct Case {
        EntType kind;
        const char* name;
        const char* line;
        // 0: no effect, 1: a multiplier, 2: an ability.
        int effect;
        int32_t type;  // multiplier or ability type
        int32_t influence;
        int32_t relation;  // multipliers only
        float high, low, radius;
        bool enable;  // abilities only
        const char* report;
        bool made;
    };
    const Case cases[] = {
        {EntType::Ship, "SM_GOOD", "AddShipMultiplier(s, \"maxSpeed\", \"ThisShipOnly\", \"Linear\", 1.5, 0.5, 0)", 1,
         MAXSPEED, THISSHIPONLY, AR_LINEAR, 1.5f, 0.5f, 0.0f, false, nullptr, true},
        {EntType::Ship, "SM_REACH", "AddShipMultiplier(s, \"SPEED\", \"EnemyShipsWithinRadius\", \"None\", 0.5, 1, 800)",
         1, SPEED, ENEMYSHIPSWITHINRADIUS, AR_NONE, 0.5f, 1.0f, 800.0f, false, nullptr, true},
        {EntType::SubSystem, "SSM_GOOD", "AddSubSystemMultiplier(s, \"WeaponDamage\", \"AllShipsWithinRadius\", \"linear\", 1.2, 1, 300)",
         1, WEAPONDAMAGE, ALLSHIPSWITHINRADIUS, AR_LINEAR, 1.2f, 1.0f, 300.0f, false, nullptr, true},
        {EntType::Ship, "SA_GOOD", "AddShipAbility(s, \"cloak\", 1, \"AllShipsWithinRadiusExcludingThisShip\", 500)", 2,
         AB_Cloak, ALLSHIPSWITHINRADIUSEXCLUDINGTHISSHIP, 0, 0.0f, 0.0f, 500.0f, true, nullptr, true},
        {EntType::SubSystem, "SSA_GOOD", "AddSubSystemAbility(s, \"Sensors\", 0, \"ThisShipOnly\", 0)", 2, AB_Sensors,
         THISSHIPONLY, 0, 0.0f, 0.0f, 0.0f, false, nullptr, true},
        // Names no table knows: reported with the type's name, the effect left out, the type made.
        {EntType::Ship, "SM_NOTYPE", "AddShipMultiplier(s, \"Warp\", \"ThisShipOnly\", \"None\", 1, 1, 0)", 0, 0, 0, 0,
         0, 0, 0, false, "AddMultiplier: Unidentified Multiplier Type 'Warp' in ship/subsystem/nebula SM_NOTYPE", true},
        {EntType::Ship, "SM_NOREACH", "AddShipMultiplier(s, \"Speed\", \"Nearby\", \"None\", 1, 1, 0)", 0, 0, 0, 0, 0, 0,
         0, false, "AddMultiplier: Unidentified Influence Type 'Nearby' in ship/subsystem/nebula SM_NOREACH", true},
        {EntType::SubSystem, "SSM_NORELATION", "AddSubSystemMultiplier(s, \"Speed\", \"ThisShipOnly\", \"Cubic\", 1, 1, 0)",
         0, 0, 0, 0, 0, 0, 0, false,
         "AddMultiplier: Unidentified activity Relation 'Cubic' in ship/subsystem/nebula SSM_NORELATION", true},
        {EntType::Ship, "SA_NOTYPE", "AddShipAbility(s, \"Teleport\", 1, \"ThisShipOnly\", 0)", 0, 0, 0, 0, 0, 0, 0,
         false, "AddAbility: Unidentified Ability Type 'Teleport' in ship/subsystem/nebula SA_NOTYPE", true},
        {EntType::SubSystem, "SSA_NOREACH", "AddSubSystemAbility(s, \"Cloak\", 1, \"Everywhere\", 0)", 0, 0, 0, 0, 0, 0,
         0, false, "AddAbility: Unidentified Influence Type 'Everywhere' in ship/subsystem/nebula SSA_NOREACH", true},
        // Values of the wrong kind: the file and line are named and the type is not made.
        {EntType::Ship, "SM_BADTYPE", "AddShipMultiplier(s, {}, \"ThisShipOnly\", \"None\", 1, 1, 0)", 0, 0, 0, 0, 0, 0,
         0, false, "AddSubSystemMultiplier : Invalid type for the MultiplierType", false},
        {EntType::Ship, "SM_BADHIGH", "AddShipMultiplier(s, \"Speed\", \"ThisShipOnly\", \"None\", {}, 1, 0)", 0, 0, 0, 0,
         0, 0, 0, false, "AddMultiplier : Invalid type for multHigh", false},
        {EntType::SubSystem, "SSM_BADLOW", "AddSubSystemMultiplier(s, \"Speed\", \"ThisShipOnly\", \"None\", 1, \"x\", 0)",
         0, 0, 0, 0, 0, 0, 0, false, "AddMultiplier : Invalid type for multLow", false},
        {EntType::SubSystem, "SSM_BADRADIUS", "AddSubSystemMultiplier(s, \"Speed\", \"ThisShipOnly\", \"None\", 1, 1)",
         0, 0, 0, 0, 0, 0, 0, false, "AddMultiplier : Invalid type for sphereRadius", false},
        {EntType::Ship, "SA_BADENABLE", "AddShipAbility(s, \"Cloak\", {}, \"ThisShipOnly\", 0)", 0, 0, 0, 0, 0, 0, 0,
         false, "AddAbility: Invalid type for enable", false},
        {EntType::SubSystem, "SSA_BADREACH", "AddSubSystemAbility(s, \"Cloak\", 1, {}, 0)", 0, 0, 0, 0, 0, 0, 0, false,
         "AddAbility: Invalid type for influenceType", false},
        {EntType::Ship, "SA_BADRADIUS", "AddShipAbility(s, \"Cloak\", 1, \"ThisShipOnly\", \"far\")", 0, 0, 0, 0, 0, 0,
         0, false, "AddAbility : Invalid type for sphereRadius", false},
        // A ship's function in a subsystem's file has no type of its kind to add to.
        {EntType::SubSystem, "SS_SHIPLINE", "AddShipMultiplier(s, \"Speed\", \"ThisShipOnly\", \"None\", 1, 1, 0)", 0, 0,
         0, 0, 0, 0, 0, false, "modifiers are only for the definition of their kind", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SubSystemReportLog reports;
        const bool ship = c.kind == EntType::Ship;
        // The line is the definition's third: the start, a key, the line.
        m_definitions.define(c.kind, c.name, std::string("s.maxhealth = 100\n") + c.line);
        EntStatic* record = staticGet(c.kind, c.name, false);
        ASSERT_EQ(record != nullptr, c.made) << "made as the case says";
        if (c.report != nullptr) {
            EXPECT_EQ(reports.count(c.report), 1u);
            if (!c.made) {
                const std::string where = std::string(c.name) + (ship ? ".ship" : ".subs") + ":3: " + c.report;
                EXPECT_EQ(reports.count(where), 1u) << "the file and line are named";
            }
        }
        if (!c.made) {
            EXPECT_FALSE(reports.lines().empty());
            continue;
        }
        const ModifierApplier& applier = ship ? static_cast<ShipStatic*>(record)->modifierApplier
                                              : static_cast<SubSystemStatic*>(record)->modifierApplier;
        const ModifierUIInfo& shown = ship ? static_cast<ShipStatic*>(record)->modifierUIInfo
                                           : static_cast<SubSystemStatic*>(record)->modifierUIInfo;
        ASSERT_EQ(applier.size(), c.effect == 0 ? 0u : 1u);
        EXPECT_EQ(shown.entries().size(), applier.size());
        if (c.effect == 0)
            continue;
        EXPECT_EQ(reports.count("Unidentified"), 0u);
        EXPECT_EQ(reports.count("Invalid type"), 0u);
        const ModifierEffect* effect = applier.effect(0);
        EXPECT_EQ(effect->m_influence, c.influence);
        EXPECT_FLOAT_EQ(effect->m_radius, c.radius);
        if (c.effect == 1) {
            const auto* multiplier = dynamic_cast<const ModifierMultiplier*>(effect);
            ASSERT_NE(multiplier, nullptr);
            EXPECT_EQ(multiplier->m_type, c.type);
            EXPECT_EQ(multiplier->m_relation, c.relation);
            EXPECT_FLOAT_EQ(multiplier->m_multHigh, c.high);
            EXPECT_FLOAT_EQ(multiplier->m_multLow, c.low);
            EXPECT_TRUE(shown.entries()[0].isMultiplier);
        } else {
            const auto* ability = dynamic_cast<const ModifierAbility*>(effect);
            ASSERT_NE(ability, nullptr);
            EXPECT_EQ(ability->m_ability, c.type);
            EXPECT_EQ(ability->m_enable, c.enable);
            EXPECT_FALSE(shown.entries()[0].isMultiplier);
        }
    }
}

// A reloaded type has its effects once, not once per load.
TEST_F(LegacySubSystems, AReloadedTypeKeepsItsModifierEffectsOnce)
{
    m_definitions.define(EntType::Ship, "RELOADED", "AddShipMultiplier(s, \"Speed\", \"ThisShipOnly\", \"None\", 2, 1, 0)");
    m_definitions.define(EntType::SubSystem, "RELOADEDSUB",
                         "AddSubSystemAbility(s, \"Cloak\", 1, \"ThisShipOnly\", 0)");
    auto* ship = dynamic_cast<ShipStatic*>(staticGet(EntType::Ship, "RELOADED", false));
    auto* sub = dynamic_cast<SubSystemStatic*>(staticGet(EntType::SubSystem, "RELOADEDSUB", false));
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(ShipStatic::Create("RELOADED", ship), ship);
    ASSERT_EQ(SubSystemStatic::Create("RELOADEDSUB", sub), sub);
    EXPECT_EQ(ship->modifierApplier.size(), 1u);
    EXPECT_EQ(ship->modifierUIInfo.entries().size(), 1u);
    EXPECT_EQ(sub->modifierApplier.size(), 1u);
    EXPECT_EQ(sub->modifierUIInfo.entries().size(), 1u);
}

// A booster pod on a damageable hardpoint: in each tick its multiplier reaches its ship, scaled
// by the pod's health (linear between 1 and 1.4), with the cloak it lends; a pod that is gone
// gives nothing from the next tick on. The ship's type's own multiplier acts on itself alone and
// its ability on the other ships in reach (searched on the ship's refresh ticks).
TEST_F(LegacySubSystems, ASubSystemsMultipliersReachItsShipInTheTickByItsHealthAndAShipTypesReachOthers)
{
    SubSystemModelKit::SubSystemType(m_definitions, "BOOSTER",
                                     "s.maxhealth = 100 s.type = \"System\"\n"
                                     "AddSubSystemMultiplier(s, \"MaxSpeed\", \"ThisShipOnly\", \"Linear\", 1.4, 1.0, 0)\n"
                                     "AddSubSystemAbility(s, \"Cloak\", 1, \"ThisShipOnly\", 0)");
    carrier("CARRIER_BOOSTER", "\"System\", \"Generic\", \"Damageable\", \"Booster\"");
    m_definitions.ship("HERALD", "s.maxhealth = 1000\n"
                                 "AddShipMultiplier(s, \"Speed\", \"ThisShipOnly\", \"None\", 0.5, 1, 0)\n"
                                 "AddShipAbility(s, \"Sensors\", 0, \"AllShipsWithinRadiusExcludingThisShip\", 5000)");
    Ship* boosted = makeShip("CARRIER_BOOSTER");
    ASSERT_NE(boosted, nullptr);
    // The factory files a new ship asleep; the tick's step is the awake ships'.
    m_world->u().rouseEnt(boosted);
    SubSystem* pod = FirstSubSystem(boosted);
    ASSERT_NE(pod, nullptr);
    EXPECT_EQ(boosted->getMultiplier(MAXSPEED), 1.0f) << "nothing before the tick";
    m_world->tick();
    EXPECT_FLOAT_EQ(boosted->getMultiplier(MAXSPEED), 1.4f) << "a pod at full health";
    EXPECT_TRUE(boosted->getTempAbilityActive(AB_Cloak));
    EXPECT_TRUE(boosted->isAbilityAble(AB_Cloak));
    pod->takeDamage(50.0f, nullptr, 0, Ent::RD_Damage);
    ASSERT_FLOAT_EQ(pod->getActivity(), 0.5f);
    m_world->tick();
    EXPECT_FLOAT_EQ(boosted->getMultiplier(MAXSPEED), 1.2f) << "a pod at half health";

    // The herald's own type: its speed halved, and the others' sensors taken once it has searched.
    Ship* herald = makeShip("HERALD");
    ASSERT_NE(herald, nullptr);
    // Within its reach of the boosted ship, clear of it.
    herald->setTransform(vector3(0.0f, 0.0f, 2000.0f), matrix3::ident);
    herald->changedPosition();
    m_world->u().rouseEnt(herald);
    ASSERT_EQ(herald->getModifierTargets().slots(), 2u) << "one list per effect of its type";
    m_world->tick(10);
    EXPECT_FLOAT_EQ(herald->getMultiplier(SPEED), 0.5f);
    EXPECT_FLOAT_EQ(boosted->getMultiplier(SPEED), 1.0f) << "this ship only";
    EXPECT_FALSE(boosted->isAbilityAble(AB_Sensors)) << "within the herald's reach";
    EXPECT_TRUE(herald->isAbilityAble(AB_Sensors)) << "excluding the herald";
    EXPECT_FLOAT_EQ(boosted->getMultiplier(MAXSPEED), 1.2f) << "the pod's effect stays with the herald's";

    // The pod gone: nothing of it from the next tick.
    pod->SetState(SubSystem::SS_Dead);
    boosted->getHardPointManager().update(0.1f);
    ASSERT_EQ(FirstSubSystem(boosted), nullptr);
    m_world->tick();
    EXPECT_EQ(boosted->getMultiplier(MAXSPEED), 1.0f);
    EXPECT_FALSE(boosted->getTempAbilityActive(AB_Cloak));
}
