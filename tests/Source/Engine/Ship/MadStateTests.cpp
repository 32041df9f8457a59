// Mesh animation states in a game: the related-state tables of MeshAnimation.lua, setting a state
// (off-list, on-list, the set event, the type's set function), the library the functions call
// (animations started once, ending and pausing back into the state's functions, pause times
// clamped, gun joints tracked, unknown objects ignored), a type without a script, long names, and the animators saved
// with their object and calling back after a load.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/EntFactory.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/RenderAnim/AnimatorGun.h"
#include "Source/Engine/RenderAnim/AnimatorWeaponTrack.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/RenderAnim/MadHeader.h"
#include "Source/Engine/RenderAnim/RenderModel.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponStatic.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingCall.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Source/Engine/RenderAnim/MadFileInstall.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

const char* const kTables =
    "inclusive = { \"CodeRed\", \"Open\", \"Bogus\", \"Open\", \"CodeGreen\" }\n"
    "exclusive = { \"Open\", \"Closed\", \"Closed\", \"Open\" }\n";

// The type's functions note what they see in `calls`.
const char* const kScript =
    "calls = {}\n"
    "n = 0\n"
    "function note(text) n = n + 1 calls[n] = text end\n"
    "function ANIMATED_Open_OnSet(obj)\n"
    "  note('Open_OnSet ' .. isEffectRunning(obj, 'Open_OnSet'))\n"
    "  startAnim(obj, 'Reach') startAnim(obj, 'Reach')\n"
    "end\n"
    "function ANIMATED_Open_OnEnd(obj) note('Open_OnEnd ' .. isAnimRunning(obj, 'Reach')) end\n"
    "function ANIMATED_Closed_OnSet(obj)\n"
    "  startAnim(obj, 'Spin') setPauseTime(obj, 'Spin', pauseAt)\n"
    "  note('pause ' .. getPauseTime(obj, 'Spin') .. ' of ' .. getAnimLength(obj, 'Spin'))\n"
    "end\n"
    "function ANIMATED_Closed_OnPause(obj) note('Closed_OnPause ' .. getTime(obj, 'Spin')) end\n"
    "function ANIMATED_CodeRed_OnSet(obj)\n"
    "  startAnim(obj + 16, 'Spin') setState(12345, 'Open', 1) setState(obj, 'NIS02', 1)\n"
    "  note('foreign ' .. getState(obj + 16, 'Open') .. ' ' .. getTime(99, 'Spin'))\n"
    "end\n"
    "function ANIMATED_CodeGreen_OnSet(obj)\n"
    "  trackGunJoint(obj, 'Tip', 90, -45) trackGunJoint(obj, 'NoSuchJoint', 1, 1) trackGunJoint(obj + 16, 'Tip', 1, 1)\n"
    "end\n"
    "function ANIMATED_CodeGreen_OnEnd(obj) note('CodeGreen_OnEnd') end\n";

// While it lives, "data:" is the folder; the alias table is left as it was found (paths without
// an alias are plain disk paths only while no alias exists at all).
struct DataScope {
    explicit DataScope(const std::string& folder) : m_folder(folder), m_tableWasEmpty(FilePath::GetSourceTable().empty())
    {
        SimKit::aliasFolder("data", folder);
    }
    ~DataScope()
    {
        if (m_tableWasEmpty)
            FilePath::RemoveAllAliases();
        else
            SimKit::removeAliasFolder("data", m_folder);
    }
    std::string m_folder;
    bool m_tableWasEmpty;
};

struct Files {
    Files()
    {
        QvTest::WriteFile(dir / "Scripts/MeshAnimation.lua", kTables);
        QvTest::WriteFile(dir / "ANIMATED.madState", kScript);
    }
    QvTest::TempDir dir;
};

struct Fixture : Files {
    Fixture() : data(dir.Path()) { MadsSystem::Startup(); }
    ~Fixture() { MadsSystem::Shutdown(); }
    DataScope data;
};

// Joints Root and Tip, the animations Reach (Tip, half a second) and Spin (Root, one second), the
// set and end events of Open, the end event of Closed and, with `script`, the type's functions.
void Equip(EntStatic* record, const QvTest::TempDir& dir, bool script)
{
    HierarchyStatic* tree = record->model->hierarchy;
    if (tree->getJoint("Tip") == nullptr) {
        HierarchyTransform tip;
        tip.position = vector3(5, 0, 0);
        tree->createChild("Tip", "Root", tip);
        tree->getRoot()->updateTransform(vector3::zero, matrix3::ident);
    }
    MadFile::File file;
    file.curves = {MadFile::Constant("Tip_translateX", 7.0f),
                   {"Root_rotateZ", {{0, 0, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}}}};
    file.animations = {{"Reach", 0.0f, 0.5f, 0.0f, 0.5f, {{"Tip", {0}}}},
                       {"Spin", 0.0f, 1.0f, 0.0f, 1.0f, {{"Root", {1}}}}};
    ASSERT_NE(MadFile::Install(record, file, dir / "animated.mad", "data:animated.mad"), nullptr);
    auto* mesh = dynamic_cast<EntWithMeshStatic*>(record);
    RenderModel events(*tree);
    events.addEffectEvent("Open_OnSet");
    events.addEffectEvent("Closed_OnEnd");
    events.addEffectEvent("Open_OnEnd");
    events.addEffectEvent("CodeGreen_OnEnd");
    const std::string path = script ? "data:ANIMATED.madState" : "data:missing.madState";
    mesh->setMADStatic(new MadStateStatic(path.c_str(), "ANIMATED", &events));
}

std::vector<std::string> Calls()
{
    std::vector<std::string> calls;
    LuaConfig* state = MadsSystem::GetLuaState();
    state->PushGlobalTable();
    state->GetStringArray("calls", calls);
    return calls;
}

void SetPauseAt(double t)
{
    MadsSystem::GetLuaState()->PushGlobalTable();
    MadsSystem::GetLuaState()->SetNumber("pauseAt", t);
}

Ship* Spawn(const vector3& position)
{
    auto* ship = SimKit::file(new SimKit::KitShip("animated", universe->getPlayer(0)), position);
    if (ship != nullptr)
        universe->addSquadron(new SimKit::KitSquadron(ship, "animated"));
    return ship;
}

class MadStateTest : public ::testing::Test {
protected:
    void SetUp() override { Equip(SimKit::plainRecord(EntType::Ship, "animated"), m_files.dir, true); }
    Fixture m_files;
    SimKit::World m_world;
};

}  // namespace

TEST_F(MadStateTest, TheTablesSwitchRelatedStatesAndSkipNamesThatAreNoStates)
{
    EXPECT_EQ(MadsSystem::Exclusives(MADSTATE_Open), std::vector<int32_t>{MADSTATE_Closed});
    EXPECT_EQ(MadsSystem::Exclusives(MADSTATE_Closed), std::vector<int32_t>{MADSTATE_Open});
    EXPECT_EQ(MadsSystem::Inclusives(MADSTATE_CodeRed), std::vector<int32_t>{MADSTATE_Open});
    EXPECT_TRUE(MadsSystem::Inclusives(MADSTATE_CodeGreen).empty()) << "an unpaired last name adds nothing";

    Ship* ship = Spawn(vector3::zero);
    ASSERT_NE(ship, nullptr);
    MadState* states = ship->getMadState();
    EXPECT_TRUE(states->getState(MADSTATE_Normal)) << "the mesh object starts Normal";
    SetPauseAt(0.25);
    struct Step {
        int32_t set;
        bool open, closed;
    } const steps[] = {
        {MADSTATE_Open, true, false},
        {MADSTATE_Closed, false, true},
        {MADSTATE_Open, true, false},
        {MADSTATE_CodeRed, true, false},  // on-list: Open on again
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(states->setState(step.set));
        EXPECT_EQ(states->getState(MADSTATE_Open), step.open) << step.set;
        EXPECT_EQ(states->getState(MADSTATE_Closed), step.closed) << step.set;
    }
    EXPECT_FALSE(states->setState(MADSTATE_Count)) << "outside the 41 states";
}

TEST_F(MadStateTest, SettingAStateStartsItsEventThenItsFunctionWithTheObjectsId)
{
    Ship* ship = Spawn(vector3::zero);
    Interpolator::m_oldTime = 2.0f;
    Interpolator::m_renderTime = 0.25f;
    ship->getMadState()->setState(MADSTATE_Open);
    const std::vector<EntWithMesh::StartedEffect>& started = ship->getStartedEffects();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].name, "Open_OnSet");
    EXPECT_EQ(started[0].time, 2.25f);
    // The function saw its event running: it came first.
    ASSERT_FALSE(Calls().empty());
    EXPECT_EQ(Calls()[0], "Open_OnSet 1");
    EXPECT_EQ(madsCalledState, MADSTATE_Open);
    // startAnim twice: one animator.
    ASSERT_EQ(ship->getMadState()->getAnimators().size(), 1u);
    EXPECT_EQ(ship->getHierarchy()->getAnimators().size(), 2u) << "the hold and Reach";
    Interpolator::m_oldTime = 0.0f;
    Interpolator::m_renderTime = 0.0f;
}

TEST_F(MadStateTest, AnAnimationAFunctionStartedEndsIntoTheEndFunctionOnce)
{
    Ship* ship = Spawn(vector3::zero);
    ship->getMadState()->setState(MADSTATE_Open);
    for (int tick = 0; tick < 40 && Calls().size() < 2; ++tick)
        m_world.tick();
    m_world.tick(10);
    const std::vector<std::string> calls = Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], "Open_OnEnd 0") << "the animation is at its end when the function runs";
    std::vector<std::string> effects;
    for (const EntWithMesh::StartedEffect& effect : ship->getStartedEffects())
        effects.push_back(effect.name);
    EXPECT_EQ(effects, (std::vector<std::string>{"Open_OnSet", "Open_OnEnd"})) << "the end event once";
    EXPECT_TRUE(ship->getMadState()->getAnimators().empty()) << "the reference is dropped";
    EXPECT_EQ(ship->getHierarchy()->getAnimators().size(), 1u);
}

TEST_F(MadStateTest, PauseTimesAreClampedToTheAnimationAndPausingCallsThePauseFunction)
{
    struct Case {
        double asked;
        const char* noted;
        const char* paused;
    } const cases[] = {
        {-3.0, "pause 0 of 1", "Closed_OnPause 0"},
        {0.5, "pause 0.5 of 1", "Closed_OnPause 0.5"},
        {7.0, "pause 1 of 1", "Closed_OnPause 1"},
    };
    for (const Case& c : cases) {
        Ship* ship = Spawn(vector3::zero);
        SetPauseAt(c.asked);
        const size_t before = Calls().size();
        ship->getMadState()->setState(MADSTATE_Closed);
        ASSERT_EQ(Calls().size(), before + 1);
        EXPECT_EQ(Calls().back(), c.noted);
        for (int tick = 0; tick < 40 && Calls().size() < before + 2; ++tick)
            m_world.tick();
        ASSERT_EQ(Calls().size(), before + 2) << c.asked;
        EXPECT_NEAR(std::stof(Calls().back().substr(15)), std::stof(std::string(c.paused).substr(15)), 0.051f)
            << "paused within one step of " << c.paused;
        EXPECT_EQ(ship->getMadState()->getAnimators().size(), 1u) << "a paused animation stays referenced";
    }
}

// A set function tracks a gun joint: the track holds the joint's top animated joint at that moment
// (here the running Reach animation's), the angles in radians, and never ends by itself; when it
// goes it calls the end function of the state that started it, not the state called since, and
// no end effect event. Joints the model lacks and numbers that name no object start nothing.
TEST_F(MadStateTest, TrackingAGunJointEndsIntoTheEndFunctionOfTheStateThatStartedIt)
{
    Ship* ship = Spawn(vector3::zero);
    MadState* states = ship->getMadState();
    HierarchyDynamic* hierarchy = ship->getHierarchy();
    states->setState(MADSTATE_Open);  // Reach drives Tip
    ASSERT_EQ(states->getAnimators().size(), 1u);
    const JointAnimStack* tip = hierarchy->findStackByStatic(hierarchy->getSource()->getJoint("Tip"));
    ASSERT_NE(tip, nullptr);
    MeshAnimJoint* reachJoint = tip->top();
    ASSERT_EQ(reachJoint->animator, states->getAnimators().front());

    states->setState(MADSTATE_CodeGreen);
    ASSERT_EQ(states->getWeaponTracks().size(), 1u) << "only the joint the model has, on this object";
    AnimatorWeaponTrack* track = states->getWeaponTracks().front();
    EXPECT_EQ(track->getOwner(), ship);
    EXPECT_EQ(track->getTrackedJoint(), reachJoint);
    EXPECT_EQ(track->getAzimuth(), 90.0f * 0.017453292f);
    EXPECT_EQ(track->getDeclination(), -45.0f * 0.017453292f);
    EXPECT_EQ(track->getUserData(), MADSTATE_CodeGreen);
    EXPECT_EQ(std::count(hierarchy->getAnimators().begin(), hierarchy->getAnimators().end(),
                         static_cast<MeshAnimator*>(track)), 1);
    EXPECT_EQ(tip->top(), reachJoint) << "the track pushes no joint of its own";
    EXPECT_EQ(states->findAnimatorReferenceByName("Reach"), states->getAnimators().front());

    // Reach runs out (Open_OnEnd); the track stays.
    for (int tick = 0; tick < 40 && states->getAnimators().size() == 1; ++tick)
        m_world.tick();
    m_world.tick(5);
    ASSERT_TRUE(states->getAnimators().empty());
    ASSERT_EQ(states->getWeaponTracks().size(), 1u) << "a track never ends by itself";
    EXPECT_EQ(track->getTrackedJoint(), nullptr) << "the joint went with the animator that made it";
    std::vector<std::string> calls = Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "CodeGreen_OnEnd"), 0);

    states->setState(MADSTATE_Closed);  // another state's function runs last
    ASSERT_EQ(madsCalledState, MADSTATE_Closed);
    const size_t effectsBefore = ship->getStartedEffects().size();
    EXPECT_TRUE(hierarchy->removeAnimator(track));
    calls = Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "CodeGreen_OnEnd"), 1);
    EXPECT_EQ(calls.back(), "CodeGreen_OnEnd");
    EXPECT_TRUE(states->getWeaponTracks().empty()) << "the reference is dropped";
    EXPECT_EQ(ship->getStartedEffects().size(), effectsBefore) << "no end effect event for a track";
}

// A tracked gun joint ends in one of two ways: while its gun still stands the track reports
// "finished" and the end function of the state that started it runs; once the gun has gone with
// its weapon (its animator dropped, as a destroyed turret drops it) the track reports "weapon
// gone" and the end function does not run. The gun's joint is the top of "Tip" when the state
// tracks it.
TEST_F(MadStateTest, ATrackedGunEndsAsFinishedWhileItStandsAndAsWeaponGoneOnceItHasGone)
{
    struct Case {
        const char* name;
        bool gunGoesFirst;
        AnimatorWeaponTrack::CallbackEvent event;
        int endCalls;
    } const cases[] = {
        {"the gun stands", false, AnimatorWeaponTrack::CE_Finished, 1},
        {"the gun has gone", true, AnimatorWeaponTrack::CE_WeaponGone, 0},
    };
    for (const Case& c : cases) {
        Ship* ship = Spawn(vector3::zero);
        ASSERT_NE(ship, nullptr) << c.name;
        MadState* states = ship->getMadState();
        HierarchyDynamic* hierarchy = ship->getHierarchy();
        const HierarchyJoint* tipJoint = hierarchy->getSource()->getJoint("Tip");
        GunBinding binding;
        binding.joint = tipJoint;
        binding.kind = AnimatorGun::TurnAzimuth;
        std::unique_ptr<Weapon> weapon(Weapon::makeOfKind(WeaponStatic::AnimatedTurret, ship, 0));
        auto gun = std::make_unique<AnimatorGun>(binding, weapon.get(), hierarchy);
        ASSERT_EQ(hierarchy->findStackByStatic(tipJoint)->top(), &gun->getJoint()) << c.name;

        states->setState(MADSTATE_CodeGreen);
        ASSERT_EQ(states->getWeaponTracks().size(), 1u) << c.name;
        AnimatorWeaponTrack* track = states->getWeaponTracks().front();
        EXPECT_EQ(track->getTrackedJoint(), &gun->getJoint()) << c.name;
        EXPECT_EQ(track->endEvent(), AnimatorWeaponTrack::CE_Finished) << c.name << ": the gun stands";
        if (c.gunGoesFirst) {
            // The owner's weapons go: the gun animator first, then its weapon.
            const MeshAnimJoint* gunJoint = &gun->getJoint();
            gun.reset();
            weapon.reset();
            EXPECT_NE(hierarchy->findStackByStatic(tipJoint)->top(), gunJoint) << c.name << ": the gun's joint left the stack";
        }
        EXPECT_EQ(track->endEvent(), c.event) << c.name;
        const std::vector<std::string> before = Calls();
        EXPECT_TRUE(hierarchy->removeAnimator(track)) << c.name;
        const std::vector<std::string> after = Calls();
        EXPECT_EQ(std::count(after.begin(), after.end(), "CodeGreen_OnEnd") -
                      std::count(before.begin(), before.end(), "CodeGreen_OnEnd"),
                  c.endCalls)
            << c.name;
        EXPECT_TRUE(states->getWeaponTracks().empty()) << c.name << ": the reference is dropped either way";
        gun.reset();
        weapon.reset();
    }
}

// A track the object still has when it goes leaves with it without running the type's script.
TEST_F(MadStateTest, ATrackGoesWithItsObjectWithoutCallingBack)
{
    Ship* ship = Spawn(vector3::zero);
    ship->getMadState()->setState(MADSTATE_CodeGreen);
    ASSERT_EQ(ship->getMadState()->getWeaponTracks().size(), 1u);
    const size_t before = Calls().size();
    const EntID id = ship->getEntID();
    universe->addToZombieList(ship);
    for (int tick = 0; tick < 10 && id.getEntMeshPtr() != nullptr; ++tick)
        m_world.tick();
    m_world.tick(2);
    EXPECT_EQ(Calls().size(), before);
}

TEST_F(MadStateTest, NumbersThatNameNoObjectOfTheCallAreIgnored)
{
    Ship* ship = Spawn(vector3::zero);
    ship->getMadState()->setState(MADSTATE_CodeRed);
    ASSERT_FALSE(Calls().empty());
    EXPECT_EQ(Calls().back(), "foreign 0 0");
    EXPECT_TRUE(ship->getMadState()->getState(MADSTATE_NIS02)) << "the library's setState sets the flag";
    EXPECT_EQ(ship->getMadState()->getAnimators().size(), 0u);
}

TEST_F(MadStateTest, WithoutAScriptOnlyTheFlagsChange)
{
    Equip(SimKit::plainRecord(EntType::Ship, "animated"), m_files.dir, false);
    Ship* ship = Spawn(vector3::zero);
    ship->getMadState()->setState(MADSTATE_Open);
    ship->getMadState()->setState(MADSTATE_Closed);
    EXPECT_FALSE(ship->getMadState()->getState(MADSTATE_Open));
    EXPECT_TRUE(ship->getMadState()->getState(MADSTATE_Closed));
    EXPECT_TRUE(ship->getStartedEffects().empty()) << "no events without the script";
    EXPECT_TRUE(Calls().empty());
}

// A type's table that outlives its script state must not release its references into the next one.
TEST_F(MadStateTest, ReferencesOfAStateThatIsGoneAreNotReleasedIntoTheNextOne)
{
    auto* old = new MadStateStatic("data:ANIMATED.madState", "ANIMATED", nullptr);
    ASSERT_TRUE(old->isLoaded());
    MadsSystem::Shutdown();
    MadsSystem::Startup();
    MadStateStatic fresh("data:ANIMATED.madState", "ANIMATED", nullptr);
    const int32_t ref = fresh.function(MadStateStatic::Set, MADSTATE_Open);
    ASSERT_NE(ref, LUA_NOREF);
    delete old;
    LuaBinding::CallRef<void> call;
    EXPECT_TRUE(call.Execute(MadsSystem::GetLuaState(), ref, 0)) << "the fresh reference still names its function";
}

TEST(MadStateNameTest, NamesAreCutSafelyAndUnknownStateNamesMeanTheCalledState)
{
    const std::string prefix(300, 'x');
    MadStateStatic table(nullptr, prefix.c_str(), nullptr);
    EXPECT_EQ(table.getLuaFunctionName(MADSTATE_Open, "_OnSet").size(), 255u);
    EXPECT_EQ(MadStateStatic(nullptr, "Carrier", nullptr).getLuaFunctionName(MADSTATE_DockPathOpen2, "_OnEnd"),
              "Carrier_DockPathOpen2_OnEnd");
    madsCalledState = MADSTATE_Launched;
    EXPECT_EQ(madsGetStateFromString("Docked"), MADSTATE_Docked);
    EXPECT_EQ(madsGetStateFromString("docked"), MADSTATE_Launched) << "with case";
    EXPECT_EQ(madsGetStateFromString("_Docked"), MADSTATE_Launched);
    madsCalledState = MADSTATE_None;
}

// A running animation is saved with its ship and, loaded, ends into its state's end function.
TEST(MadStateSaveTest, AnimatorsAreSavedAndGetTheirCallbacksBack)
{
    // The folder serves "data:" only while the state starts and the type loads: the saved game
    // goes through plain disk paths.
    Files files;
    {
        DataScope data(files.dir.Path());
        MadsSystem::Startup();
    }
    auto type = [&] {
        EntStatic* record = SimKit::flyerRecord("animated", 200.0f, 50.0f, 1.0f, vector3(12, 6, 25));
        DataScope data(files.dir.Path());
        Equip(record, files.dir, true);
    };
    std::string save;
    uint32_t id = 0;
    {
        SimKit::GameApp app(2);
        ASSERT_TRUE(GameObj::StartGame());
        type();
        Squadron* squadron = EntFactory::instance()->createSquadron("anim", "animated", 0, 0);
        ASSERT_NE(squadron, nullptr);
        Ship* ship = squadron->getLeadShip();
        universe->rouseEnt(ship);
        ship->getMadState()->setState(MADSTATE_Open);
        ASSERT_EQ(Calls().size(), 1u) << "the set function ran";
        ASSERT_EQ(ship->getMadState()->getAnimators().size(), 1u);
        app.frame(2);
        ASSERT_EQ(ship->getMadState()->getAnimators().size(), 1u);
        id = ship->getID();
        save = SimKit::saveRunningGame(SaveType_Full);
        ASSERT_FALSE(save.empty());
    }
    MadsSystem::GetLuaState()->RunString("calls = {} n = 0", false);
    {
        SimKit::GameApp app(2);
        type();
        ASSERT_TRUE(SimKit::loadGame(save));
        Ship* ship = EntID(id).getShipPtr();
        ASSERT_NE(ship, nullptr);
        ASSERT_EQ(ship->getMadState()->getAnimators().size(), 1u);
        const AnimatorMad* animator = ship->getMadState()->getAnimators().front();
        EXPECT_EQ(animator->getUserData(), MADSTATE_Open) << "the state it calls back to";
        EXPECT_GT(animator->getCurrentTime(), 0.0f);
        for (int frame = 0; frame < 40 && Calls().empty(); ++frame)
            app.frame();
        ASSERT_EQ(Calls().size(), 1u);
        EXPECT_EQ(Calls()[0], "Open_OnEnd 0");
        EXPECT_TRUE(ship->getMadState()->getAnimators().empty());
    }
    MadsSystem::Shutdown();
}
