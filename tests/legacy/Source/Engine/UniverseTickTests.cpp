// The legacy universe without a session: the tick's order (deaths of the last tick first, the
// players and the world, weapons, cinematics, fog, groups, collisions, deaths, the mission script,
// statistics), what a cinematic pause stills and what goes on, the speed's repetitions, squadrons
// in ascending id and emptied ones deleted after the pass, the radius filter's bits and spotting,
// hiding, the unit-caps script's fallback to Normal.lua and its fatal failure, and the players made from the settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Source/Engine/Ent.h"
#include "Source/Engine/EntRigidBody.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/Physics/PhysicsEngine.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Saga/Saga.h"
#include "tests/legacy/Source/Engine/LegacyResearchKit.h"
#include "tests/legacy/Source/Saga/SagaStepProbe.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/StandInRecorder.h"
#include "tests/Support/TestProgram.h"
#include "tests/legacy/Source/Engine/LegacyAliasFolder.h"
#include "tests/legacy/Source/Engine/StrikeGroupTreeKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {


// SetUp makes one "Probe" static record for each kind in this list, and Populate adds one object
// of each. A kind added here joins the tick in both tests that call Populate, so a new step would
// have to go into the exact step list of the first one.
const EntType kKinds[] = {EntType::Ship,   EntType::WeaponFire, EntType::Asteroid, EntType::Salvage,
                          EntType::DustCloud, EntType::Missile, EntType::Weapon,   EntType::Nebula};

// An object of any kind that reports its step and its deletion.
class Thing : public EntWithMesh {
public:
    // "Probe" is the name under which SetUp creates the static records, so a Thing needs the
    // record of its kind to exist first.
    Thing(EntType type, Player* owner) : EntWithMesh(type, "Probe", true, owner) {}
    ~Thing() override { StandIn::record("deleted", getID()); }
    const char* saveToken() const override { return "LegacyTestThing"; }
    bool update(float) override
    {
        // Id 0 makes Steps print the bare kind name, so the expected lists can say "Asteroid"
        // without knowing which id the object was given.
        StandIn::record(entTypeName(getEntType()), 0);
        return true;
    }
};

// Weapon fire that reports its step, its collision pass and its deletion.
class Shot : public WeaponFire {
public:
    Shot() : WeaponFire("Probe", WFT_Bullet, -1) {}
    ~Shot() override { StandIn::record("deleted", getID()); }
    const char* saveToken() const override { return "LegacyTestShot"; }
    bool update(float) override
    {
        StandIn::record("WeaponFire", 0);
        return false;
    }
    // Recorded under a name different from the step's, so that a test can tell the collision pass
    // from the step and see that the squadrons come between the two.
    void PerformCollisionDetection() override { StandIn::record("WeaponFire::PerformCollisionDetection", 0); }
};

// The calls' names, with the id after a '#' where there is one.
std::vector<std::string> Steps(const QvTest::StandInRecorder& recorder)
{
    // An id of 0 counts as no id. A call ("Squadron::update", 3) becomes "Squadron::update#3",
    // while ("Asteroid", 0) stays "Asteroid".
    std::vector<std::string> steps;
    for (const QvTest::StandInRecorder::Call& call : recorder.calls())
        steps.push_back(call.id != 0 ? call.name + "#" + std::to_string(call.id) : call.name);
    return steps;
}

// A global because the debug output takes a plain function pointer, which can't carry a fixture
// with it. SetUp empties it, and a test that looks for messages case by case clears it before each
// one.
std::vector<std::string> gTraces;

void CatchTraces(const char** pieces, uint32_t count, uint32_t)
{
    // Just the first piece of a message is kept, so a search through gTraces can't find text that
    // arrives in a later piece. The null check matters because building a std::string from a null
    // pointer is undefined.
    if (count > 0 && pieces[0] != nullptr)
        gTraces.push_back(pieces[0]);
}

bool Contains(const std::vector<std::string>& lines, const std::string& piece)
{
    for (const std::string& line : lines) {
        // A match anywhere in the line is enough, so text around the wanted message does not
        // matter.
        if (line.find(piece) != std::string::npos)
            return true;
    }
    return false;
}

// A squadron whose tick the recorder sees among the universe's steps.
class StepSquadron : public Squadron {
public:
    // The id is set by hand before the squadron reaches the universe, which lets a test choose ids
    // that disagree with the order of adding.
    StepSquadron(const Selection& ships, uint32_t id) : Squadron(ships, "step") { setID(id); }
    void update(float dt) override
    {
        // Recorded before the base runs, so whatever the real update records in turn comes after
        // this entry. The base call keeps the real squadron behaviour under test.
        StandIn::record("Squadron::update", getID());
        Squadron::update(dt);
    }
    void cleanUpSquadron() override
    {
        StandIn::record("Squadron::cleanUpSquadron", getID());
        Squadron::cleanUpSquadron();
    }
};

class LegacyUniverseTick : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ids, static records and settings are set up before the universe, and the objects that
        // use them come later still, from the tests.
        EntID::Initialize();
        for (EntType type : kKinds) {
            EntStatic* record = EntStatic::Create("Probe", type);
            record->maxhealth = 100.0f;
            record->boundingSphere = Collision::Sphere(vector3::zero, 10.0f);
        }
        GameSettings::Replace(MD5Hash());
        universe = SimKit::newUniverse();
        // No player's fog-of-war frame (with fewer than eight players): the fog looks at real ships
        // only (its own tests spot with them, the tick's call included), and the objects here only
        // tell their steps.
        universe->m_frameCount = 1;
        gTraces.clear();
        // Added last, so gTraces holds what is written during the test itself and not during the
        // set-up.
        dbOutputHandlerAdd(&CatchTraces);
    }
    void TearDown() override
    {
        // The handler is taken off first: the traces of the shutdown are not collected, and the
        // next test's SetUp does not register it a second time.
        dbOutputHandlerRmv(&CatchTraces);
        // The session is reached through a global and outlives the fixture, so a hook left in
        // place would go on recording in the next test.
        SimHooks::session().cinematicsUpdate = nullptr;
        // The universe goes before the systems its objects use, and the ids go last. Deleting is
        // fine even when a test stopped with the global at null.
        delete universe;
        universe = nullptr;
        // These shutdowns run after every test, although the mission script and the statistics are
        // started in just some of them, so they have to cope with a system that was not started.
        SagaKit::StopRecordingScriptSteps();
        Saga::Shutdown();
        StatLogging::Shutdown();
        GameSettings::Shutdown();
        staticClose();
        PhysicsEngine::shutdown();
        EntID::Shutdown();
    }

    // Makes an object and hands it to the universe; the position is set before that. The tests do
    // not delete what they get back, and the pointer must not be used after a tick that clears the
    // object off the zombie list.
    Thing* Add(EntType type, Player* owner = nullptr, const vector3& at = vector3::zero)
    {
        Thing* thing = new Thing(type, owner);
        thing->setPosition(at);
        universe->addAwakeEnt(thing);
        return thing;
    }

    // One object of every kind the tick steps, a player, a strike group, a squadron with a member,
    // the cinematics' hook, the mission script and the statistics.
    void Populate()
    {
        universe->addPlayer(new Player(0, 0));
        for (EntType type : kKinds) {
            // Weapon fire is a Shot and not a Thing, so that its collision pass is recorded as
            // well as its step.
            if (type == EntType::WeaponFire)
                universe->addAwakeEnt(new Shot);
            else
                Add(type);
        }
        // A group with no squadrons: its step ends it.
        new StrikeGroup(*StrikeGroupTreeKit::read("strikegroup = { Name = 'Probe' }"), "Probe");
        Selection ships;
        // The loop above has added exactly one ship, so the first one is the squadron's member.
        // Without a member the squadron would be cleaned up in its first tick and add a step to
        // the list.
        ships.push_back(universe->getAwakeEntsOfType(EntType::Ship)[0]);
        universe->addSquadron(new StepSquadron(ships, 3));
        SimHooks::session().cinematicsUpdate = [](float) { StandIn::record("NISManager::update"); };
        // The script system is started before its steps are recorded; TearDown undoes the two in
        // the opposite order.
        Saga::Startup();
        SagaKit::RecordScriptSteps();
        StatLogging::Initialize();
    }
};

TEST_F(LegacyUniverseTick, ATickRunsItsStepsInOrderAfterDeletingTheLastTicksZombies)
{
    Populate();
    // Checked before the tick, so that finding no group afterwards shows that the tick removed it
    // and not that it was never filed.
    ASSERT_NE(universe->findStrikeGroup(1), nullptr);
    Thing* doomed = Add(EntType::Ship);
    // Kept now because the object is gone after the tick and its pointer can't be asked any more.
    const uint32_t doomedID = doomed->getID();
    universe->addToZombieList(doomed);
    // This does not yet delete the ship. The deletion falls in the next simulate(), and the
    // recorder made below sees it as that tick's first entry.
    universe->makeZombies();
    // The players' step leaves no entry in the recorder, so money spent on a research under way
    // serves as the sign that it ran.
    ResearchData* research = LegacyResearchKit::Researching(universe->getPlayer(0), 9001);
    // The render clock as two drawn frames left it since the last tick.
    const float clockBefore = 7.5f;
    // The render clock is static state, so it is cleared before the test puts its own values in
    // and again once they are checked.
    Interpolator::reset();
    Interpolator::m_totalTime = clockBefore;
    Interpolator::m_nRenderedFrames = 2;
    QvTest::StandInRecorder recorder;
    universe->simulate();
    // The tick starts the render clock's next step: the frames drawn so far were of the last one.
    EXPECT_FLOAT_EQ(Interpolator::m_totalTime, clockBefore + 0.1f);
    // With 7.5 before the tick, the old time becomes 7.5 and the total 7.6. A start other than
    // zero tells a clock that moved on from one that was merely reset.
    EXPECT_FLOAT_EQ(Interpolator::m_oldTime, clockBefore);
    EXPECT_FLOAT_EQ(Interpolator::m_deltaTime, 0.1f);
    EXPECT_EQ(Interpolator::m_nRenderedFrames, 0);
    Interpolator::reset();
    // The living player's step pays for its research, between physics and the objects.
    EXPECT_GT(research->m_nMoneySpent.Raw(), 0);
    // The whole list is compared, so an extra, a missing or a swapped step fails the test. The
    // squadron's ship is awake too but has no entry: the tick does not call its update().
    const std::vector<std::string> expected = {
        "deleted#" + std::to_string(doomedID),
        // The multipliers-and-abilities step ends with the nebula groups'.
        "NebulaGroupManager::applyMultipliersAndAbilities",
        "PhysicsEngine::solve",
        "Asteroid",
        "Salvage",
        // The nebula and dust-cloud groups before their objects.
        "NebulaGroupManager::update",
        "Nebula",
        "DustCloudGroupManager::update",
        "DustCloud",
        "Missile",
        "Weapon",
        "WeaponFire",
        "NISManager::update",
        "Squadron::update#3",
        "WeaponFire::PerformCollisionDetection",
        "Saga::update",
        "StatLogging::RecordFrame",
    };
    EXPECT_EQ(Steps(recorder), expected);
    EXPECT_EQ(universe->findStrikeGroup(1), nullptr) << "the strike groups' step deletes a group without squadrons";
    EXPECT_FLOAT_EQ(universe->getTotalTime(), 0.1f);
    EXPECT_FLOAT_EQ(universe->getTimeDelta(), 0.1f);
    EXPECT_FLOAT_EQ(UniverseUpdatePeriod, 0.1f);
    EXPECT_FLOAT_EQ(UniverseUpdateRate, 10.0f);
}

TEST_F(LegacyUniverseTick, ACinematicPauseStillsTheWorldButNotWeaponsGroupsCollisionsOrPhysics)
{
    Populate();
    // The check for an empty list turns a missing ship into a failed assertion instead of an
    // access past the end of the list.
    Thing* mover = universe->getAwakeEntsOfType(EntType::Ship).empty()
                       ? nullptr
                       : static_cast<Thing*>(universe->getAwakeEntsOfType(EntType::Ship)[0]);
    ASSERT_NE(mover, nullptr);
    // Movement along x alone, so a growing x shows that physics moved the ship.
    mover->setVelocity(vector3(10.0f, 0.0f, 0.0f));
    struct Case {
        bool paused;
        std::vector<std::string> stilled;
    };
    const std::vector<std::string> world = {"Asteroid", "Salvage", "Nebula", "DustCloud", "Missile"};
    // The players' step (their research) is stilled with the world.
    ResearchData* research = LegacyResearchKit::Researching(universe->getPlayer(0), 9002);
    // The object's own "Weapon" step goes on, unlike those of the other kinds above. Steps in
    // neither list, such as the mission script's and the statistics', are not checked here.
    const std::vector<std::string> going = {"Weapon", "WeaponFire", "Squadron::update#3",
                                            "WeaponFire::PerformCollisionDetection", "NISManager::update",
                                            "PhysicsEngine::solve"};
    // The running pass comes first as the control: it shows that each stilled step is recorded
    // once when nothing holds it, so a count of 0 under the pause means something.
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "cinematic pause" : "running");
        universe->setCinematicPause(paused);
        // Position and payment are read anew in each pass, because the running pass has already
        // moved the ship and paid for research.
        const float before = mover->getPosition().x;
        const int32_t paid = research->m_nMoneySpent.Raw();
        QvTest::StandInRecorder recorder;
        universe->simulate();
        // Running, the sum has to grow; paused, it must not, so the comparison has to equal
        // !paused.
        EXPECT_EQ(research->m_nMoneySpent.Raw() > paid, !paused) << "the research step";
        const std::vector<std::string> steps = Steps(recorder);
        for (const std::string& step : world)
            EXPECT_EQ(std::count(steps.begin(), steps.end(), step), paused ? 0 : 1) << step;
        for (const std::string& step : going)
            EXPECT_EQ(std::count(steps.begin(), steps.end(), step), 1) << step;
        EXPECT_GT(mover->getPosition().x, before) << "physics steps on";
    }
}

TEST_F(LegacyUniverseTick, TheSpeedSetsHowManyTicksAPeriodRuns)
{
    struct Case {
        const char* name;
        float multiple;
        float slowDown;
        std::vector<int32_t> repetitions;
    };
    // The results fit the product of both factors with the fraction carried on: 0.5 * 0.5 gives
    // 0.25, 0.5, 0.75, 1.0 and so 0, 0, 0, 1. The fractions are exact in binary. The cases share
    // one universe, and each adds up to a whole number (2, 2, 4, 12, 1), so no remainder reaches
    // the next; a new case should keep to that.
    const Case cases[] = {
        {"half speed runs every second period", 0.5f, 1.0f, {0, 1, 0, 1}},
        {"a slow-down of a half too", 1.0f, 0.5f, {0, 1, 0, 1}},
        {"normal speed", 1.0f, 1.0f, {1, 1, 1, 1}},
        {"three times", 3.0f, 1.0f, {3, 3, 3, 3}},
        {"a quarter", 0.5f, 0.5f, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        universe->setSpeedMultiple(c.multiple);
        universe->setSlowDownSpeed(c.slowDown);
        std::vector<int32_t> got;
        // The call has a memory: at half speed the same question gives 0 and then 1. It must be
        // asked once for each period.
        for (size_t i = 0; i < c.repetitions.size(); ++i)
            got.push_back(universe->getSpeedRepetitions());
        EXPECT_EQ(got, c.repetitions);
    }
}

TEST_F(LegacyUniverseTick, TheMissionScriptStepsInTheTickOnlyAtFullSlowDownSpeed)
{
    Saga::Startup();
    SagaKit::RecordScriptSteps();
    // simulate() is called directly, so a tick runs even at speed 0. At a half the script is left
    // out altogether, not run every second tick.
    for (float slowDown : {1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(slowDown);
        universe->setSlowDownSpeed(slowDown);
        // A new recorder for each speed, so the counts do not add up over the passes.
        QvTest::StandInRecorder recorder;
        universe->simulate();
        EXPECT_EQ(recorder.count("Saga::update"), slowDown == 1.0f ? 1u : 0u);
    }
}

TEST_F(LegacyUniverseTick, SquadronsStepInAscendingIdAndTheEmptiedGoAfterThePass)
{
    Thing* member = Add(EntType::Ship);
    // Added as 9, 2, 6, so stepping in the order of adding would show. Squadrons 9 and 2 share the
    // one ship, and 6 starts empty.
    for (uint32_t id : {9u, 2u, 6u}) {
        Selection ships;
        if (id != 6u)
            ships.push_back(member);
        universe->addSquadron(new StepSquadron(ships, id));
    }
    QvTest::StandInRecorder recorder;
    universe->simulate();
    // The empty squadron 6 still steps in its turn, between 2 and 9, and its clean-up comes after
    // 9 has stepped: nothing is taken out while the pass is running.
    const std::vector<std::string> expected = {"Squadron::update#2", "Squadron::update#6", "Squadron::update#9",
                                               "Squadron::cleanUpSquadron#6"};
    std::vector<std::string> squadronSteps;
    for (const std::string& step : Steps(recorder)) {
        // rfind with position 0 matches at the start of the string alone, which leaves out the
        // tick's other steps.
        if (step.rfind("Squadron::", 0) == 0)
            squadronSteps.push_back(step);
    }
    EXPECT_EQ(squadronSteps, expected);
    EXPECT_EQ(universe->getSquadronCount(), 2u);
    EXPECT_EQ(universe->findSquadron(6), nullptr);
    // A squadron whose last member has died goes the tick after.
    universe->addToZombieList(member);
    universe->makeZombies();
    universe->simulate();
    // One tick is enough: the ship is deleted at its start and the squadrons step later in it.
    // Both remaining squadrons go, since the ship was the sole member of each.
    EXPECT_EQ(universe->getSquadronCount(), 0u);
}

TEST_F(LegacyUniverseTick, TheRadiusFilterTakesOwnAlliedAndSpottedOthersByItsBits)
{
    Player* me = new Player(0, 0);
    Player* friendPlayer = new Player(1, 0);
    Player* enemy = new Player(2, 0);
    // Allies are a bit mask by player index, so bit 1 stands for friendPlayer. The alliance is set
    // on the asking player's side.
    me->setAllies(1u << 1);
    universe->addPlayer(me);
    universe->addPlayer(friendPlayer);
    universe->addPlayer(enemy);
    Thing* mine = Add(EntType::Ship, me, vector3(1.0f, 0.0f, 0.0f));
    Thing* allied = Add(EntType::Ship, friendPlayer, vector3(0.0f, 2.0f, 0.0f));
    Thing* hostile = Add(EntType::Ship, enemy, vector3(0.0f, 0.0f, 3.0f));
    Thing* spotted = Add(EntType::Ship, enemy, vector3(2.0f, 2.0f, 0.0f));
    // Seen by player 0, who asks below. The hostile ship has the same owner but no such mark, so
    // the two differ in spotting alone.
    spotted->getVisibility().setLevel(0, Visibility::kSeen);
    // An object without an owner counts among the others, next to the enemy's ships.
    Thing* loose = Add(EntType::Asteroid, nullptr, vector3(1.0f, 1.0f, 1.0f));
    Thing* far = Add(EntType::Ship, me, vector3(100.0f, 0.0f, 0.0f));
    // On the radius: not nearer than it.
    Thing* edge = Add(EntType::Ship, me, vector3(5.0f, 0.0f, 0.0f));
    struct Case {
        const char* name;
        uint32_t flags;
        bool needSpotted;
        std::vector<Ent*> expected;
    };
    const Case cases[] = {
        {"own", UFB_Own, false, {mine}},
        {"allied", UFB_Allied, false, {allied}},
        {"others", UFB_Enemy, false, {hostile, spotted, loose}},
        {"others seen", UFB_Enemy, true, {spotted}},
        {"all", UFB_Own | UFB_Allied | UFB_Enemy, false, {mine, allied, hostile, spotted, loose}},
        {"none", 0, false, {}},
    };
    // The results keep the order of this list, so the expected lists have to follow it as well.
    const std::vector<Ent*> all = {mine, allied, hostile, spotted, loose, far, edge};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Ent*> out;
        // The radius is passed squared: 25 means 5. The hostile ship at distance 3 gives 9 and is
        // in, while the one at 5 gives 25 and is out. Positions alone count, as the bounding
        // spheres of radius 10 would otherwise bring that one in. The 0 is the index of the asking
        // player.
        universe->filterEntsWithinRadius(all, out, c.flags, vector3::zero, 25.0f, 0, c.needSpotted);
        EXPECT_EQ(out, c.expected);
    }
    // Nothing is looked for: a second pass lists again.
    std::vector<Ent*> out;
    universe->filterEntsWithinRadius(all, out, UFB_Own, vector3::zero, 25.0f, 0, false);
    universe->filterEntsWithinRadius(all, out, UFB_Own, vector3::zero, 25.0f, 0, false);
    // The filter adds to the output list and neither empties it nor drops duplicates. A caller
    // that reuses a list has to clear it.
    EXPECT_EQ(out, (std::vector<Ent*>{mine, mine}));
}

TEST_F(LegacyUniverseTick, HidingByAFilterTouchesOnlyWhatItAccepts)
{
    Thing* ship = Add(EntType::Ship);
    Thing* rock = Add(EntType::Asteroid);
    // The flag tells whether to hide or to show; what the filter turns down keeps its state, as
    // the asteroid shows.
    universe->hideByFilter([](Ent* ent) { return ent->getEntType() == EntType::Ship; }, true);
    EXPECT_TRUE(ship->isLocalFlagSet(Ent::LF_Hidden));
    EXPECT_FALSE(rock->isLocalFlagSet(Ent::LF_Hidden));
    universe->hideByFilter([](Ent*) { return true; }, false);
    EXPECT_FALSE(ship->isLocalFlagSet(Ent::LF_Hidden));
    // Groups are filed under the lowest free id.
    const auto tree = StrikeGroupTreeKit::read("strikegroup = { Name = 'Probe' }");
    // The constructor itself files the group with the universe, so there is no call to add it.
    auto* first = new StrikeGroup(*tree, "Probe");
    auto* second = new StrikeGroup(*tree, "Probe");
    EXPECT_EQ(universe->findStrikeGroup(1), first);
    EXPECT_EQ(universe->findStrikeGroup(2), second);
    EXPECT_EQ(second->getID(), 2u);
    EXPECT_EQ(universe->findStrikeGroup(3), nullptr);
}

TEST_F(LegacyUniverseTick, UnitCapsFallBackToNormalAndWithoutNormalTheGameDoesNotStart)
{
    // The test's own data: Normal.lua, and per case the named script (or none of it).
    const std::string folder = ::testing::TempDir() + "legacy_universe_unit_caps";
    // Clears what an earlier run may have left, so that a stale Hard.lua can't be loaded.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/Scripts/Unitcaps");
    const std::string scripts = folder + "/Scripts/Unitcaps/";
    // The unnamed stream closes at the end of the statement, so the text is on disk before
    // anything loads it.
    std::ofstream(scripts + "Normal.lua") << "-- caps nothing\n";
    // "Data:" paths lead to the test's folder while this object lives, which has to cover the
    // Startup() calls at the end too.
    LegacyAliasFolder data("Data", folder);
    const std::string normal = "Data:Scripts\\Unitcaps\\Normal.lua";
    const std::string reverting = "Can't load unitcaps file Data:Scripts\\Unitcaps\\Hard.lua. Reverting to normal unitcaps";
    struct Case {
        const char* what;
        const char* setting;  // null: no "unitcaps" setting
        const char* hard;     // Hard.lua's text; null: no such file
        const char* loaded;
        bool reverts;
    };
    // The order matters: a setting is not taken back between cases, so the one without a setting
    // has to come first. The last two differ in when they fail: the open call can't be parsed,
    // while error() stops a script that is already running.
    const Case cases[] = {
        {"no setting: Normal.lua at once", nullptr, nullptr, "Data:Scripts\\Unitcaps\\Normal.lua", false},
        {"the named file loads", "Hard", "-- caps nothing either\n", "Data:Scripts\\Unitcaps\\Hard.lua", false},
        {"the named file is missing", "Hard", nullptr, "Data:Scripts\\Unitcaps\\Normal.lua", true},
        {"the named file does not run", "Hard", "UC_Family('Fighter',\n", "Data:Scripts\\Unitcaps\\Normal.lua", true},
        {"the named file stops in a call", "Hard", "error('no caps here')\n", "Data:Scripts\\Unitcaps\\Normal.lua",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without Hard.lua; removing a file that does not exist is no error.
        std::filesystem::remove(scripts + "Hard.lua");
        if (c.hard != nullptr)
            std::ofstream(scripts + "Hard.lua") << c.hard;
        if (c.setting != nullptr)
            GameSettings::Instance()->setGameSetting("unitcaps", c.setting);
        gTraces.clear();
        // Falling back to Normal.lua still counts as success. The message alone tells a fallback
        // from the case that asked for Normal.lua in the first place.
        EXPECT_TRUE(universe->LoadCorrectUnitCaps());
        EXPECT_EQ(universe->getUnitCaps().getLastLoaded(), c.loaded);
        EXPECT_EQ(Contains(gTraces, reverting), c.reverts);
    }
    {
        SCOPED_TRACE("Normal.lua fails too: fatal, and the universe's start ends without one");
        std::filesystem::remove(scripts + "Hard.lua");
        std::filesystem::remove(scripts + "Normal.lua");
        gTraces.clear();
        QvTest::FatalReportsExpected expected;
        // The counter runs on over the whole program, so the test looks at the difference and not
        // at the value.
        const uint32_t before = dbFatalReportCount();
        // The setting still names Hard from the cases above, so both scripts are tried in turn,
        // which is why the reverting message and the fatal one are both expected.
        EXPECT_FALSE(Universe::Startup());
        EXPECT_EQ(universe, nullptr);
        EXPECT_EQ(dbFatalReportCount() - before, 1u);
        EXPECT_TRUE(Contains(gTraces, reverting));
        EXPECT_TRUE(Contains(gTraces, "Can't load " + normal + ". This file is essential for the game."));
    }
    // With Normal.lua back the start succeeds, although the setting still names the missing
    // Hard.lua.
    std::ofstream(scripts + "Normal.lua") << "-- caps nothing\n";
    EXPECT_TRUE(Universe::Startup());
    // An assertion, since the next line goes through the pointer.
    ASSERT_NE(universe, nullptr);
    EXPECT_TRUE(universe->isUsable());
}

TEST_F(LegacyUniverseTick, PlayersComeFromTheSlotsAndTeamsAreAllies)
{
    {
        SCOPED_TRACE("no players: reported, nothing made");
        QvTest::FatalReportsExpected expected;
        const uint32_t before = dbFatalReportCount();
        // The settings are as SetUp made them, with no slot filled.
        EXPECT_FALSE(universeAllocateAndAddPlayers());
        EXPECT_EQ(dbFatalReportCount() - before, 1u);
        EXPECT_EQ(universe->getPlayerCount(), 0u);
        EXPECT_EQ(universe->getNeutralPlayer(), nullptr);
    }
    GameSettings& settings = *GameSettings::Instance();
    settings.setMaxPlayers(3);
    // The second value is the race and the third the team: Alpha and Gamma share team 0, while the
    // second player is alone in team 1.
    settings.slot(0) = {GameSettings::PST_Human, 1, 0, 0, 0, L"Alpha"};
    settings.slot(1) = {GameSettings::PST_Computer, 2, 1, 0, 0, std::wstring(40, L'b')};
    settings.slot(2) = {GameSettings::PST_Computer, 3, 0, 0, 0, L"Gamma"};
    ASSERT_TRUE(universeAllocateAndAddPlayers());
    ASSERT_EQ(universe->getPlayerCount(), 3u);
    EXPECT_EQ(universe->getPlayer(0)->getName(), L"Alpha");
    // The name of 40 letters is cut to its first 32.
    EXPECT_EQ(universe->getPlayer(1)->getName(), std::wstring(32, L'b'));
    EXPECT_EQ(universe->getPlayer(2)->getRace(), 3);
    // Each player is its own ally from the start.
    EXPECT_EQ(universe->getPlayer(0)->getAllies(), (1u << 0) | (1u << 2));
    EXPECT_EQ(universe->getPlayer(2)->getAllies(), (1u << 2) | (1u << 0));
    EXPECT_EQ(universe->getPlayer(1)->getAllies(), 1u << 1);
    ASSERT_NE(universe->getNeutralPlayer(), nullptr);
    // The neutral player is kept apart from the slots: it is not among the three counted above,
    // and index -1 finds it.
    EXPECT_EQ(universe->getNeutralPlayer()->getPlayerIndex(), -1);
    EXPECT_EQ(universe->getNeutralPlayer()->getRace(), 1);
    EXPECT_EQ(universe->getPlayer(-1), universe->getNeutralPlayer());
}

TEST_F(LegacyUniverseTick, DefaultSettingsSetTheBoundsAndTimeAndThePauseIsLiftedAfterALoad)
{
    // The tick, the frame count and the pause move the universe off its defaults, so the checks
    // below can't pass on values that were there from the start.
    universe->simulate();
    universe->m_frameCount = 7;
    universe->pauseUniverse(true);
    // Both read the unit-caps script again.
    SimKit::UnitCapsData served;
    universe->postRestore();
    EXPECT_FALSE(universe->isPaused());
    universe->defaultSettings();
    EXPECT_EQ(universe->m_frameCount, 0u);
    EXPECT_FLOAT_EQ(universe->getTotalTime(), 0.0f);
    EXPECT_EQ(universe->getWorldBoundsInner(), vector3(200000.0f, 100000.0f, 200000.0f));
    // The outer bounds fit 1.2 times the inner ones. 1.2 has no exact float, so 200000 * 1.2f is
    // stored as 240000.015625, which is also the float nearest to 240000.02.
    EXPECT_EQ(universe->getWorldBoundsOuter(), vector3(240000.02f, 120000.01f, 240000.02f));
    EXPECT_FLOAT_EQ(universe->getSpeedMultiple(), 1.0f);
    EXPECT_FLOAT_EQ(universe->getSlowDownSpeed(), 1.0f);
}

}  // namespace
