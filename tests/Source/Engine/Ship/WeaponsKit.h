// Test support of the weapon, subsystem and hardpoint suites: a game world whose "data:" is a
// folder the tests write definitions and models into, with the script layer and tuning values up.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/GameEvents.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/WeaponStatic.h"
#include "tests/Source/Engine/StaticDataTestSupport.h"
#include "tests/Support/Sim/SimKit.h"

namespace WeaponsKit {

// The 25 arguments of StartWeaponConfig for a weapon firing `fire` every `fireTime` seconds out to
// `range`, with useCodeRed as given.
inline std::string StartWeapon(const std::string& fire, float fireTime, float range, bool useCodeRed,
                               const std::string& activation = "Normal")
{
    return "StartWeaponConfig(nil, 'Fixed', 'Bullet', '" + fire + "', '" + activation + "', 2000, " +
           std::to_string(range) + ", 1, 2, 0, 0, 1, 0, 0, " + std::to_string(fireTime) +
           ", 0, 0, 0, 0, 0, 0, 1, 0, " + (useCodeRed ? "1" : "0") + ", 0)\n";
}

// A model with marker joints (on the root) at the positions given.
inline PMXWrite::Model MarkerModel(const std::vector<std::pair<std::string, vector3>>& markers)
{
    PMXWrite::Model model = StaticDataTest::JointModel({{"Root", ""}});
    for (const auto& marker : markers)
        model.joints.push_back(PMXWrite::Joint{marker.first, "Root", marker.second, vector3::zero, vector3::zero});
    return model;
}

// Records the game events of the kinds it is given.
class EventLog : public GameEventSys::Listener {
public:
    EventLog() { GameEventSys::Instance()->RegisterClient(this); }
    ~EventLog() override { GameEventSys::Instance()->UnregisterClient(this); }
    void OnEvent(const GameEventSys::Event& event) override
    {
        if (event.m_kind == GameEventKind::Combat)
            combat.push_back(static_cast<const GameEvent_Combat&>(event).m_status);
        if (event.m_kind == GameEventKind::SubSystemEvent)
            subsystem.push_back(static_cast<const GameEvent_SubSystemEvent&>(event).m_status);
    }
    std::vector<int32_t> combat;
    std::vector<int32_t> subsystem;
};

class World : public ::testing::Test {
protected:
    World() : world(3)
    {
        if (GameEventSys::Instance() == nullptr) {
            GameEventSys::Initialize();
            m_ownsEvents = true;
        }
    }
    void SetUp() override
    {
        data.Write("scripts/utilityFunctions.lua", "true = 1\nfalse = nil\n");
        data.Write("scripts/matvec.lua", "matvecLoaded = 1\n");
        data.Write("UI/UI.lua", "uiLoaded = 1\n");
        data.Write("scripts/tuning.lua", "BuildData = { retireRefundRatio = 0.5 }\n");
        ITweak::initialize();
        sctInitialize();
    }
    void TearDown() override
    {
        sctDenitialize();
        ITweak::shutdown();
        FamilyListMgr::release();
        WeaponStatic::Clear();
    }
    ~World() override
    {
        if (m_ownsEvents)
            GameEventSys::Shutdown();
    }
    static bool WriteFamilies(StaticDataTest::DataFolder& folder)
    {
        // Only what the tests write: a missing definition fails.
        folder.SynthesizeDefinitions(false);
        // Attack families are attackable only with a non-zero number parameter.
        folder.Write("scripts/FamilyList.lua", "attackFamily = { {name = \"Fighter\", numParam = 1}, "
                                               "{name = \"Frigate\", numParam = 1} }\n"
                                               "collisionFamily = { {name = \"Unmoveable\"}, {name = \"Small\"} }\n");
        return true;
    }
    void Write(const std::string& path, const std::string& text) { data.Write(path, text); }
    void Model(const std::string& path, const std::vector<std::pair<std::string, vector3>>& markers)
    {
        data.WriteModel(path, MarkerModel(markers));
    }
    // A ship type with a one-joint model and the definition lines given.
    void Plain(const std::string& type, const std::string& lines = "")
    {
        Model("Ship/" + type + "/" + type + ".pmx", {});
        Write("Ship/" + type + "/" + type + ".ship",
              "s = StartShipConfig()\nLoadModel(s)\ns.CollisionFamily = 'Small'\n" + lines);
    }
    // A ship of the type for the player, in a squadron of its own, awake at the position.
    Ship* Spawn(const char* type, const vector3& at, int32_t player = 0)
    {
        return SimKit::spawnSquadronShip(type, player, at);
    }

    // A carrier at (100, 0, 0) with two damageable pods, at markers (0, 10, 0) and (10, 0, 0).
    Ship* SpawnPodCarrier()
    {
        Model("Subsystem/Pod/Pod.pmx", {});
        Write("Subsystem/Pod/Pod.subs", "p = StartSubSystemConfig()\nLoadModel(p)\np.maxhealth = 100\n");
        Model("Ship/CARRIER/CARRIER.pmx", {{"D_Position", vector3(0, 10, 0)}, {"S_Position", vector3(10, 0, 0)}});
        Write("Ship/CARRIER/CARRIER.ship",
              "s = StartShipConfig()\nLoadModel(s)\ns.maxhealth = 1000\n"
              "StartShipHardPointConfig(s, 'Dam', 'D', 'System', 'Generic', 'Damageable', 'Pod')\n"
              "StartShipHardPointConfig(s, 'Shp', 'S', 'System', 'Generic', 'Damageable', 'Pod')\n");
        return Spawn("CARRIER", vector3(100, 0, 0));
    }

    SimKit::Diagnostics diagnostics;
    StaticDataTest::DataFolder data;
    // The family lists are read once, when the world's unit caps first ask for them: the file is
    // there before the world is made.
    bool m_familiesWritten = WriteFamilies(data);
    SimKit::World world;
    bool m_ownsEvents = false;
};

}  // namespace WeaponsKit
