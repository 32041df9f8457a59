// Ships flying to goals in a running game: 200 ticks give the same digests in a second run and
// after a save at tick 100 is loaded again; the ship's chunk reads with or without its "EXTD" tag.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Source/Engine/CloakManager.h"
#include "Source/Engine/CustomCodeManager.h"
#include "Source/Engine/DynamicPoint.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Universe.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SimKitSave.h"

namespace {

// The ship type as its definition leaves it (a restored game loads its types again).
void Type()
{
    SimKit::flyerRecord("SAVEFLYER", 200.0f, 50.0f, 1.0f, vector3(12, 6, 25));
}

void Fleet()
{
    Type();
    for (int i = 0; i < 6; ++i) {
        Squadron* squadron = EntFactory::instance()->createSquadron("fleet", "SAVEFLYER", i % 2, 0);
        ASSERT_NE(squadron, nullptr);
        Ship* ship = squadron->getLeadShip();
        ship->setTransform(vector3(static_cast<float>(i) * 150.0f, 0.0f, 0.0f), matrix3::ident);
        universe->rouseEnt(ship);
        DynamicPoint goal;
        goal.UseVector(vector3(static_cast<float>(i - 3) * 700.0f, static_cast<float>(i % 3) * 200.0f - 200.0f,
                               static_cast<float>(4 - i) * 900.0f));
        ship->flyShipToDynamicPosition(goal, i == 2 ? 80.0f : 0.0f);
    }
}

TEST(ShipSaveTest, TwoHundredTicksRepeatAndResumeFromASaveAtTickOneHundred)
{
    std::vector<uint64_t> first;
    std::string save;
    {
        SimKit::GameApp app(2);
        ASSERT_TRUE(GameObj::StartGame());
        Fleet();
        first = app.frameDigests(100);
        save = SimKit::saveRunningGame(SaveType_Full);
        ASSERT_FALSE(save.empty());
        const std::vector<uint64_t> rest = app.frameDigests(100);
        first.insert(first.end(), rest.begin(), rest.end());
    }
    std::vector<uint64_t> second;
    {
        SimKit::GameApp app(2);
        ASSERT_TRUE(GameObj::StartGame());
        Fleet();
        second = app.frameDigests(200);
    }
    EXPECT_EQ(first, second);
    {
        SimKit::GameApp app(2);
        Type();
        ASSERT_TRUE(SimKit::loadGame(save));
        EXPECT_EQ(SimKit::digest(*universe), first[99]) << "the loaded state is the saved one";
        const std::vector<uint64_t> resumed = app.frameDigests(100);
        for (size_t i = 0; i < resumed.size(); ++i)
            ASSERT_EQ(resumed[i], first[100 + i]) << "first difference " << i << " ticks after the load";
    }
}

// A save whose ships were written without the "EXTD" tag (an older save) restores the same.
TEST(ShipSaveTest, TheExtensionTagIsOptional)
{
    std::string save;
    uint64_t saved = 0;
    {
        SimKit::GameApp app(2);
        ASSERT_TRUE(GameObj::StartGame());
        Fleet();
        app.frameDigests(10);
        saved = SimKit::digest(*universe);
        save = SimKit::saveRunningGame(SaveType_Full);
    }
    const std::string tag("EXTD\0\0\0\0", 8);
    std::string old = save;
    size_t removed = 0;
    for (size_t at = old.find(tag); at != std::string::npos; at = old.find(tag, at)) {
        old.erase(at, tag.size());
        ++removed;
    }
    EXPECT_EQ(removed, 6u) << "one tag per ship";
    // As an older version wrote it: its checksum that of its own bytes.
    old = SimKit::resealed(old);
    for (const std::string* bytes : {&save, &old}) {
        SimKit::GameApp app(2);
        Type();
        ASSERT_TRUE(SimKit::loadGame(*bytes));
        EXPECT_EQ(SimKit::digest(*universe), saved) << (bytes == &save ? "with" : "without") << " the tag";
    }
}

// The chunk's 56 fields in their order; a deterministic save leaves out the two that only the
// interface uses. The flight controller and the visibility records are saved with the ship.
TEST(ShipSaveTest, TheShipChunkWritesItsFieldsInOrderAndTwoOnlyInFullSaves)
{
    static const char* const fields[56] = {
        "m_shipsAttacking", "m_shipsAttackingUpdateTime", "m_buildQueue", "m_shipHold", "m_weaponInfo.m_weapons",
        "m_latchPathID", "m_resources", "m_lastResourceTypeCollected", "m_shipController", "m_pFormation",
        "m_pSquadron", "m_paradeFormation", "m_rallyPointParadeFormation", "m_hardPointManager",
        "m_disabledSteeringTime", "m_shields", "m_shieldDamageTimers", "m_fowVisible", "m_captureManager",
        "m_repairManager", "m_cloakManager", "m_defenseFieldManager", "m_hyperspaceInhibitorManager",
        "m_sensorPingManager", "m_frozen", "m_doingSpecialDeath", "m_abilityActive", "m_tempAbilityActive",
        "m_tempAbilityDisabled", "m_recentHealthChanges", "m_damageDone", "m_modifierTargets",
        "m_weaponsFiredLastTurn", "m_salvageManager", "m_sensorsHiddenTime", "m_radiationTime",
        "m_inChargedDustCloudTime", "m_multiplierContainer", "m_firedAtPlayerTime", "m_disabledTime",
        "m_displayedHotkeyGroup", "m_nbRestrictedHardpoints", "m_numberOfBlockedShots", "m_overrideDock",
        "m_salCapManager", "m_heldSalCapShip", "m_shipBeingSalCap", "m_customCommandManager", "m_customCodeManager",
        "m_inactiveWhenCaptured", "m_doScuttleRadiusDamage", "m_attackPriorityMultiplier", "m_defenseShield",
        "m_magneticField", "m_doDeathRadiusDamage", "m_battleTime"};
    SimKit::GameApp app(2);
    ASSERT_TRUE(GameObj::StartGame());
    Fleet();
    app.frameDigests(3);
    for (SaveType type : {SaveType_Full, SaveType_Deterministic}) {
        const std::string save = SimKit::saveRunningGame(type);
        ASSERT_FALSE(save.empty());
        const bool full = type == SaveType_Full;
        size_t at = save.find("m_shipsAttacking");
        ASSERT_NE(at, std::string::npos);
        for (const char* field : fields) {
            const std::string name(field);
            const bool uiOnly = name == "m_displayedHotkeyGroup" || name == "m_nbRestrictedHardpoints";
            const size_t found = save.find(name, at);
            if (uiOnly && !full) {
                EXPECT_EQ(save.find(name), std::string::npos) << name << " in a deterministic save";
                continue;
            }
            ASSERT_NE(found, std::string::npos) << name << (full ? " (full)" : " (deterministic)");
            at = found + name.size();
        }
        for (const char* chunk : {"ShipController", "Visibility", "EXTD"})
            EXPECT_NE(save.find(chunk), std::string::npos) << chunk;
    }
}

// Managers carry no state of their own yet: a restored ship has those its type asks for again,
// without running the custom code's creation a second time.
TEST(ShipSaveTest, ARestoredShipHasItsTypesManagersAgain)
{
    auto setUpType = [] {
        ShipStatic* type = SimKit::flyerRecord("MANAGEDFLYER", 200.0f, 50.0f, 1.0f, vector3(12, 6, 25));
        type->cloakData = std::make_unique<CloakStatic>();
        type->customCodeData = std::make_unique<CustomCodeManagerStatic>();
    };
    std::string save;
    uint32_t id = 0;
    {
        SimKit::GameApp app(2);
        ASSERT_TRUE(GameObj::StartGame());
        setUpType();
        Squadron* squadron = EntFactory::instance()->createSquadron("managed", "MANAGEDFLYER", 0, 0);
        ASSERT_NE(squadron, nullptr);
        id = squadron->getLeadShip()->getID();
        app.frameDigests(2);
        save = SimKit::saveRunningGame(SaveType_Full);
    }
    SimKit::GameApp app(2);
    setUpType();
    SimKit::CallRecorder recorder;
    ASSERT_TRUE(SimKit::loadGame(save));
    auto* ship = dynamic_cast<Ship*>(EntID(id).getEntPtr());
    ASSERT_NE(ship, nullptr);
    EXPECT_NE(ship->getCloakManager(), nullptr);
    EXPECT_NE(ship->getCustomCodeManager(), nullptr);
    EXPECT_EQ(ship->getBuildQueue(), nullptr);
    EXPECT_EQ(recorder.count("CustomCodeManager::onCreation"), 0u);
}

}  // namespace
