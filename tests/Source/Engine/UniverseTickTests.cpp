// The universe's tick: its order, the first tick, deferred deaths, the per-list walks, the squadron
// and strike-group passes, and the collision and avoidance passes over placed proxies.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include <string>
#include <vector>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/Ent/DefenseField/DefenseField.h"
#include "Source/Camera/FocusPoint.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/SimHooks/Sound.h"
#include "Source/SoundManager/PatchID.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/UniverseSquadronOrder.h"
#include "Source/Engine/gameRender.h"
#include "Source/Engine/gameSettings.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHD.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/GL/Workspace.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/EffectListener.h"
#include "tests/Support/RulesFixture.h"
#include "tests/Support/TestSupport.h"

using SimKit::CallRecorder;
using SimKit::World;

namespace {

// Counts its deletions.
class Mortal : public SimKit::KitEnt {
public:
    explicit Mortal(int* deletions) : KitEnt(EntType::Weapon, "kit_Weapon"), m_deletions(deletions) {}
    ~Mortal() override { ++*m_deletions; }
    int* m_deletions;
};

class UniverseTickTest : public ::testing::Test, private SimKit::WithView {
protected:
    // The surfaces the model files' ships load go after the world and its ships.
    QvTest::WorkspaceGoesLast workspace;
    World world;
};

// The proxy and radius tests once more with their models read from model files, as the game reads them.
class UniverseProxyTest : public UniverseTickTest, public ::testing::WithParamInterface<bool> {
protected:
    UniverseProxyTest() : m_files(GetParam() ? std::make_unique<SimKit::ModelFiles>() : nullptr) {}
    std::unique_ptr<SimKit::ModelFiles> m_files;
};

// (The ships' and subsystems' multipliers and abilities before the nebulae's, and the ships'
// weapon step after the squadrons, report nothing of their own: the ship ability and weapon suites
// see them run in the tick.)
const char* const kOneTick[] = {
    "NebulaGroupManager::applyMultipliersAndAbilities",
    "PhysicsEngine::solve",
    "Player::update",
    "Player::update",
    "Resource::update",  // asteroid
    "Resource::update",  // salvage
    "NebulaGroupManager::update",
    "Resource::update",  // nebula
    "DustCloudGroupManager::update",
    "Resource::update",  // dust cloud
    "Missile::update",
    "cinematics step",  // the session's, through its hook
    "Background::updateSim",
    "StrikeGroup::update",
    "Formation::update",
    "Ship::update",
    "WeaponFire::update",
    "WeaponFire::PerformCollisionDetection",
    "Missile::updateMisses",
    "mission rule",  // the mission-script host's step, through a rule of its own
    "StatLogging::RecordFrame",
};

// The session's cinematics step as the tick calls it.
void RecordCinematicsStep(float) { StandIn::record("cinematics step"); }

// The mission-script host with a rule that reports each of its steps.
void StartHostWithRecordingRule()
{
    Saga::Startup();
    Saga::i()->getLuaConfig()->RegisterCFunc("RecordStep", [](lua_State*) {
        StandIn::record("mission rule");
        return 0;
    });
    Saga::i()->ruleSystem().Rule_AddGeneric("RecordStep", "");
}

}  // namespace

TEST_F(UniverseTickTest, OneTickRunsEveryStepInOrder)
{
    Background background;
    gameRenderSetBackground(&background);
    SimHooks::session().cinematicsUpdate = &RecordCinematicsStep;
    StartHostWithRecordingRule();
    // One object of each updated kind, far enough apart that nothing collides.
    float x = 0.0f;
    for (EntType type : {EntType::Ship, EntType::Asteroid, EntType::Salvage, EntType::Nebula, EntType::DustCloud,
                         EntType::Missile, EntType::WeaponFire, EntType::SubSystem}) {
        SimKit::spawnOfType(type, vector3(x, 0, 0));
        x += 10000.0f;
    }
    universe->addStrikeGroup(new SimKit::KitStrikeGroup);
    world.tick();  // the first tick of a game runs no physics
    CallRecorder recorder;
    world.tick();
    EXPECT_EQ(recorder.names(), std::vector<std::string>(std::begin(kOneTick), std::end(kOneTick)));
    SimHooks::session().cinematicsUpdate = nullptr;
    recorder.clear();
    world.tick();
    EXPECT_EQ(recorder.count("cinematics step"), 0u) << "without a session the tick tells no cinematics";
    EXPECT_EQ(recorder.count("StatLogging::RecordFrame"), 1u);
    gameRenderSetBackground(nullptr);
    Saga::Shutdown();
}

// (The first tick's switch of the local player to a computer player with "autoAI" needs a running
// game: the game-session suite covers it.)
TEST_F(UniverseTickTest, TheFirstTickSkipsPhysics)
{
    CallRecorder recorder;
    world.tick();
    EXPECT_EQ(recorder.count("PhysicsEngine::solve"), 0u);
    EXPECT_EQ(universe->getTotalTime(), 0.05f);
    recorder.clear();
    world.tick();
    EXPECT_EQ(recorder.count("PhysicsEngine::solve"), 1u);

    // Mission scripts run in the tick only at the normal pace.
    StartHostWithRecordingRule();
    universe->SetSlowDownSpeed(0.5f, 0.0f);
    recorder.clear();
    world.tick();
    EXPECT_EQ(recorder.count("mission rule"), 0u);
    universe->SetSlowDownSpeed(1.0f, 0.0f);
    world.tick();
    EXPECT_EQ(recorder.count("mission rule"), 1u);
    Saga::Shutdown();
}

TEST_F(UniverseTickTest, DeathsBecomeZombiesAtTheEndAndGoAtTheNextStart)
{
    int deletions = 0;
    SimKit::plainRecord(EntType::Weapon, "kit_Weapon");
    Mortal* mortal = SimKit::file(new Mortal(&deletions), vector3::zero);
    const EntID handle = mortal->getEntID();
    // Dies twice in one tick: queued twice, a zombie once.
    mortal->kill();
    universe->addToZombieList(mortal);
    EXPECT_EQ(universe->getDyingIDs().size(), 2u);
    EXPECT_EQ(handle.getEntPtr(), mortal);
    world.tick();
    EXPECT_EQ(universe->getZombieList().count(), 1u);
    EXPECT_TRUE(mortal->isZombie());
    EXPECT_EQ(handle.getEntPtr(), nullptr);
    EXPECT_FALSE(universe->getAwakeEnts().has(mortal));
    EXPECT_FALSE(mortal->isLinked()) << "zombies leave the save registry";
    EXPECT_TRUE(universe->getDyingIDs().empty());
    EXPECT_EQ(deletions, 0) << "still there to be drawn";

    // The zombie list is marked, and stays watched so that each deletion empties it.
    EXPECT_TRUE(universe->getZombieList().isFlagSet(SF_Marked));
    EXPECT_FALSE(universe->getZombieList().isFlagSet(SF_Unwatched));
    world.tick();
    EXPECT_EQ(deletions, 1);
    EXPECT_TRUE(universe->getZombieList().empty());

    // A handle whose object has gone is skipped.
    Mortal* gone = SimKit::file(new Mortal(&deletions), vector3::zero);
    universe->addToZombieList(gone);
    delete gone;
    world.tick();
    EXPECT_TRUE(universe->getZombieList().empty());
}

TEST_F(UniverseTickTest, ResourcesAndMissilesThatFailTheirUpdateAreQueuedAfterTheWalk)
{
    auto* rock = static_cast<SimKit::KitAsteroid*>(SimKit::spawnOfType(EntType::Asteroid, vector3::zero));
    auto* scrap = static_cast<SimKit::KitSalvage*>(SimKit::spawnOfType(EntType::Salvage, vector3(5000, 0, 0)));
    auto* missile = static_cast<SimKit::KitMissile*>(SimKit::spawnOfType(EntType::Missile, vector3(9000, 0, 0)));
    auto* missed = static_cast<SimKit::KitMissile*>(SimKit::spawnOfType(EntType::Missile, vector3(12000, 0, 0)));
    rock->m_failUpdate = true;
    scrap->m_failUpdate = true;
    missile->m_lifetime = 0.0f;
    missed->m_missAfter = 0.0f;
    world.tick();
    for (Ent* ent : std::initializer_list<Ent*>{rock, scrap, missile, missed})
        EXPECT_TRUE(ent->isZombie()) << entTypeName(ent->getEntType());
    EXPECT_FALSE(rock->isDead()) << "a queued death does not set the dead mark";

    // While a cinematic holds the world, resources, missiles and misses are not updated.
    auto* held = static_cast<SimKit::KitAsteroid*>(SimKit::spawnOfType(EntType::Asteroid, vector3(20000, 0, 0)));
    held->m_failUpdate = true;
    universe->nisPauseUniverse(true);
    world.tick();
    EXPECT_FALSE(held->isZombie());
    universe->nisPauseUniverse(false);
}

TEST_F(UniverseTickTest, WeaponFireThatRemovesItselfDoesNotMakeTheWalkSkipTheNext)
{
    std::vector<SimKit::KitWeaponFire*> fire;
    for (int i = 0; i < 4; ++i)
        fire.push_back(static_cast<SimKit::KitWeaponFire*>(SimKit::spawnOfType(EntType::WeaponFire, vector3::zero)));
    fire[0]->m_removeOnUpdate = 1;
    fire[2]->m_removeOnUpdate = 1;
    CallRecorder recorder;
    world.tick();
    for (SimKit::KitWeaponFire* f : fire)
        EXPECT_EQ(f->m_updates, 1) << f->getID();
    EXPECT_EQ(recorder.count("WeaponFire::PerformCollisionDetection"), 2u) << "only the two still in the list";
    EXPECT_TRUE(fire[0]->isZombie());
    EXPECT_FALSE(fire[1]->isZombie());
}

TEST_F(UniverseTickTest, SquadronsThatFollowNobodyGoFirstAndOnesThatLoseTheirShipGoAfterBothPasses)
{
    SimKit::KitSquadron* a = nullptr;
    SimKit::KitSquadron* b = nullptr;
    SimKit::KitSquadron* c = nullptr;
    SimKit::KitShip* shipA = SimKit::spawnShip(0, vector3(0, 0, 0), vector3::zero, &a);
    SimKit::KitShip* shipB = SimKit::spawnShip(0, vector3(5000, 0, 0), vector3::zero, &b);
    SimKit::KitShip* shipC = SimKit::spawnShip(0, vector3(10000, 0, 0), vector3::zero, &c);
    // a follows c in their strike group: the second pass updates it, after b and c.
    auto* group = new StrikeGroup;
    universe->addStrikeGroup(group);
    const int32_t leader = group->addMember(c, -1, 0);
    group->addMember(a, static_cast<int16_t>(leader), StrikeGroupMember::Follows);
    EXPECT_FALSE(a->hasFollowers());
    EXPECT_TRUE(b->hasFollowers());
    EXPECT_TRUE(c->hasFollowers());
    shipB->m_failUpdate = true;
    // b loses its ship and goes in the tick: its id is taken before.
    const uint32_t idB = b->m_id;
    const uint32_t shipIds[3] = {shipA->getID(), shipB->getID(), shipC->getID()};
    CallRecorder recorder;
    world.tick();
    // Each formation updates its ship in its squadron's turn.
    EXPECT_EQ(recorder.idsOf("Ship::update"), (std::vector<uint32_t>{shipIds[1], shipIds[2], shipIds[0]}));
    EXPECT_EQ(universe->findSquadron(idB), nullptr) << "deleted and out of the map";
    EXPECT_EQ(universe->getSquadronIDMap().size(), 2u);
    EXPECT_TRUE(shipB->isZombie()) << "its formation queued the ship's death";
    EXPECT_EQ(recorder.count("Player::conditionalRemoveSquadron"), 2u) << "every player is asked";
    EXPECT_GT(recorder.indexOf("Player::conditionalRemoveSquadron"), recorder.indexOf("Formation::update"))
        << "after both passes";
}

// The walk for followers runs only while some strike group lives: every way of making one counts,
// restoring one from a save included, and a deleted one no longer does.
TEST_F(UniverseTickTest, TheFollowersWalkKnowsWhetherAnyStrikeGroupLives)
{
    ASSERT_FALSE(StrikeGroup::anyAlive());
    auto* made = new StrikeGroup;
    EXPECT_TRUE(StrikeGroup::anyAlive());
    {
        StrikeGroup restored(nullptr);
        delete made;
        EXPECT_TRUE(StrikeGroup::anyAlive()) << "the restored one still lives";
    }
    EXPECT_FALSE(StrikeGroup::anyAlive());

    // Formed in the middle of a run, after ticks without any: its follower is updated in the second
    // walk from the next tick on, after the squadron it follows.
    SimKit::KitSquadron* a = nullptr;
    SimKit::KitSquadron* b = nullptr;
    SimKit::KitShip* shipA = SimKit::spawnShip(0, vector3(0, 0, 0), vector3::zero, &a);
    SimKit::KitShip* shipB = SimKit::spawnShip(0, vector3(5000, 0, 0), vector3::zero, &b);
    world.tick();
    CallRecorder recorder;
    world.tick();
    EXPECT_EQ(recorder.idsOf("Ship::update"), (std::vector<uint32_t>{shipA->getID(), shipB->getID()}));
    auto* group = new StrikeGroup;
    universe->addStrikeGroup(group);
    const int32_t leader = group->addMember(b, -1, 0);
    group->addMember(a, static_cast<int16_t>(leader), StrikeGroupMember::Follows);
    recorder.clear();
    world.tick();
    EXPECT_EQ(recorder.idsOf("Ship::update"), (std::vector<uint32_t>{shipB->getID(), shipA->getID()}));
}

TEST_F(UniverseTickTest, AStrikeGroupThatEndsIsErasedAndTheWalkGoesOnInIdOrder)
{
    universe->addStrikeGroup(new SimKit::KitStrikeGroup(-1));
    universe->addStrikeGroup(new SimKit::KitStrikeGroup(1));
    universe->addStrikeGroup(new SimKit::KitStrikeGroup(2));
    CallRecorder recorder;
    world.tick();
    EXPECT_EQ(recorder.idsOf("StrikeGroup::update"), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(universe->getStrikeGroups().size(), 2u);
    recorder.clear();
    world.tick();
    EXPECT_EQ(recorder.idsOf("StrikeGroup::update"), (std::vector<uint32_t>{1, 3}));
    EXPECT_EQ(universe->getStrikeGroups().size(), 1u);
    universe->addStrikeGroup(new SimKit::KitStrikeGroup);
    EXPECT_EQ(universe->getStrikeGroups().rbegin()->first, 4u) << "ids keep counting";
}

TEST_P(UniverseProxyTest, TheCollisionPassOverPlacedProxies)
{
    world.tick();  // past the first tick, so that physics moves the missiles
    SimKit::KitShip* target = SimKit::spawnShip(0, vector3(0, 0, 0));
    SimKit::KitShip* neighbour = SimKit::spawnShip(1, vector3(30, 0, 0));  // boxes overlap
    SimKit::KitShip* ghost = SimKit::spawnShip(1, vector3(0, 0, 60));
    ghost->setGhost(true);
    // A missile flying through the target during the step: its swept box meets the ship.
    auto* missile = static_cast<SimKit::KitMissile*>(SimKit::spawnOfType(EntType::Missile, vector3(-100, 0, 0)));
    missile->setVelocity(vector3(4000, 0, 0));
    // A missile never moved (old position zero) meets the target's box but has no path.
    auto* resting = static_cast<SimKit::KitMissile*>(SimKit::spawnOfType(EntType::Missile, vector3(0, 0, 0)));
    resting->setPosition(vector3::zero);
    // A missile inside a defense field.
    auto* field = static_cast<DefenseField*>(SimKit::spawnOfType(EntType::DefenseField, vector3(0, 5000, 0)));
    auto* shielded = static_cast<SimKit::KitMissile*>(SimKit::spawnOfType(EntType::Missile, vector3(10, 5000, 0)));
    shielded->setVelocity(vector3(20, 0, 0));
    // Two dust clouds overlapping never pair; a ship in a cloud does.
    Ent* cloudA = SimKit::spawnOfType(EntType::DustCloud, vector3(0, -5000, 0));
    Ent* cloudB = SimKit::spawnOfType(EntType::DustCloud, vector3(5, -5000, 0));
    SimKit::KitShip* inCloud = SimKit::spawnShip(0, vector3(0, -5000, 0));

    CallRecorder recorder;
    SimKit::EffectListener effects;
    world.tick();
    std::vector<std::pair<uint32_t, uint32_t>> contacts;
    for (const CollisionPair& c : Universe::lastCollisionContacts()) {
        const uint32_t a = c.first->getID();
        const uint32_t b = c.second->getID();
        contacts.emplace_back(a < b ? a : b, a < b ? b : a);
    }
    const auto has = [&](Ent* x, Ent* y) {
        const uint32_t a = x->getID() < y->getID() ? x->getID() : y->getID();
        const uint32_t b = x->getID() < y->getID() ? y->getID() : x->getID();
        return std::find(contacts.begin(), contacts.end(), std::make_pair(a, b)) != contacts.end();
    };
    EXPECT_TRUE(has(target, neighbour));
    EXPECT_FALSE(has(target, ghost)) << "ghosts are skipped";
    EXPECT_TRUE(has(missile, target));
    EXPECT_FALSE(has(resting, target));
    EXPECT_TRUE(has(shielded, field));
    EXPECT_FALSE(has(cloudA, cloudB));
    EXPECT_TRUE(has(inCloud, cloudA));
    EXPECT_TRUE(has(inCloud, cloudB));
    for (const CollisionPair& c : Universe::lastCollisionContacts()) {
        if ((c.first == missile && c.second == target) || (c.first == target && c.second == missile)) {
            EXPECT_EQ(c.point, vector3(-20, 0, 0)) << "where the missile's path enters the hull";
        }
        if (c.first == shielded || c.second == shielded) {
            EXPECT_EQ(c.point, vector3(10, 5000, 0)) << "the path starts inside the field";
        }
    }
    // Each contact reaches its response: the missile's hit test, the field's and the cloud's.
    std::vector<uint32_t> hitByMissile;
    for (const CollisionPair& c : Universe::lastCollisionContacts()) {
        if (c.first == missile || c.second == missile)
            hitByMissile.push_back((c.first == missile ? c.second : c.first)->getID());
    }
    EXPECT_EQ(recorder.idsOf("Missile::hitsEnt"), hitByMissile);
    EXPECT_NE(std::find(hitByMissile.begin(), hitByMissile.end(), target->getID()), hitByMissile.end());
    // The field's own decision: a missile with no weapon gets through nothing; it is stopped there.
    EXPECT_TRUE(effects.fieldHitsFaceAwayFrom({field}));
    EXPECT_EQ(recorder.idsOf("DustCloud::doCollision"), (std::vector<uint32_t>{inCloud->getID(), inCloud->getID()}));
}

TEST_P(UniverseProxyTest, TheAvoidancePassPairsShipsOfDifferentSquadrons)
{
    SimKit::KitShip* a = SimKit::spawnShip(0, vector3(0, 0, 0));
    SimKit::KitShip* b = SimKit::spawnShip(1, vector3(0, 0, 50));
    SimKit::KitShip* far = SimKit::spawnShip(1, vector3(0, 0, 5000));
    // A still ship's capsule runs along its longest axis (z, half-extent 40) between A and B.
    const float r = 2.0f * 20.0f * 0.4f;
    const Collision::Capsule& capsule = a->getAvoidanceCapsule();
    EXPECT_FLOAT_EQ(capsule.Seg.Origin.z, 40.0f - r);
    EXPECT_FLOAT_EQ(capsule.Seg.End().z, -(40.0f - r));
    EXPECT_FLOAT_EQ(capsule.Radius, 1.25f * std::sqrt(r * r + 20.0f * 20.0f + 10.0f * 10.0f));
    CallRecorder recorder;
    world.tick();
    ASSERT_EQ(Universe::lastAvoidanceContacts().size(), 1u);
    const CollisionPair& pair = Universe::lastAvoidanceContacts()[0];
    EXPECT_TRUE((pair.first == a && pair.second == b) || (pair.first == b && pair.second == a));
    (void)far;

    // Ships of one squadron never avoid each other.
    a->getSquadron()->m_id = b->getSquadron()->m_id;
    a->UpdateCollisionProxies();
    b->UpdateCollisionProxies();
    world.tick();
    EXPECT_TRUE(Universe::lastAvoidanceContacts().empty());

    universe->setAvoidanceEnabled(false);
    a->getSquadron()->m_id = 1000;
    a->UpdateCollisionProxies();
    world.tick();
    EXPECT_TRUE(Universe::lastAvoidanceContacts().empty()) << "no pass, no contacts";
}

TEST_F(UniverseTickTest, ListsPlayersSquadronsAndServices)
{
    Universe& u = world.u();
    EXPECT_EQ(u.getPlayer(-1)->m_playerIndex, -1);
    EXPECT_EQ(u.getPlayer(1)->m_playerIndex, 1);
    EXPECT_EQ(u.getPlayer(2), nullptr);
    EXPECT_EQ(u.getCurrentPlayer(), u.getPlayer(0));
    EXPECT_EQ(u.getPlayer(0)->m_name, L"Player0");
    EXPECT_EQ(u.getPlayer(0)->m_allies, 0x3) << "players 0 and 1 share a team; each counts itself";
    EXPECT_EQ(u.getPlayer(1)->m_allies, 0x3);
    EXPECT_TRUE(Alliance::instance()->getSharedVision(0, 1));
    EXPECT_EQ(u.getUnitCaps().getPlayerCount(), 2);
    EXPECT_EQ(u.getUnitCaps().getLoadedFile(), "Normal.lua");
    const QvTest::RulesFixture rules("GameSetupOptions = { unitcaps = { choices = { \"Normal\", \"Normal\", \"Small\", "
                                     "\"Small\" } } }\n");
    GameSettings::Instance()->setSetting("unitcaps", "Small");
    u.LoadCorrectUnitCaps();
    EXPECT_EQ(u.getUnitCaps().getLoadedFile(), "Small.lua");
    EXPECT_NE(u.getEventPointerManager(), nullptr);

    EXPECT_EQ(u.getUniqueToken(false), 1u);
    EXPECT_EQ(u.getUniqueToken(true), 2u);

    Ent* shooter = SimKit::spawnOfType(EntType::Ship, vector3::zero);
    Ent* target = SimKit::spawnOfType(EntType::Ship, vector3(5000, 0, 0));
    auto* event = new WeaponFireEvent(shooter->getEntID(), target->getEntID(), "Cannon");
    u.addWeaponFireEvent(nullptr);
    u.addWeaponFireEvent(event);
    EXPECT_EQ(u.FindWeaponFireEvent(shooter->getEntID(), target->getEntID(), "Cannon"), event);
    EXPECT_EQ(u.FindWeaponFireEvent(shooter->getEntID(), target->getEntID(), "cannon"), nullptr);
    EXPECT_EQ(u.FindWeaponFireEvent(target->getEntID(), shooter->getEntID(), "Cannon"), nullptr);

    // World bounds: the outer half-extents are 1.2 times the inner in single precision.
    EXPECT_EQ(u.getWorldBoundsOuter(), vector3(240000.015625f, 120000.0078125f, 240000.015625f));

    // Empty slots lose their players before the first tick.
    GamePlayerInfo open;
    open.slotType = GameSettings::PST_Open;
    GameSettings::Instance()->addPlayer(open);
    u.addPlayer(new Player(2, 1));
    u.preRemoveEmptyPlayers();
    EXPECT_FALSE(u.getPlayer(2)->m_playerAlive);
    EXPECT_TRUE(u.getPlayer(1)->m_playerAlive);

    // Sound state: an unknown patch leaves the stored state as it was. What the sound is told is
    // read at the simulation's sound hooks, each call passed on to the installed one.
    static std::vector<std::string> told;
    static SimHooks::Sound installed;
    told.clear();
    installed = SimHooks::sound();
    SimHooks::sound().setLevelTrack = [](const PatchID& patch) {
        told.push_back("level track");
        installed.setLevelTrack(patch);
    };
    SimHooks::sound().playMusic = [](const PatchID& patch, int type) {
        told.push_back("music " + std::to_string(type));
        installed.playMusic(patch, type);
    };
    u.SoundSetDefaultMusic("music_a");
    u.SoundSetDefaultMusic("");
    u.SoundMusicPlayType("battle", 3);
    SimHooks::sound() = installed;
    EXPECT_EQ(told, (std::vector<std::string>{"level track", "music 3"}));
}

TEST_F(UniverseTickTest, AFormationReloadFindsEachGroupsFormationAgainByName)
{
    // The formations come from their files; the reload reads them again, and a formation that
    // moved in the list is found by its name's identifier.
    QvTest::TempDir folder;
    QvTest::WriteFile(folder / "scripts/strike groups/SG_Claw.lua", "Name = \"Claw\"");
    std::string windows = folder.Path();
    for (char& c : windows)
        c = c == '/' ? '\\' : c;
    FilePath::AddAlias("data", "formation reload test", 100, FilePathHD::Create(windows.c_str(), SM_Read), false);
    StrikeGroupFormationManager::release();
    StrikeGroupFormationManager* manager = StrikeGroupFormationManager::getInstance();
    ASSERT_EQ(manager->getSGFormationByName("Claw"), 0);
    QvTest::WriteFile(folder / "scripts/strike groups/SG_Batch_delta.lua", "Name = \"Batch_delta\" Order = 0");
    auto* group = new SimKit::KitStrikeGroup;
    StrikeGroup::FormationGroup fg;
    fg.formationNameCRC = GFX_identGenStr("Claw", true);
    group->m_groups.push_back(fg);
    universe->addStrikeGroup(group);
    CmdLine::Add("flushSGs", "1");
    gHELP_CanFlushformations = -1;
    gHELP_Flushformations = true;
    const uint32_t reloads = StrikeGroupFormationManager::loadCount();
    world.tick();
    EXPECT_EQ(StrikeGroupFormationManager::loadCount(), reloads + 1);
    manager = StrikeGroupFormationManager::getInstance();
    ASSERT_NE(group->m_currentFormation, nullptr);
    EXPECT_EQ(group->m_currentFormation->getName(), "Claw");
    EXPECT_EQ(group->m_currentFormation, manager->getSGFormation(1)) << "after the new file's formation";
    EXPECT_EQ(group->m_groups[0].formation, group->m_currentFormation);
    EXPECT_TRUE(group->m_groups[0].changed);
    EXPECT_FALSE(gHELP_Flushformations);
    CmdLine::Remove("flushSGs");

    // Without the option the request is dropped.
    gHELP_CanFlushformations = -1;
    gHELP_Flushformations = true;
    world.tick();
    EXPECT_EQ(StrikeGroupFormationManager::loadCount(), reloads + 1);
    EXPECT_FALSE(gHELP_Flushformations);
    EXPECT_EQ(gHELP_CanFlushformations, 0);
    gHELP_CanFlushformations = -1;
    group->m_currentFormation = nullptr;
    group->m_groups[0].formation = nullptr;
    StrikeGroupFormationManager::shutdown();  // the formations the reload made go, as at the game's end
    FilePath::RemoveAlias("data", "formation reload test");
}

INSTANTIATE_TEST_SUITE_P(ModelSources, UniverseProxyTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "ModelFiles" : "InCode"; });

// The tick walks the squadrons through a flat copy of the id map. Whatever an update adds to the map
// or removes from it, the walk visits what a walk over the map itself visits: the oracle below walks a
// second map with the same changes through its own iterator. Squadrons are stand-in pointers here;
// the walk never looks into them.
TEST(SquadronOrderTest, TheFlatWalkVisitsWhatTheMapWalkVisitsThroughAddsAndRemovals)
{
    struct Change {
        uint32_t afterId;  // made while visiting this id
        int add;           // id added (0: none)
        int remove;        // id removed (0: none; never the id visited)
    };
    struct Case {
        const char* what;
        std::vector<uint32_t> ids;
        std::vector<Change> changes;
    };
    const Case cases[] = {
        {"no change", {1, 2, 3, 7}, {}},
        {"empty map", {}, {}},
        {"one added at the end mid-walk", {1, 2, 3}, {{2, 4, 0}}},
        {"one added while visiting the last", {1, 2, 3}, {{3, 4, 0}}},
        {"one added before the visited id is not visited", {2, 4, 6}, {{4, 3, 0}}},
        {"a later one removed is not visited", {1, 2, 3, 4}, {{1, 0, 3}}},
        {"an earlier one removed", {1, 2, 3, 4}, {{3, 0, 1}}},
        {"added then removed in the same walk", {1, 5}, {{1, 9, 0}, {5, 10, 9}}},
        {"chain of additions", {1}, {{1, 2, 0}, {2, 3, 0}, {3, 4, 0}}},
    };
    char storage[32] = {};
    const auto squadronOf = [&](uint32_t id) { return reinterpret_cast<Squadron*>(&storage[id]); };
    const auto idOf = [&](Squadron* squadron) { return static_cast<uint32_t>(reinterpret_cast<char*>(squadron) - storage); };
    for (const Case& c : cases) {
        for (int round = 0; round < 2; ++round) {  // the second round walks a copy made already
            std::map<uint32_t, Squadron*> flatMap;
            std::map<uint32_t, Squadron*> oracleMap;
            for (uint32_t id : c.ids) {
                flatMap[id] = squadronOf(id);
                oracleMap[id] = squadronOf(id);
            }
            SquadronOrder::mapChanged();
            if (round == 1) {
                std::vector<uint32_t> warmUp;
                SquadronOrder::forEach(flatMap, [&](Squadron* squadron) { warmUp.push_back(idOf(squadron)); });
                ASSERT_EQ(warmUp, c.ids) << c.what;
            }
            const auto applyTo = [&](std::map<uint32_t, Squadron*>& map, uint32_t visited, bool tell) {
                for (const Change& change : c.changes) {
                    if (change.afterId != visited)
                        continue;
                    if (change.add != 0)
                        map[static_cast<uint32_t>(change.add)] = squadronOf(static_cast<uint32_t>(change.add));
                    if (change.remove != 0)
                        map.erase(static_cast<uint32_t>(change.remove));
                    if (tell)
                        SquadronOrder::mapChanged();
                }
            };
            std::vector<uint32_t> expected;
            for (auto it = oracleMap.begin(); it != oracleMap.end(); ++it) {
                expected.push_back(it->first);
                applyTo(oracleMap, it->first, false);
            }
            std::vector<uint32_t> visited;
            SquadronOrder::forEach(flatMap, [&](Squadron* squadron) {
                visited.push_back(idOf(squadron));
                applyTo(flatMap, idOf(squadron), true);
            });
            EXPECT_EQ(visited, expected) << c.what << (round == 1 ? " (copy made before)" : "");
        }
    }
}
