// Ship script code and custom commands: the callbacks a ship type's script gets (creation,
// periodic update of lead ships, death, the per-player load), the shared script state made anew
// for each game, the usage meter of a switchable ability on a stepped clock, the custom command's
// toggling, and the managers and command saved, restored and saved again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/CustomCodeManager.h"
#include "Source/Engine/CustomCommand.h"
#include "Source/Engine/CustomCommandManager.h"
#include "Source/Engine/MadState.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/Sim/SimKitRecorder.h"
#include "tests/Support/Sim/SimKitSave.h"
#include "tests/Support/Sim/VisualKit.h"
#include "tests/Support/TestSupport.h"

namespace {

// The callbacks write what they are given into `calls` (one line per call; `log` is the maths
// library's).
const char* const kScript =
    "calls = {}\n"
    "loads = 0\n"
    "function note(text) calls[getn(calls) + 1] = text end\n"
    "function onLoad(player) note('load ' .. player) end\n"
    "function onMake(group, player, id) note('make ' .. group .. ' ' .. player .. ' ' .. id) end\n"
    "function onTick(group, player, id) note('tick ' .. id) end\n"
    "function onDie(group, player, id) note('die ' .. id .. ' ' .. shipsGone()) end\n"
    "function onOn(group, player, id) note('on ' .. id) end\n"
    "function onOff(group, player, id) note('off ' .. id) end\n"
    "function broken(group, player, id) error('broken on purpose') end\n";

// A second file for another type: it adds to the same state.
const char* const kOtherScript = "loads = loads + 1\n";

// The exclusive pair the game's animation tables give these states.
const char* const kAnimationTables =
    "exclusive = { \"CustomCommandActivate\", \"CustomCommandDeActivate\", "
    "\"CustomCommandDeActivate\", \"CustomCommandActivate\" }\n";

// While a test runs: "data:" is a temporary folder with the scripts, the animation tables are
// loaded, and the shared script state exists.
class CustomCodeTest : public ::testing::Test, private SimKit::WithView {
protected:
    CustomCodeTest()
    {
        QvTest::WriteFile(m_dir / "custom.lua", kScript);
        QvTest::WriteFile(m_dir / "other.lua", kOtherScript);
        QvTest::WriteFile(m_dir / "Scripts/MeshAnimation.lua", kAnimationTables);
        m_tableWasEmpty = FilePath::GetSourceTable().empty();
        SimKit::aliasFolder("data", m_dir.Path());
        MadsSystem::Startup();
        CustomCodeManager::Startup();
        CustomCodeManager::GetLuaState()->RegisterCFunc("shipsGone", &ShipsGone);
    }
    ~CustomCodeTest() override
    {
        CustomCodeManager::Shutdown();
        MadsSystem::Shutdown();
        dropDataAlias();
        s_recorder = nullptr;
    }

    // Scripts once loaded stay in the state; a save to a plain path needs the alias gone.
    void dropDataAlias()
    {
        if (!m_aliased)
            return;
        m_aliased = false;
        if (m_tableWasEmpty)
            FilePath::RemoveAllAliases();
        else
            SimKit::removeAliasFolder("data", m_dir.Path());
    }

    // How many ships' visuals had gone when the script asked (the death callback runs first).
    static int ShipsGone(lua_State* L)
    {
        lua_pushnumber(L, s_recorder != nullptr ? static_cast<double>(s_recorder->count("visuals.shipRemoved")) : -1.0);
        return 1;
    }

    static std::vector<std::string> Log()
    {
        std::vector<std::string> lines;
        LuaConfig* state = CustomCodeManager::GetLuaState();
        state->PushGlobalTable();
        state->GetStringArray("calls", lines);
        state->PopTable();
        return lines;
    }

    ShipStatic* CodeType(const char* name, const char* script = "data:custom.lua")
    {
        auto* type = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, name, 500.0f, vector3(10, 5, 20)));
        type->customCodeData = std::make_unique<CustomCodeManagerStatic>();
        CustomCodeManagerStatic& code = *type->customCodeData;
        code.m_scriptFile = script;
        code.m_loadFunction = "onLoad";
        code.m_createFunction = "onMake";
        code.m_updateFunction = "onTick";
        code.m_deathFunction = "onDie";
        code.m_updateInterval = 0.5f;
        return type;
    }

    // A switchable ability: usage rate 1 to a maximum of 100 (at 20 ticks a second, 200 ticks),
    // switched off by order from 50, on again at most 20, recharging 2 a tick.
    ShipStatic* CommandType(const char* name)
    {
        auto* type = static_cast<ShipStatic*>(SimKit::plainRecord(EntType::Ship, name, 500.0f, vector3(10, 5, 20)));
        type->customCommandData = std::make_unique<CustomCommandManagerStatic>();
        CustomCommandManagerStatic& custom = *type->customCommandData;
        custom.m_scriptFile = "data:custom.lua";
        custom.m_createFunction = "onOn";
        custom.m_deathFunction = "onOff";
        custom.m_maxUsage = 100.0f;
        custom.m_deactivateThreshold = 50.0f;
        custom.m_usageRate = 1.0f;
        custom.m_rechargeRate = 2.0f;
        custom.m_activateThreshold = 20.0f;
        type->abilities[AB_Custom] = true;
        type->commandData[COMMAND_Custom] = std::make_unique<CustomCommandStaticInfo>(L"Boost");
        return type;
    }

    static std::string Id(const Ship* ship) { return std::to_string(ship->getID()); }

    QvTest::TempDir m_dir;
    bool m_tableWasEmpty = true;
    bool m_aliased = true;
    SimKit::World world{2};
    SimKit::VisualListener heard;
    static SimKit::CallRecorder* s_recorder;
};

SimKit::CallRecorder* CustomCodeTest::s_recorder = nullptr;

// Creation runs the create function with the squadron's group, the owner and the ship's id; the
// lead ship's update function runs once its interval has passed (0.5 s: every 11th tick at 20 a
// second); the death function runs once, before the ship's visuals go; the load function runs
// once per player in use after a level loads.
TEST_F(CustomCodeTest, TheCallbacksRunAtCreationPeriodicallyAtDeathAndAfterALevelLoads)
{
    ShipStatic* type = CodeType("CODESHIP");
    Ship* ship = SimKit::spawnSquadronShip("CODESHIP", 1, vector3(100, 0, 0));
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(ship->getCustomCodeManager(), nullptr);
    const std::vector<std::string> made = Log();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].rfind("make ", 0), 0u) << made[0];
    EXPECT_NE(made[0].find(" 1 " + Id(ship)), std::string::npos) << "the owner and the id: " << made[0];

    world.tick(22);
    std::vector<std::string> ticks;
    for (const std::string& line : Log())
        if (line.rfind("tick ", 0) == 0)
            ticks.push_back(line);
    EXPECT_EQ(ticks, (std::vector<std::string>{"tick " + Id(ship), "tick " + Id(ship)})) << "at ticks 11 and 22";

    SimKit::CallRecorder recorder;
    s_recorder = &recorder;
    const std::string id = Id(ship);
    ship->kill();
    world.tick(3);
    int deaths = 0;
    for (const std::string& line : Log())
        if (line.rfind("die ", 0) == 0) {
            ++deaths;
            EXPECT_EQ(line, "die " + id + " 0") << "before its visuals went";
        }
    EXPECT_EQ(deaths, 1) << "and not again from the destructor";
    EXPECT_GE(recorder.count("visuals.shipRemoved"), 1u) << "its visuals went after";

    type->customCodeData->onLoad(3);
    EXPECT_EQ(Log().back(), "load 3") << "the load function gets the player index alone";
}

// Two types that share one file load it once; a file that cannot be loaded is warned of and the
// call still tried (it may be defined by another file); no file at all: warned, nothing called; a
// Lua error in a callback is reported and the game goes on.
TEST_F(CustomCodeTest, ScriptsLoadOncePerFileAndBadScriptsAreReportedWithoutStoppingTheGame)
{
    CodeType("FIRST");
    CodeType("SECOND");
    CodeType("THIRD", "data:other.lua");
    CodeType("FOURTH", "data:other.lua");
    for (const char* type : {"FIRST", "SECOND", "THIRD", "FOURTH"})
        ASSERT_NE(SimKit::spawnSquadronShip(type, 0, vector3::zero), nullptr);
    EXPECT_TRUE(CustomCodeManager::IsScriptLoaded("data:custom.lua"));
    EXPECT_EQ(Log().size(), 4u) << "every creation ran (the second file adds to the same state)";
    double loads = 0;
    LuaConfig* state = CustomCodeManager::GetLuaState();
    state->PushGlobalTable();
    state->GetNumber("loads", loads);
    state->PopTable();
    EXPECT_EQ(loads, 1.0) << "other.lua ran once for two types";

    SimKit::Diagnostics diagnostics;
    ShipStatic* missing = CodeType("MISSING", "data:nowhere.lua");
    ASSERT_NE(SimKit::spawnSquadronShip("MISSING", 0, vector3::zero), nullptr);
    EXPECT_TRUE(diagnostics.contains("CustomCommandManager::callLuaCallbackFunc :  Cannot load data:nowhere.lua"));
    EXPECT_EQ(Log().size(), 5u) << "the create function (defined by custom.lua) still ran";
    missing->customCodeData->m_scriptFile.clear();
    ASSERT_NE(SimKit::spawnSquadronShip("MISSING", 0, vector3::zero), nullptr);
    EXPECT_TRUE(diagnostics.contains("CustomCommandManager::callLuaCallbackFunc :  No script file for onMake"));
    EXPECT_EQ(Log().size(), 5u) << "nothing called without a file";

    ShipStatic* broken = CodeType("BROKEN");
    broken->customCodeData->m_createFunction = "broken";
    broken->customCodeData->m_updateFunction = "broken";
    Ship* ship = SimKit::spawnSquadronShip("BROKEN", 0, vector3::zero);
    ASSERT_NE(ship, nullptr);
    EXPECT_FALSE(ship->getCustomCodeManager()->callLuaCallbackFunc("data:custom.lua", "broken"));
    world.tick(30);
    EXPECT_TRUE(ship->getCustomCodeManager()->callLuaCallbackFunc("data:custom.lua", "onTick")) << "the state goes on";
}

// Each game starts with a fresh state: what a script kept in its globals is gone and its file
// loads again.
TEST_F(CustomCodeTest, ANewGameStartsAFreshScriptState)
{
    CodeType("CODESHIP");
    ASSERT_NE(SimKit::spawnSquadronShip("CODESHIP", 0, vector3::zero), nullptr);
    EXPECT_EQ(Log().size(), 1u);
    CustomCodeManager::NewGame();
    EXPECT_FALSE(CustomCodeManager::IsScriptLoaded("data:custom.lua"));
    CustomCodeManager::GetLuaState()->RegisterCFunc("shipsGone", &ShipsGone);
    ASSERT_NE(SimKit::spawnSquadronShip("CODESHIP", 0, vector3::zero), nullptr);
    EXPECT_EQ(Log().size(), 1u) << "the log began again";
}

// The meter on a stepped clock: rate 1 × 0.5 a tick reaches the maximum of 100 after 200 active
// ticks and the ability switches off on the 201st (with the deactivate function and the
// animation state); inactive, it drains 2 × 0.5 a tick, and switches on again only at 20 or less.
// The cooldown reads the wait either way.
TEST_F(CustomCodeTest, TheUsageMeterFillsWhileActiveSwitchesOffWhenFullAndDrainsAfter)
{
    CommandType("BOOSTER");
    Ship* ship = SimKit::spawnSquadronShip("BOOSTER", 0, vector3::zero);
    CustomCommandManager* custom = ship->getCustomCommandManager();
    ASSERT_NE(custom, nullptr);
    EXPECT_TRUE(custom->canActivateCustomCommand());
    EXPECT_FALSE(custom->canShutDownCustomCommand());
    custom->activateCustomCommand();
    EXPECT_TRUE(custom->customCommandActive());
    EXPECT_TRUE(ship->getMadState()->getState(CustomCommandManager::kStateActivate));
    EXPECT_EQ(Log(), std::vector<std::string>{"on " + Id(ship)});
    const float dt = 1.0f / 20.0f;
    for (int tick = 1; tick <= 200; ++tick) {
        custom->update(dt);
        ASSERT_TRUE(custom->customCommandActive()) << "tick " << tick;
        if (tick == 60) {
            EXPECT_FLOAT_EQ(custom->getCooldownPercent(), 0.4f) << "30 of the 50 to shut down: 1 - 30/50";
        }
    }
    EXPECT_EQ(custom->m_usage, 100.0f);
    EXPECT_EQ(custom->getCooldownPercent(), -1.0f) << "it can be switched off now";
    custom->update(dt);
    EXPECT_FALSE(custom->customCommandActive()) << "switched off on the 201st tick";
    EXPECT_EQ(custom->m_usage, 100.0f) << "held at the maximum";
    EXPECT_TRUE(ship->getMadState()->getState(CustomCommandManager::kStateDeActivate));
    EXPECT_EQ(Log().back(), "off " + Id(ship));
    EXPECT_FALSE(custom->canActivateCustomCommand()) << "100 is above the activate threshold";
    EXPECT_FLOAT_EQ(custom->getCooldownPercent(), 100.0f / 80.0f);
    for (int tick = 0; tick < 79; ++tick)
        custom->update(dt);
    EXPECT_FLOAT_EQ(custom->m_usage, 21.0f);
    EXPECT_FALSE(custom->canActivateCustomCommand());
    custom->update(dt);
    EXPECT_TRUE(custom->canActivateCustomCommand()) << "at 20";
    for (int tick = 0; tick < 100; ++tick)
        custom->update(dt);
    EXPECT_EQ(custom->m_usage, 0.0f) << "never below 0";
}

// The custom command toggles: its first update switches the ability on and it stays while the
// ability is; an order finding it on below the deactivate threshold ends without switching it off
// (refused); at the threshold it switches it off. Kill when exhausted destroys the ship when the
// meter fills; a ship that can no longer use the ability switches it off.
TEST_F(CustomCodeTest, TheCommandTogglesTheAbilityAndTheMeterRulesApply)
{
    ShipStatic* type = CommandType("BOOSTER");
    Ship* ship = SimKit::spawnSquadronShip("BOOSTER", 0, vector3::zero);
    Squadron* squadron = ship->getSquadron();
    CustomCommandManager* custom = ship->getCustomCommandManager();
    CustomCommand on(squadron, EntID(), Command::CO_Order);
    EXPECT_TRUE(on.update(0.05f));
    EXPECT_EQ(on.m_State, CustomCommand::CUSTOMSTATE_Active);
    EXPECT_TRUE(custom->customCommandActive());
    EXPECT_TRUE(on.update(0.05f)) << "stays while active";

    CustomCommand refused(squadron, EntID(), Command::CO_Order);
    EXPECT_FALSE(refused.update(0.05f)) << "ends";
    EXPECT_TRUE(custom->customCommandActive()) << "the meter is below 50: the shut-down is refused";

    custom->m_usage = 50.0f;
    CustomCommand off(squadron, EntID(), Command::CO_Order);
    EXPECT_FALSE(off.update(0.05f));
    EXPECT_FALSE(custom->customCommandActive());
    EXPECT_FALSE(on.update(0.05f)) << "the first command ends with the ability";

    // Unable: switched off at the next update (once the meter allows it).
    custom->m_usage = 0.0f;
    custom->activateCustomCommand();
    ASSERT_TRUE(custom->customCommandActive());
    custom->m_usage = 60.0f;
    ship->modifierAbility(AB_Custom, false);
    custom->update(0.05f);
    EXPECT_FALSE(custom->customCommandActive());

    type->customCommandData->m_killWhenExhausted = true;
    Ship* doomed = SimKit::spawnSquadronShip("BOOSTER", 0, vector3(500, 0, 0));
    CustomCommandManager* meter = doomed->getCustomCommandManager();
    meter->activateCustomCommand();
    meter->m_usage = 99.9f;
    meter->update(0.05f);
    EXPECT_TRUE(doomed->isDead()) << "exhausted: destroyed";

    type->customCommandData->m_activeAtCreation = true;
    Ship* eager = SimKit::spawnSquadronShip("BOOSTER", 0, vector3(900, 0, 0));
    EXPECT_TRUE(eager->getCustomCommandManager()->customCommandActive()) << "active from its making";
}

// The managers and a running custom command saved, restored into a fresh universe and saved again
// give the same bytes; the restored meter and state carry on.
TEST_F(CustomCodeTest, ManagersAndTheCommandSurviveASaveAndSaveAgainAlike)
{
    CommandType("BOOSTER");
    CodeType("CODESHIP");
    QvTest::TempDir dir;
    const std::string file = dir / "custom.sav";
    // Written to the disk path, read back through an alias of its own: other aliases (the sound
    // kit's) stay mounted, and a plain path is not read while any is.
    struct SaveAlias {
        explicit SaveAlias(const std::string& folder) : folder(folder) { SimKit::aliasFolder("kitsave", folder); }
        ~SaveAlias() { SimKit::removeAliasFolder("kitsave", folder); }
        std::string folder;
    } alias(dir.Path());
    std::string bytes;
    uint32_t shipId = 0;
    {
        Ship* ship = SimKit::spawnSquadronShip("BOOSTER", 0, vector3::zero);
        ASSERT_NE(SimKit::spawnSquadronShip("CODESHIP", 0, vector3(300, 0, 0)), nullptr);
        shipId = ship->getID();
        ship->getSquadron()->orderCustomCommand(EntID(), 0, Command::CO_Order);
        world.tick(40);
        ASSERT_TRUE(ship->getCustomCommandManager()->customCommandActive());
        bytes = SimKit::SavedUniverseBytes();
        ASSERT_TRUE(SimKit::SaveUniverseToFile(file, L"Custom"));
    }
    ASSERT_NE(bytes.find("CustomCommandManager"), std::string::npos);
    ASSERT_NE(bytes.find("CustomCodeManager"), std::string::npos);
    const float usage = static_cast<Ship*>(EntID(shipId).getShipPtr())->getCustomCommandManager()->m_usage;
    SimKit::World loaded(2);
    Universe::Shutdown();
    {
        SaveGameData load("kitsave:custom.sav", SM_Read, SST_ReadFile, SSWM_Binary);
        ASSERT_TRUE(load.restoreIDMap() && Universe::Restore(&load) && load.loadObjectDatabase());
    }
    Ship* ship = EntID(shipId).getShipPtr();
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(ship->getCustomCommandManager(), nullptr);
    EXPECT_EQ(ship->getCustomCommandManager()->m_usage, usage);
    EXPECT_TRUE(ship->getCustomCommandManager()->m_commandActivated);
    ASSERT_NE(ship->getSquadron()->getActiveCommand(), nullptr);
    EXPECT_EQ(ship->getSquadron()->getActiveCommand()->getCommandType(), COMMAND_Custom);
    EXPECT_TRUE(bytes == SimKit::SavedUniverseBytes()) << "the second save differs";
}

}  // namespace
