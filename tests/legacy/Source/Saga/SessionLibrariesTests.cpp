// The legacy campaign and objectives libraries called from a mission script: their names and
// constants, the objectives' states (state 0 keeps the objective), unknown indices doing nothing,
// and the quick save only in a campaign, with its bad description and its line only for a save taken.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/GameObj.h"
#include "Source/Engine/Menus/ObjectivesList.h"
#include "Source/Engine/Network/INetwork.h"
#include "Source/Engine/Objectives.h"
#include "Source/Engine/Subtitle.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Saga/Session/LuaCampaign.h"
#include "Source/Saga/Session/LuaObjectives.h"
#include "tests/Support/StandInRecorder.h"
#include "tests/legacy/Source/Saga/SagaTestKit.h"
#include "tests/legacy/Support/Sim/SimKitWorld.h"

namespace {

class LegacySessionLibraries : public ::testing::Test {
protected:
    void SetUp() override
    {
        LuaCampaignLib::instance();
        LuaObjectivesLib::instance();
        ASSERT_TRUE(ObjectiveList::Startup());
        Subtitle::startSystem();
        host = std::make_unique<SagaKit::Host>();
        ASSERT_TRUE((*host)->LoadScript(scripts.write("mission.lua", "function OnInit() end\n")));
    }
    void TearDown() override
    {
        host.reset();
        Subtitle::endSystem();
        ObjectiveList::Shutdown();
        GameSettings::Shutdown();
    }
    bool run(const std::string& text) { return host->run(text.c_str()); }
    double number(const char* name) { return host->number(name); }

    SagaKit::TexturesLeftAsFound textures;
    SimKit::World world{2};
    SagaKit::ScriptFolder scripts;
    std::unique_ptr<SagaKit::Host> host;
};

TEST_F(LegacySessionLibraries, TheObjectivesKeepAnObjectiveSwitchedOff)
{
    SagaKit::ExpectNumbers(*host, {{"OS_Complete", 2},
                                   {"OS_Incomplete", 1},
                                   {"OS_Failed", 3},
                                   {"OS_Off", 0},
                                   {"OT_Primary", 0},
                                   {"OT_Secondary", 1}});
    SagaKit::ExpectNames(*host, {"Objective_Addw", "Objective_AddPresetID", "Objective_SetDescription"}, false);
    ASSERT_TRUE(run("a = Objective_Add('Rescue', OT_Primary) b = Objective_Add('Escort', OT_Secondary)"));
    EXPECT_EQ(number("a"), 1);
    EXPECT_EQ(number("b"), 2);
    struct Step {
        const char* call;
        double a, b;  // the two states after it
    };
    const Step steps[] = {
        {"Objective_SetState(a, OS_Complete)", 2, 1},
        {"Objective_SetState(b, OS_Failed)", 2, 3},
        {"Objective_SetState(a, OS_Off)", 0, 3},
        {"Objective_SetState(99, OS_Complete)", 0, 3},
        {"Objective_SetState(a, OS_Incomplete)", 1, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.call);
        ASSERT_TRUE(run(std::string(step.call) + " sa = Objective_GetState(a) sb = Objective_GetState(b)"));
        EXPECT_EQ(number("sa"), step.a);
        EXPECT_EQ(number("sb"), step.b);
        EXPECT_EQ(ObjectiveList::i()->getObjectives().size(), 2u) << "state 0 keeps the objective";
    }
    ASSERT_TRUE(run("Objective_AddDescription(b, 'Keep them alive') Objective_AddDescription(99, 'lost') "
                    "unknown = Objective_GetState(99)"));
    EXPECT_EQ(number("unknown"), 0);
    ASSERT_EQ(ObjectiveList::i()->GetObjective(2)->descriptions.size(), 1u);
    EXPECT_EQ(ObjectiveList::i()->GetObjective(2)->descriptions[0], L"Keep them alive");
    // The script's selection reaches the objectives screen, whose pending rebuild runs first;
    // without the screen it does nothing.
    {
        UI::ObjectivesList screen("ObjectivesList");
        ASSERT_TRUE(screen.IsDirty());
        ASSERT_TRUE(run("Objective_Select(b)"));
        EXPECT_FALSE(screen.IsDirty());
    }
    EXPECT_TRUE(run("Objective_Select(b)"));
    EXPECT_FALSE(run("Objective_SetState('first')")) << "the binding refuses a wrong argument list";
}

// Rubric 1 is a campaign; a skirmish, a multiplayer game and no settings at all save nothing. The
// "game saved" line (text $3650 in the message region) follows only a save the campaign took: not
// one it refused (as it refuses every save while a cinematic plays).
TEST_F(LegacySessionLibraries, TheQuickSaveIsACampaignsAlone)
{
    SagaKit::ExpectNames(*host, {"setMissionComplete", "setGameOver", "Campaign_QuickSaveNb"}, true);
    SagaKit::ExpectNames(*host, {"Saga_TracesEnable"}, false);
    struct Case {
        int rubric;  // -1: no settings
        const char* call;
        bool refused;  // the campaign does not take the save
        size_t saves;
        bool traced;
        bool savedLine;
    };
    const Case cases[] = {
        {-1, "Campaign_QuickSaveNb(1, 'Checkpoint %d')", false, 0, false, false},
        {GameSettings::GR_SKIRMISH, "Campaign_QuickSaveNb(1, 'Checkpoint %d')", false, 0, false, false},
        {GameSettings::GR_MULTIPLAYER, "Campaign_QuickSaveNb(1, 'Checkpoint %d')", false, 0, false, false},
        {GameSettings::GR_CAMPAIGN, "Campaign_QuickSaveNb(2, '')", false, 0, true, false},
        // No game runs here, so the campaign cannot take the save: no line follows.
        {GameSettings::GR_CAMPAIGN, "Campaign_QuickSaveNb(2, 'Checkpoint %d')", false, 1, false, false},
        {GameSettings::GR_CAMPAIGN, "Campaign_QuickSaveNb(3, 'Checkpoint %d')", true, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        SCOPED_TRACE(c.rubric);
        GameSettings::Shutdown();
        if (c.rubric >= 0)
            GameSettings::Replace(MD5Hash())->setGameRubric(static_cast<GameSettings::GameRubric>(c.rubric));
        Subtitle::reset();
        QvTest::StandInRecorder recorder;
        if (c.refused)
            recorder.failOn("Campaign::SaveGame");
        SagaKit::Diagnostics diagnostics;
        ASSERT_TRUE(run(c.call));
        EXPECT_EQ(recorder.count("Campaign::SaveGame"), c.saves);
        EXPECT_EQ(diagnostics.contains("Campaign_QuickSave: Invalid Description"), c.traced);
        ASSERT_NE(Subtitle::instance(), nullptr);
        EXPECT_EQ(!Subtitle::instance()->isdone(15, Subtitle::Region_Message), c.savedLine);
    }
}

// The end of the mission and of the game act on the game object there was when the library was
// registered: a game begun after that is not touched; once registered with it, a mission won,
// a mission lost and the game ended each end its game with the local player's outcome.
TEST_F(LegacySessionLibraries, TheEndOfTheMissionActsOnTheGameObjectOfTheRegistration)
{
    GameObj* game = GameObj::Begin(nullptr);
    ASSERT_NE(game, nullptr);
    const GameObj::State running = game->getState();
    ASSERT_TRUE(run("setMissionComplete(1) setGameOver()"));
    EXPECT_EQ(game->getState(), running) << "registered before the game began: nothing to end";
    // The host loads the script again with the game there: the library is registered with it.
    host.reset();
    host = std::make_unique<SagaKit::Host>();
    ASSERT_TRUE((*host)->LoadScript(scripts.write("mission.lua", "function OnInit() end\n")));
    struct Case {
        const char* call;
        bool victory;
    };
    const Case cases[] = {
        {"setMissionComplete(1)", true},
        {"setMissionComplete(0)", false},
        {"setMissionComplete(1) setGameOver()", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        ASSERT_TRUE(run(c.call));
        EXPECT_EQ(game->getState(), GameObj::State_GameOver);
        EXPECT_EQ(game->isVictory(), c.victory);
    }
    EXPECT_FALSE(run("setMissionComplete()")) << "the binding refuses a missing flag";
    GameObj::End();
}

}  // namespace
