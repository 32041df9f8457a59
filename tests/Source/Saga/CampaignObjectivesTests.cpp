// The campaign and objective libraries in a game started as the application starts one: the
// mission script of the settings runs through the game start-up entry ("OnStartOrLoad", then
// "OnInit", steps with the game's ticks), ends the mission, quick-saves the campaign and keeps the
// objectives list.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "Source/Engine/Campaign.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/Menus/ObjectivesList.h"
#include "Source/Engine/Objectives.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Subtitle.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Saga/Saga.h"
#include "Source/Saga/Session/LuaCampaign.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "tests/Source/Saga/SagaTestKit.h"
#include "tests/Support/Sim/SimKit.h"
#include "tests/Support/TestProgram.h"

namespace {

// Drives a whole started game from outside: the fixture writes this Lua mission to a script folder
// and names it in the settings, which has to happen before a test calls GameObj::StartGame. From
// there the tests act by running Lua text, read globals back with number and text, and compare
// them with the C++ side: the objective list, the game object and the campaign's record of saves.
// Campaign and Saga are reached through their instances, so a test clears the records it is going
// to count.
const char* const kMission =
    "order = ''\n"
    "steps = 0\n"
    "function OnStartOrLoad() order = order .. 'S' seen = initSet or 'unset' end\n"
    "function OnInit() order = order .. 'I' initSet = 'set' Rule_Add('Step') end\n"
    "function Step() steps = steps + 1 end\n";

class MissionGame : public ::testing::Test {
protected:
    explicit MissionGame(int rulesFormat = GameSettings::RF_CAMPAIGN) : app(2, rulesFormat)
    {
        app.settings().setScriptFile(scripts.write("mission.lua", kMission).c_str());
    }
    ~MissionGame() override
    {
        // A test that fails before StartGame may leave no game object, hence the check; the game
        // ends here while app and the script folder are still alive, as members are destroyed
        // after this body.
        if (GameObj::Instance() != nullptr)
            GameObj::Instance()->ExitGame();
    }
    bool run(const char* text) { return Saga::i()->getLuaConfig()->RunString(text, false); }
    double number(const char* name)
    {
        // The odd start value marks a global that gave no number, so it can't be mistaken for a
        // real 0.
        double value = -12345;
        Saga::i()->getLuaConfig()->GetDouble(name, value);
        return value;
    }
    std::string text(const char* name)
    {
        std::string value = "(none)";
        Saga::i()->getLuaConfig()->GetString(name, value);
        return value;
    }

    SagaKit::ScriptFolder scripts;
    SimKit::Diagnostics diagnostics;
    SimKit::GameApp app;
};

TEST_F(MissionGame, TheGameStartsTheScriptAndStepsItWithItsTicks)
{
    ASSERT_TRUE(GameObj::StartGame());
    ASSERT_NE(Saga::i(), nullptr);
    EXPECT_EQ(text("order"), "SI");
    // initSet is assigned only in OnInit, so 'unset' shows that OnStartOrLoad ran first in a fresh
    // state.
    EXPECT_EQ(text("seen"), "unset");
    app.frame(5);
    // Equality ties Step to the frame counter: a missed or doubled rule call would show at once,
    // and the check above 0 rules out both standing still.
    EXPECT_EQ(number("steps"), static_cast<double>(universe->m_frameCount));
    EXPECT_GT(number("steps"), 0);
}

TEST_F(MissionGame, ObjectivesAreAddedChangedDescribedAndRemoved)
{
    ASSERT_TRUE(GameObj::StartGame());
    ASSERT_TRUE(run("a = Objective_Add('First', OT_Primary) b = Objective_Add('Second', OT_Secondary)"
                    "c = Objective_Add('Third', OT_Primary) s = Objective_GetState(b)"));
    EXPECT_EQ(number("a"), 1);
    EXPECT_EQ(number("b"), 2);
    EXPECT_EQ(number("c"), 3);
    EXPECT_EQ(number("s"), 1);
    EXPECT_EQ(number("OS_Complete"), 2);
    EXPECT_EQ(number("OT_Secondary"), 1);
    // Setting a description replaces the list and leaves 'two' alone; OS_Off takes objective 2 out
    // of the list, so its state then reads 0, the same answer as for id 77, which was never added.
    run("Objective_SetDescription(a, 'one') Objective_SetDescription(a, 'two')"
        "Objective_AddDescription(b, 'x') Objective_AddDescription(b, 'y')"
        "Objective_SetState(c, OS_Complete) Objective_SetState(b, OS_Off)"
        "gone = Objective_GetState(b) done = Objective_GetState(c) none = Objective_GetState(77)"
        "Objective_AddDescription(77, 'nobody') Objective_SetState(77, OS_Failed)");
    const Objective* first = ObjectiveList::i()->GetObjective(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->descriptions, (std::vector<std::wstring>{L"two"}));
    EXPECT_EQ(ObjectiveList::i()->GetObjective(2), nullptr);
    EXPECT_EQ(number("gone"), 0);
    EXPECT_EQ(number("done"), 2);
    EXPECT_EQ(number("none"), 0);
    // Selecting reaches the panel only while it is shown.
    run("Objective_Select(1)");
    {
        // The block bounds the panel's life: its constructor registers it in ms_screen, and the
        // end of the block must clear that pointer again.
        UI::ObjectivesList panel("ObjectivesList");
        ASSERT_EQ(UI::ObjectivesList::ms_screen, &panel);
        ASSERT_TRUE(panel.IsDirty());
        run("Objective_Select(3)");
        EXPECT_FALSE(panel.IsDirty()) << "the panel was asked, and brought its lists up to date first";
    }
    EXPECT_EQ(UI::ObjectivesList::ms_screen, nullptr) << "cleared with the panel";
    // Mixing preset and sequential ids is the objective list's fatal report; nothing is added.
    QvTest::FatalReportsExpected expected;
    run("p = Objective_AddPresetID(10, 'Preset', OT_Primary)");
    EXPECT_EQ(number("p"), 0);
}

TEST_F(MissionGame, TheMissionEndsThroughTheGameObject)
{
    ASSERT_TRUE(GameObj::StartGame());
    run("setMissionComplete(1)");
    EXPECT_EQ(GameObj::Instance()->getState(), GameObj::State_GameOver);
    EXPECT_TRUE(GameObj::Instance()->hasWon());
    run("Saga_TracesDisableAll()");
    diagnostics.clear();
    sagaTracefAux("Campaign", "quiet");
    EXPECT_TRUE(diagnostics.lines().empty());
    run("Saga_TracesEnable('Camera') ");
    // Two messages on two channels give one line, so the call above lets one channel through and
    // not both.
    sagaTracefAux("Campaign", "loud");
    sagaTracefAux("Camera", "quiet");
    EXPECT_EQ(diagnostics.lines().size(), 1u);
    run("Saga_TracesEnableAll()");
}

// The numbered quick save: campaign rules only, saved over an existing save of the same readable
// name, its file name kept inside "Campaign:".
TEST_F(MissionGame, QuickSavesAreNumberedAndSavedOverTheirEarlierFile)
{
    ASSERT_TRUE(GameObj::StartGame());
    QvTest::TempDir folder;
    QvTest::AliasFolder campaignFolder("Campaign", folder.Path());
    Campaign* campaign = Campaign::Instance();
    campaign->m_saved.clear();
    campaign->m_campaignName = "Demo";
    ASSERT_TRUE(Subtitle::startSystem());
    // The description carries a slash and '..', which would lead out of the campaign folder if
    // they reached the file name.
    run("Campaign_QuickSaveNb(3, 'Mission %.0f/../x')");
    ASSERT_EQ(campaign->m_saved.size(), 1u);
    const Campaign::Saved first = campaign->m_saved[0];
    EXPECT_TRUE(first.isNew);
    EXPECT_EQ(first.file.rfind("Campaign:", 0), 0u) << first.file;
    EXPECT_EQ(first.file.find(".."), std::string::npos) << first.file;
    EXPECT_EQ(first.file.find('/'), std::string::npos) << first.file;
    // "Campaign:" is nine characters, indexes 0 to 8, so the search from 9 can only find a second
    // colon.
    EXPECT_EQ(first.file.find(':', 9), std::string::npos) << first.file;
    // The saved message: one card in the message region for six seconds, the text of "$3650".
    Subtitle_Region* messages = Subtitle::instance()->GetRegion(Subtitle::Region_Message);
    ASSERT_EQ(messages->cards.size(), 1u);
    // The buffer has room for the end mark and is filled with zeros; going through c_str() below
    // cuts it at the first zero, or the unused tail would count in the comparison.
    std::wstring expected(Subtitle::kMaxLocalised + 1, L'\0');
    Localizer::ConvertLocIDToLocalized("$3650", expected.data(), Subtitle::kMaxLocalised);
    EXPECT_EQ(std::wstring(messages->CardFirst()->text), std::wstring(expected.c_str()));
    EXPECT_FLOAT_EQ(messages->CardFirst()->duration, 6.0f);
    Subtitle::endSystem();

    // A save of that readable name exists now: the second quick save goes over its file.
    SaveGameData data(nullptr, SM_Write, SST_Memory, SSWM_Binary);
    data.beginSaving(SaveType_Full);
    data.endSaving();
    const std::string existing = folder / "earlier.sav";
    // Writes the save under the first one's readable name but another file name, so the next call
    // can only find it by the readable name.
    ASSERT_TRUE(data.writeToDisk(existing.c_str(), false, first.readableName.c_str(), true));
    run("Campaign_QuickSaveNb(3, 'Mission %.0f/../x')");
    ASSERT_EQ(campaign->m_saved.size(), 2u);
    EXPECT_FALSE(campaign->m_saved[1].isNew);
    // (Listings give names upper-cased.)
    std::string over = campaign->m_saved[1].file;
    for (char& c : over)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(over.find("earlier.sav"), std::string::npos) << campaign->m_saved[1].file;

    // A missing description is traced.
    diagnostics.clear();
    run("Campaign_QuickSaveNb(4, '')");
    EXPECT_EQ(campaign->m_saved.size(), 2u);
    bool traced = false;
    for (const std::string& line : diagnostics.lines())
        traced = traced || line.find("Campaign_QuickSave: Invalid Description") != std::string::npos;
    EXPECT_TRUE(traced);
    campaign->m_campaignName.clear();
    // Each separator and each dot of ".." becomes one underscore, so the length stays: ten
    // characters in, ten out.
    EXPECT_EQ(luacampaign::SafeFileStem(L"a/b\\c:d..e"), L"a_b_c_d__e");
}

// The same fixture and script under skirmish rules, so the quick-save call meets a game that
// differs from the campaign one in its rules format alone.
class SkirmishGame : public MissionGame {
protected:
    SkirmishGame() : MissionGame(GameSettings::RF_SKIRMISH) {}
};

TEST_F(SkirmishGame, QuickSavesOnlyInCampaigns)
{
    ASSERT_TRUE(GameObj::StartGame());
    Campaign::Instance()->m_saved.clear();
    run("Campaign_QuickSaveNb(1, 'Save')");
    EXPECT_TRUE(Campaign::Instance()->m_saved.empty());
}

}  // namespace
