// The legacy ping, subtitle, sensors and shadow libraries called from a mission script: pings on the ping
// manager over the program's own templates (volumes, groups, descriptions, bad numbers), subtitles
// and cards on the subtitle system with the actors' numbers, and the level's shadow colour; the
// view's hooks that hand the host the region tree's keys and the key names.
#include <gtest/gtest.h>

#include <cstring>

#include <regex>
#include <string>
#include <vector>

#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Objectives.h"
#include "Source/Engine/Network/LuaPing.h"
#include "Source/Engine/Network/PingManager.h"
#include "Source/Engine/Subtitle.h"
#include "Source/Engine/SubtitleCounter.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Engine/region.h"
#include "Source/Render/Objects/ShadowManager.h"
#include "Source/Saga/Graphics/LuaCameraLib.h"
#include "Source/Saga/Graphics/LuaSensor.h"
#include "Source/Saga/Graphics/LuaShadow.h"
#include "Source/Saga/Graphics/LuaSound.h"
#include "Source/Saga/Graphics/LuaSubtitle.h"
#include "Source/Saga/Graphics/SagaViewHooks.h"
#include "Source/Saga/LuaFX.h"
#include "Source/Saga/Session/LuaCampaign.h"
#include "Source/Saga/Session/LuaObjectives.h"
#include "Source/SoundManager/SoundManager.h"
#include "tests/Support/StandInRecorder.h"
#include "tests/legacy/Source/Engine/LegacyDataServices.h"
#include "tests/legacy/Source/Saga/SagaTestKit.h"
#include "tests/legacy/Support/Sim/SimKitSpawn.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"
#include "tests/legacy/Support/Sound/KnownSounds.h"

namespace {

// The program's data, a world of two players with volumes "Gate" and "Beacon", a group "Empty" and a group
// "Wing" of one squadron of three objects, the sound manager, the ping manager, the subtitle
// system, and a host whose script is `text`.
class LegacyScriptLibraries : public ::testing::Test {
protected:
    LegacyScriptLibraries() : services(saves.Path())
    {
        // The libraries join the manager from their own files.
        LuaPingLib::EnsureRegistered();
        LuaSubTitleLib::EnsureRegistered();
        LuaSensorLib::EnsureRegistered();
        LuaCampaignLib::instance();
        LuaObjectivesLib::instance();
        ObjectiveList::Startup();
        QvTest::StartSuiteSounds();
        PingManager::Shutdown();
        PingManager::Startup();
        Subtitle::startSystem();
        SimKit::kitMeshStatic(EntType::Salvage, "ping_hull");
        SimKit::file(new Sphere("Gate", vector3(0.0f, 0.0f, 0.0f), 50.0f, true), vector3(300.0f, 0.0f, 0.0f));
        SimKit::file(new Sphere("Beacon", vector3(0.0f, 0.0f, 0.0f), 80.0f, true), vector3(-500.0f, 0.0f, 0.0f));
        Selection wing;
        for (int i = 0; i < 3; ++i)
            wing.push_back(SimKit::file(new SimKit::KitHull(EntType::Salvage, "ping_hull", world.u().getPlayer(0)),
                                        vector3(100.0f * static_cast<float>(i), 0.0f, 0.0f)));
        world.u().getENTGroupManager().addENTGroup("Wing")->addSquadronToENTGroup(SimKit::fileSquadron(wing, 4));
        world.u().getENTGroupManager().addENTGroup("Empty");
    }
    ~LegacyScriptLibraries() override
    {
        host.reset();
        Subtitle::endSystem();
        ObjectiveList::Shutdown();
        PingManager::Shutdown();
        QvTest::EndSuiteSounds();
    }
    void start(const std::string& text)
    {
        host = std::make_unique<SagaKit::Host>();
        ASSERT_TRUE((*host)->LoadScript(scripts.write("mission.lua", text + "\nfunction OnInit() end\n")));
    }
    bool run(const char* text) { return host->run(text); }
    double number(const char* name) { return host->number(name); }
    PingManager& pings() { return *PingManager::Instance(); }

    SagaKit::TexturesLeftAsFound textures;
    QvTest::TempDir saves;
    LegacyDataServices services;
    SimKit::World world{2};
    SagaKit::ScriptFolder scripts;
    std::unique_ptr<SagaKit::Host> host;
};

TEST_F(LegacyScriptLibraries, PingsOnVolumesAndGroupsAndTheirBadInput)
{
    start("");
    // This edition binds five ping functions.
    for (const char* name : {"Ping_AddPoint", "Ping_AddEntGroup", "Ping_Remove", "Ping_LabelVisible", "Ping_AddDescription"})
        EXPECT_TRUE(host->lua().DoesExist(name)) << name;
    EXPECT_FALSE(host->lua().DoesExist("Ping_AddVector"));
    EXPECT_FALSE(host->lua().DoesExist("Ping_AddDescriptionW"));

    ASSERT_TRUE(run("point = Ping_AddPoint('Here', 'anomaly', 'Gate') wing = Ping_AddEntGroup('Them', 'battle', 'Wing')"
                    " empty = Ping_AddEntGroup('Nobody', 'battle', 'Empty')"));
    EXPECT_NE(number("point"), 0);
    EXPECT_NE(number("wing"), 0);
    EXPECT_EQ(number("empty"), 0) << "an empty group adds no ping";
    EXPECT_EQ(pings().pingCount(), 2u);
    const auto* onWing = dynamic_cast<PingSelectionList*>(pings().getPing(static_cast<uint32_t>(number("wing"))));
    ASSERT_NE(onWing, nullptr);
    EXPECT_EQ(onWing->m_selection.count(), 3u) << "every ship of the group's squadrons";

    // Description lines 0 to 3; 4 changes nothing.
    const uint32_t id = static_cast<uint32_t>(number("point"));
    ASSERT_TRUE(run("Ping_AddDescription(point, 3, 'last') Ping_AddDescription(point, 4, 'past')"));
    PingBase* ping = pings().getPing(id);
    ASSERT_NE(ping, nullptr);
    EXPECT_EQ(ping->m_description[3], L"last");
    for (int line = 0; line < 3; ++line)
        EXPECT_EQ(ping->m_description[line], L"") << line;

    struct Case {
        const char* call;
        const char* trace;
    };
    const Case cases[] = {
        {"Ping_Remove(0)", "Ping_Remove: invalid PingID"},
        {"Ping_LabelVisible(0, 1)", "Ping_LabelVisible: invalid PingID"},
        {"Ping_AddDescription(0, 1, 'x')", "Ping_AddDescription: invalid PingID"},
        {"missing = Ping_AddPoint('x', 'anomaly', 'Nowhere')", "luaping"},
        {"missing = Ping_AddPoint('x', 'anomaly', 'Nowhere')", "Ping_AddPoint: could not find volume (Nowhere)"},
        {"missing = Ping_AddEntGroup('x', 'battle', 'Nobody')", "Ping_AddEntGroup: could not find entgroup (Nobody)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        SagaKit::Diagnostics diagnostics;
        ASSERT_TRUE(run(c.call));
        EXPECT_TRUE(diagnostics.contains(c.trace)) << ::testing::PrintToString(diagnostics.lines());
    }
    EXPECT_EQ(number("missing"), 0);
    EXPECT_EQ(pings().pingCount(), 2u);
    ASSERT_TRUE(run("Ping_Remove(point) Ping_Remove(12345)"));
    EXPECT_EQ(pings().pingCount(), 1u);
}

TEST_F(LegacyScriptLibraries, SubtitlesCardsAndMessagesGoToTheSubtitleSystemWithTheirActors)
{
    start("");
    struct Actor {
        const char* name;
        double value;
    };
    const Actor actors[] = {
        {"Actor_FleetIntel", 0}, {"Actor_FleetCommand", 1}, {"Actor_Dorvek", 2},   {"Actor_Warden", 3},
        {"Actor_Mirage", 4},     {"Actor_Lumaris", 5},      {"Actor_Veskar", 6},   {"Actor_Abbot", 7},
        {"Actor_Shipyard", 8},   {"Actor_Ilmar", 9},        {"Actor_AllShips", 10}, {"Actor_AllShips2", 11},
        {"Actor_AllShips3", 12}, {"Actor_LocationCard", 15},
    };
    for (const Actor& actor : actors)
        EXPECT_EQ(number(actor.name), actor.value) << actor.name;
    EXPECT_FALSE(host->lua().DoesExist("Actor_Generic1"));
    ASSERT_TRUE(run("Subtitle_Add(Actor_AllShips2, '$4001', 2) LocationCard('$4002', 3) Subtitle_Message('hello', 1)"
                    " said = Subtitle_IsDone(Actor_AllShips2) card = LocationCard_IsDone()"
                    " message = Subtitle_IsMessageDone() other = Subtitle_IsDone(Actor_Dorvek)"));
    // Each in its region as a card of the subtitle system, the time at least the shortest card's.
    Subtitle& subtitles = *Subtitle::instance();
    struct Expected {
        int region;
        const wchar_t* text;
        float seconds;
    };
    const Expected expected[] = {{1, L"$4001", 2.0f}, {3, L"$4002", 3.0f}, {5, L"hello", 1.2f}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.region);
        const Subtitle_Region& region = *subtitles.GetRegion(e.region);
        ASSERT_EQ(region.cards.size(), 1u);
        EXPECT_EQ(std::wstring(region.cards.front().text), e.text);
        EXPECT_FLOAT_EQ(region.cards.front().duration, e.seconds);
        EXPECT_TRUE(region.visible);
    }
    EXPECT_EQ(number("said"), 0);
    EXPECT_EQ(number("card"), 0);
    EXPECT_EQ(number("message"), 0);
    // Whether a region is done does not depend on who speaks in it.
    EXPECT_EQ(number("other"), 0);
    subtitles.GetRegion(5)->cards.clear();
    ASSERT_TRUE(run("message = Subtitle_IsMessageDone() said = Subtitle_IsDone(Actor_AllShips2)"));
    EXPECT_EQ(number("message"), 1);
    EXPECT_EQ(number("said"), 0);
    // The countdown is a counter the universe owns, with the script's timer and text id; its end
    // deletes the universe's counters and clears the countdown region.
    ASSERT_NE(universe, nullptr);
    ASSERT_TRUE(run("Subtitle_TimeCounter(300, 4100)"));
    ASSERT_EQ(universe->getSubtitleCounters().size(), 1u);
    EXPECT_EQ(universe->getSubtitleCounters()[0]->timerId(), 300);
    EXPECT_EQ(universe->getSubtitleCounters()[0]->formatId(), 4100);
    const SubtitleCounter* counter = universe->getSubtitleCounters()[0];
    const wchar_t* zero[1] = {L"0.0"};
    subtitles.createSubtitleCards(Subtitle::Region_Countdown, *subtitles.GetTheme(13), 1, zero, 0, 60.0f);
    ASSERT_TRUE(run("Subtitle_TimeCounterEnd()"));
    EXPECT_TRUE(subtitles.GetRegion(Subtitle::Region_Countdown)->cards.empty());
    EXPECT_TRUE(universe->getSubtitleCounters().empty());
    EXPECT_FALSE(SubtitleCounter::isLive(counter)) << "the counter went with the countdown";
}

// The program's demo mission at ten updates a second: what it says, shows and pings.
TEST_F(LegacyScriptLibraries, TheDemoMissionRunsItsRulesEventKeyPingAndSubtitles)
{
    host = std::make_unique<SagaKit::Host>();
    const std::string file = "data:LevelData/Multiplayer/Demo/DemoMission.lua";
    SagaKit::Diagnostics diagnostics;
    LuaSetErrorFunc([](const char* text) { dbTracefAux("%s", text); });
    ASSERT_TRUE((*host)->LoadScript(file));
    ASSERT_TRUE((*host)->StartScript());
    (*host)->DoStartOrLoad();
    EXPECT_EQ(pings().pingCount(), 1u);
    const uint32_t first = static_cast<uint32_t>(number("beaconPing"));
    ASSERT_NE(pings().getPing(first), nullptr);
    EXPECT_EQ(pings().getPing(first)->m_description[1], L"$4022") << "an id the tables lack stays itself";
    std::vector<double> stages;
    for (int update = 1; update <= 100; ++update) {
        (*host)->update(0.1f);
        if (update % 10 == 0)
            stages.push_back(number("briefingStage"));
    }
    EXPECT_EQ(number("everySecondCalls"), 10);
    EXPECT_EQ(stages, (std::vector<double>{2, 2, 2, 3, 3, 3, 3, 3, 3, 3}));
    EXPECT_TRUE((*host)->eventSystem().playList().empty());
    // The key shows the beacon again, in a new ping.
    Saga::HandleInput(80, 0);
    EXPECT_EQ(number("beaconShown"), 2);
    EXPECT_EQ(pings().pingCount(), 1u);
    EXPECT_EQ(pings().getPing(first), nullptr);
    // Its card, its orders (said by Fleet Command) and its message wait in their regions.
    for (const int region : {Subtitle::Region_LocationCard, Subtitle::Region_Dialogue, Subtitle::Region_Message})
        EXPECT_EQ(Subtitle::instance()->GetRegion(region)->cards.size(), 1u) << region;
    std::vector<std::string> said, dice;
    for (const std::string& line : diagnostics.lines())
        if (line.rfind("DemoMission: beacon pointer ", 0) == 0)
            dice.push_back(line);
        else if (line.rfind("DemoMission: ", 0) == 0 && line.find("second ") == std::string::npos)
            said.push_back(line);
    // The pointer is 0 here: the kit's universe has no pointers. The die is the script stream's.
    ASSERT_EQ(dice.size(), 1u);
    EXPECT_TRUE(std::regex_match(dice[0], std::regex("DemoMission: beacon pointer 0, die [1-6]"))) << dice[0];
    const std::vector<std::string> expected = {
        "DemoMission: OnInit",
        "DemoMission: beacon ping " + std::to_string(first) + " shown 1 times",
        "DemoMission: OnStartOrLoad after 0 seconds",
        "DemoMission: briefing 1, the card",
        "DemoMission: briefing 2, the orders",
        // The opening's wing, made at the beacon; the kit's players own no other ships, so it comes
        // back 600 from the origin, in the beacon still.
        "DemoMission: opening, a wing of 3 at the beacon, in it 1",
        // No carriers either: the dock order finds nothing to dock at, and the launch, which
        // waits for the wing to be in, never comes.
        "DemoMission: opening, 0 carriers for the wing",
        // The mine layer made below the field, which counts among player 0's ships.
        "DemoMission: opening, 1 mine layers sow the mine field",
        "DemoMission: opening, the wing jumps out",
        "DemoMission: briefing 3, done",
        "DemoMission: opening, the wing comes back beside player 0's fleet",
        "DemoMission: opening, the wing is back, in the beacon 1, 3 ships",
        "DemoMission: opening, the wing docks at the carrier",
        "DemoMission: opening, the wing docked 0",
        "DemoMission: 2 players, player 0 allied with itself 1",
        "DemoMission: wait over 1",
        "DemoMission: message shown",
        "DemoMission: wait over 1",
        // The wing and the mine layer are all player 0 has (and there are no pointers).
        "DemoMission: player 0 has 4 ships, on the field 1, far off 0, tactics 1",
        "DemoMission: pointer on player 1's lead ship 0",
        "DemoMission: beacon ping " + std::to_string(static_cast<uint32_t>(number("beaconPing"))) + " shown 2 times",
    };
    EXPECT_EQ(said, expected);
    LuaSetErrorFunc(nullptr);
}

// The demo mission saved mid-event and loaded into a fresh host goes on as the one that ran on.
TEST_F(LegacyScriptLibraries, TheDemoMissionSavedMidEventGoesOnAlikeAndSavesTheSameBytes)
{
    const std::string file = "data:LevelData/Multiplayer/Demo/DemoMission.lua";
    const auto play = [&](int updates) {
        for (int i = 0; i < updates; ++i)
            (*host)->update(0.1f);
    };
    host = std::make_unique<SagaKit::Host>();
    ASSERT_TRUE((*host)->LoadScript(file));
    ASSERT_TRUE((*host)->StartScript());
    play(25);
    ASSERT_EQ(number("briefingStage"), 2) << "saved with the event in its second block";
    const std::string saved = SagaKit::SaveHost();
    play(40);
    const std::string ranOn = SagaKit::SaveHost();
    host.reset();

    host = std::make_unique<SagaKit::Host>();
    ASSERT_TRUE((*host)->LoadScript(file));
    EXPECT_EQ(SagaKit::RestoreHost(scripts, "demo.sav", saved), "");
    EXPECT_EQ(SagaKit::SaveHost(), saved);
    (*host)->DoStartOrLoad();
    play(40);
    EXPECT_EQ(SagaKit::SaveHost(), ranOn);
}

// After the pause the mission asks the player library, switches an objective off (it stays), the
// sensors view on (there is no interface here) and saves nothing outside a campaign; saved before
// and loaded into a fresh host, it goes on alike.
TEST_F(LegacyScriptLibraries, TheDemoMissionsPlayerObjectiveAndSensorsStepsSayWhatTheyDo)
{
    const std::string file = "data:LevelData/Multiplayer/Demo/DemoMission.lua";
    const auto play = [&](int updates) {
        for (int i = 0; i < updates; ++i)
            (*host)->update(0.1f);
    };
    SagaKit::Diagnostics diagnostics;
    LuaSetErrorFunc([](const char* text) { dbTracefAux("%s", text); });
    host = std::make_unique<SagaKit::Host>();
    ASSERT_TRUE((*host)->LoadScript(file));
    ASSERT_TRUE((*host)->StartScript());
    play(125);
    const std::string saved = SagaKit::SaveHost();
    play(40);
    const std::string ranOn = SagaKit::SaveHost();
    std::vector<std::string> said;
    for (const std::string& line : diagnostics.lines())
        for (const char* step : {"DemoMission: player 0 has 1500", "DemoMission: objective", "DemoMission: sensors"})
            if (line.rfind(step, 0) == 0)
                said.push_back(line);
    // The awake ships are the wing and the mine layer the opening makes.
    EXPECT_EQ(said, (std::vector<std::string>{
                        "DemoMission: player 0 has 1500 RUs, 4 awake ships, 3 Lancers, tactics 2, alive 1",
                        "DemoMission: objective 1 switched off, state 0",
                        "DemoMission: sensors switched on, up 0",
                    }));
    LuaSetErrorFunc(nullptr);
    ASSERT_EQ(ObjectiveList::i()->getObjectives().size(), 1u);
    host.reset();
    ObjectiveList::Shutdown();
    ObjectiveList::Startup();

    host = std::make_unique<SagaKit::Host>();
    ASSERT_TRUE((*host)->LoadScript(file));
    EXPECT_EQ(SagaKit::RestoreHost(scripts, "late.sav", saved), "");
    (*host)->DoStartOrLoad();
    play(40);
    EXPECT_EQ(SagaKit::SaveHost(), ranOn);
}

TEST(LegacyShadowLibrary, TheLevelsShadowColourIsHeldAtOneAndHasNoLowerLimit)
{
    LuaShadow::EnsureRegistered();
    ShadowManager::startup();
    LuaConfig level("level");
    ASSERT_TRUE(level.RegisterLibrary("luashadow"));
    struct Case {
        const char* call;
        vector4 colour;
    };
    const Case cases[] = {
        {"setLevelShadowColour(2, 0.5, -1, 1)", vector4(1.0f, 0.5f, -1.0f, 1.0f)},
        {"setLevelShadowColour(0.25, 1, 1.5, 3)", vector4(0.25f, 1.0f, 1.0f, 1.0f)},
        {"setLevelShadowColour(-2, -3, 0, -0.5)", vector4(-2.0f, -3.0f, 0.0f, -0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        ASSERT_TRUE(level.RunString(c.call, false));
        const vector4& colour = ShadowManager::m_instance->colour();
        EXPECT_FLOAT_EQ(colour.x, c.colour.x);
        EXPECT_FLOAT_EQ(colour.y, c.colour.y);
        EXPECT_FLOAT_EQ(colour.z, c.colour.z);
        EXPECT_FLOAT_EQ(colour.w, c.colour.w);
    }
    level.DeRegisterLibrary("luashadow");
    ShadowManager::shutdown();
}

// With the view's hooks in, a host takes the region tree's key callback while it lives (and gives
// it back when it ends), its script sees the key names, and a key the script bound runs its
// function when the region tree hands the press on; without them the host gets no keys.
TEST(LegacySagaViewHooks, TheHostTakesTheRegionTreesKeysAndTheKeyNamesWhileItLives)
{
    SagaKit::ScriptFolder scripts;
    const std::string script = scripts.write(
        "keys.lua", "pressed = 0\n"
                    "function Press() pressed = pressed + 1 end\n"
                    "function OnInit() UI_BindKeyEvent(ESCKEY or 27, 'Press') UI_BindKeyEvent(80, 'Press') end\n");
    struct Case {
        const char* name;
        bool hooks;
        double escape;  // ESCKEY as the script sees it (-1: not defined)
    };
    const Case cases[] = {
        {"with the view's hooks", true, 27},
        {"without them", false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.hooks)
            SagaViewHooks::install();
        ASSERT_EQ(regSetInputCB(nullptr), nullptr);
        {
            SagaKit::Host host;
            ASSERT_TRUE(host->LoadScript(script));
            host.run("escape = ESCKEY or -1");
            EXPECT_EQ(host.number("escape"), c.escape);
            ASSERT_TRUE(host->StartScript());
            // What the region tree calls with each key event it does not take itself.
            const regInputFunction keys = regSetInputCB(nullptr);
            regSetInputCB(keys);
            EXPECT_EQ(keys, c.hooks ? &Saga::HandleInput : nullptr);
            if (keys != nullptr) {
                keys(80, 0);
                keys(80, 1);
                keys(27, 0);
                keys(81, 0);
            }
            EXPECT_EQ(host.number("pressed"), c.hooks ? 2 : 0);
        }
        EXPECT_EQ(regSetInputCB(nullptr), nullptr);
        SagaViewHooks::uninstall();
    }
}

}  // namespace

// This edition's scripts know eight sensors functions; without a main interface each does nothing
// and the question answers 0.
// Each of the camera, effect, sound, campaign, sensors and objectives libraries is in the library
// manager under its name constant, which spells the name the scripts' library list gives.
TEST(LegacyLibraryNames, EachLibraryIsInTheManagerUnderItsNameConstant)
{
    LuaCameraLib::EnsureRegistered();
    LuaFXLib::EnsureRegistered();
    LuaScene::EnsureSoundRegistered();
    LuaCampaignLib::instance();
    LuaSensorLib::EnsureRegistered();
    LuaObjectivesLib::instance();
    const struct {
        const char* constant;
        const char* name;
    } rows[] = {
        {LUALIB_CAMERA, "luacamera"},     {LUALIB_FX, "luafx"},         {LUALIB_SOUND, "luasound"},
        {LUALIB_CAMPAIGN, "luacampaign"}, {LUALIB_SENSOR, "luasensor"}, {LUALIB_OBJECTIVES, "luaobjectives"},
    };
    for (const auto& row : rows) {
        EXPECT_STREQ(row.constant, row.name);
        EXPECT_NE(LuaLibMan::GetLibrary(row.constant), nullptr) << row.name;
    }
    EXPECT_EQ(LuaLibMan::GetLibrary(LUALIB_CAMPAIGN), &LuaCampaignLib::instance());
    EXPECT_EQ(LuaLibMan::GetLibrary(LUALIB_OBJECTIVES), &LuaObjectivesLib::instance());
    EXPECT_EQ(LuaLibMan::GetLibrary(LUALIB_SENSOR), &LuaSensorLib::instance());
}

TEST_F(LegacyScriptLibraries, TheSensorsLibraryBindsItsEightNamesAndWantsAnInterface)
{
    start("");
    SagaKit::ExpectNames(*host,
                         {"Sensors_Toggle", "Sensors_ManagerIsUp", "Sensors_Switch", "Sensors_SetCameraMinMax",
                          "Sensors_SetZoomOutDistance", "Sensors_EnableCameraZoom", "Sensors_FlashWorldPlane",
                          "Sensors_EnableToggle"},
                         true);
    SagaKit::ExpectNames(*host, {"Sensors_ManagerIsActive"}, false);
    ASSERT_TRUE(run("Sensors_Toggle(1) Sensors_Switch(1) Sensors_SetZoomOutDistance(5000) Sensors_EnableCameraZoom(0) "
                    "Sensors_FlashWorldPlane(1) Sensors_EnableToggle(0) up = Sensors_ManagerIsUp()"));
    EXPECT_EQ(number("up"), 0);
    SagaKit::Diagnostics diagnostics;
    EXPECT_FALSE(run("Sensors_Switch('on', 2)")) << "the binding refuses a wrong argument list";
}
