// The legacy script library "LuaMenuSupport" from Lua, over the real screen manager and the
// application object's requests: the twenty names it binds (and none of the current edition's
// own), the restart asked or at once, retiring, and the quick skirmish refused without its rules
// or a chosen level and started with both.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/FrontEnd/NewMainMenu.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/Subtitle.h"
#include "Source/Engine/Menus/LuaMenuSupport.h"
#include "Source/Engine/gameSettings.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreen.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/UIDialog.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "tests/Support/TestSupport.h"
#include "tests/legacy/Source/UserInterface/ScriptedManagerKit.h"

namespace LuaMenuSupportTests {

// Gives a hash as text, so that a failed EXPECT_EQ prints something readable. An invalid hash
// becomes "invalid", which means that two invalid hashes compare equal.
std::string Hex(const MD5Hash& hash)
{
    std::ostringstream text;
    hash.Print(text);
    return hash.IsValid() ? text.str() : "invalid";
}

// The library in a Lua state of its own, the real screen manager with a "YesNoDialog", the
// question texts in the string table and no request pending.
class LegacyMenuLibrary : public ManagerKit::ManagerTest {
protected:
    // The base fixture goes first, because the manager used further down comes from it. The
    // globals set at the end (game settings, pending request, chosen level) outlive a test, so
    // each test starts by resetting them.
    void SetUp() override
    {
        ManagerKit::ManagerTest::SetUp();
        // A failed ASSERT leaves SetUp at once, so the pointers checked here are not dereferenced
        // below when they are null.
        ASSERT_NE(AppObj::Instance(), nullptr);
        ASSERT_NE(UI::StringTable::i(), nullptr);
        // Each text is "ask " followed by its own key, for example L"ask RetireMsg" for
        // "RetireMsg". Asked() can thus tell which question was put. The key is widened character
        // by character, which suffices for these ASCII names.
        for (const char* key : {"RestartMsg", "RetireMsg", "ExitMsg"})
            UI::StringTable::i()->AddString(key, std::wstring(L"ask ") + std::wstring(key, key + std::strlen(key)));
        // The dialog is handed to the manager and is not deleted by the fixture. The pointer is
        // kept only so that the tests can inspect it. The message element must carry exactly this
        // name, since Asked() looks it up by it.
        mDialog = new UI::UIDialog("YesNoDialog");
        mDialog->AddElement(new UI::NewTextLabel(nullptr, "m_lblMessage"));
        Manager().LoadScreen(mDialog);
        Manager().Flush();
        ASSERT_TRUE(UI::LuaMenuSupportLib::instance().Register(mState));
        GameSettings::Replace(MD5Hash());
        AppObj::Instance()->Request(AppObj::Request_None);
        UI::NewMainMenu::ms_selectedLevel = 0;
    }
    // Undoes SetUp before the base fixture goes down: the library leaves the Lua state while that
    // state still exists, and no request or settings remain for the next test.
    void TearDown() override
    {
        UI::LuaMenuSupportLib::instance().DeRegister(mState);
        AppObj::Instance()->Request(AppObj::Request_None);
        GameSettings::Shutdown();
        ManagerKit::ManagerTest::TearDown();
    }

    // ASSERT_TRUE returns from this helper only. After a failing script the calling test is marked
    // as failed but carries on with its next line.
    void Run(const char* text) { ASSERT_TRUE(mState.RunString(text, false)) << text; }
    // Evaluates a Lua expression by assigning it to the global "result" and reading that back as a
    // number. It uses EXPECT because ASSERT cannot be used in a function that returns a value. If
    // the script does not run, "result" still holds what an earlier call left there, so the first
    // failure reported is the one to trust.
    double Number(const char* expression)
    {
        const std::string text = std::string("result = ") + expression;
        EXPECT_TRUE(mState.RunString(text.c_str(), false)) << expression << ::testing::PrintToString(ElementKit::Reports());
        // An unlikely start value, so that a result that could not be read does not pass for one
        // of the expected 0, 1 or -1.
        double value = -99;
        EXPECT_TRUE(mState.GetNumber("result", value)) << expression;
        return value;
    }
    static AppObj::RequestType Pending() { return AppObj::Instance()->GetPendingRequest(); }
    // Returns an empty text when the message element is missing or is no label, so a wrong dialog
    // fails the comparison instead of crashing the test.
    std::wstring Asked() const
    {
        auto* label = dynamic_cast<UI::NewTextLabel*>(mDialog->FindNamedElement("m_lblMessage"));
        return label != nullptr ? label->Text().GetText() : L"";
    }

    LuaConfig mState{"menu support test"};
    UI::UIDialog* mDialog = nullptr;
};

TEST_F(LegacyMenuLibrary, ItBindsItsTwentyNamesAndNoneOfTheCurrentEditions)
{
    const char* const names[] = {
        "Profile_SetSingleMissionComplete", "Profile_SetMissionsComplete", "Profile_UnlockAll", "Profile_UnlockMovies",
        "FE_ExitToMainMenu", "FE_ExitToWindows", "FE_RestartGame", "FE_SaveGameScreen", "FE_LoadGameScreen",
        "FE_SaveGameScreen_Campaign", "FE_LoadGameScreen_Campaign", "FE_LoadGameScreen_RecordedGame", "FE_Retire",
        "FE_NextTutorial", "FE_GetCurrentPlayerIndex", "FE_TaskbarIgnoreProfilePhase", "UI_StartGameWithSelectedLevel",
        "FE_FocusOnLastEvent", "UI_SubtitleNarrow", "UI_SubtitleWide"};
    for (const char* name : names) {
        // Number() reads numbers only, so the test for nil is turned into one: in Lua "x ~= nil
        // and 1 or 0" gives 1 for a bound name and 0 for an unbound one.
        const std::string test = std::string(name) + " ~= nil and 1 or 0";
        EXPECT_EQ(Number(test.c_str()), 1) << name;
    }
    // The opposite check: these names must stay unbound, so here the expression gives 1 when the
    // name is nil.
    for (const char* name : {"Profile_GetTeamColourBase", "Profile_GetTeamColourBadge", "UI_UINavAccept",
                             "UI_UINavSelectRelativeDirElement"}) {
        const std::string test = std::string(name) + " == nil and 1 or 0";
        EXPECT_EQ(Number(test.c_str()), 1) << name;
    }
    // The subtitle switches set the subtitle system's mode; without the system they do nothing.
    EXPECT_EQ(Number("UI_SubtitleNarrow() or 1"), 1);
    ASSERT_TRUE(Subtitle::startSystem());
    // "or 1" supplies a number when the call yields nil. Lua counts 0 as true, so a call that
    // returned 0 would give 0 and fail the check.
    EXPECT_EQ(Number("UI_SubtitleNarrow() or 1"), 1);
    EXPECT_EQ(Subtitle::instance()->GetMode(), SubtitleMode_Narrow);
    EXPECT_EQ(Number("UI_SubtitleWide() or 1"), 1);
    EXPECT_EQ(Subtitle::instance()->GetMode(), SubtitleMode_Wide);
    // The subtitle system is a global started by this test, so it is ended here and does not carry
    // its mode into others.
    Subtitle::endSystem();
    // No profile is set by this test. Unlocking everything answers 0, while marking a mission
    // complete still answers 1.
    EXPECT_EQ(Number("Profile_UnlockAll()"), 0);
    EXPECT_EQ(Number("Profile_SetSingleMissionComplete('c', 2)"), 1);
    // Without a universe there is no current player.
    EXPECT_EQ(Number("FE_GetCurrentPlayerIndex()"), -1);
    // Removed again, none is left.
    UI::LuaMenuSupportLib::instance().DeRegister(mState);
    EXPECT_EQ(Number("FE_RestartGame == nil and 1 or 0"), 1);
    // Bound again so that TearDown finds the library registered, as it does after the other tests.
    ASSERT_TRUE(UI::LuaMenuSupportLib::instance().Register(mState));
}

TEST_F(LegacyMenuLibrary, MissionsMarkedCompleteReachTheCurrentProfile)
{
    PlayerProfile profile(L"Ayla");
    // The sink is static, so it is saved, switched off while missions are marked complete, and put
    // back below. No ASSERT stands in between, so the restoring lines are reached even if a check
    // fails.
    PlayerProfile::AchievementSink sink = PlayerProfile::s_achievementSink;
    PlayerProfile::s_achievementSink = nullptr;
    // The manager is given the address of a local object. It has to be set back to null before
    // this test ends, or it would point at a destroyed profile.
    PlayerProfileMan::Instance()->SetCurrentProfile(&profile);
    EXPECT_EQ(Number("Profile_SetSingleMissionComplete('tutorial', 2)"), 1);
    EXPECT_EQ(Number("Profile_SetMissionsComplete('evorant', 3)"), 1);
    EXPECT_EQ(Number("Profile_UnlockMovies()"), 1);
    PlayerProfileMan::Instance()->SetCurrentProfile(nullptr);
    PlayerProfile::s_achievementSink = sink;

    EXPECT_TRUE(profile.GetMissionComplete("tutorial", 2));
    // Marking a single mission leaves the earlier ones alone: mission 2 is complete and mission 1
    // is not. The highest mission is nevertheless one past the completed one, 2 + 1 = 3.
    EXPECT_FALSE(profile.GetMissionComplete("tutorial", 1));
    EXPECT_TRUE(profile.CampaignStarted("tutorial"));
    EXPECT_EQ(profile.GetMaxMission("tutorial"), 3u);
    // The plural call marks every mission up to its number: 3 completes 1, 2 and 3 but not 4, and
    // the highest mission becomes 4.
    for (unsigned mission = 1; mission <= 3; ++mission)
        EXPECT_TRUE(profile.GetMissionComplete("evorant", mission)) << mission;
    EXPECT_FALSE(profile.GetMissionComplete("evorant", 4));
    EXPECT_EQ(profile.GetMaxMission("evorant"), 4u);
}

TEST_F(LegacyMenuLibrary, ARestartAsksFirstOnlyWhenToldTo)
{
    // Lua itself counts 0 as true, so the choice between asking and restarting at once has to rest
    // on the number's value.
    Run("FE_RestartGame(0)");
    EXPECT_EQ(Pending(), AppObj::Request_StartGame);
    Manager().Flush();
    EXPECT_FALSE(mDialog->IsActive());

    // Clears the request left by the immediate restart. Otherwise the later check that nothing is
    // pending while the question is open would see the old one.
    AppObj::Instance()->Request(AppObj::Request_None);
    Run("FE_RestartGame(1)");
    Manager().Flush();
    EXPECT_TRUE(mDialog->IsActive());
    EXPECT_EQ(Asked(), L"ask RestartMsg");
    EXPECT_EQ(Pending(), AppObj::Request_None);
    // Only the answer makes the request: until Accept() runs, nothing is pending.
    mDialog->Accept();
    EXPECT_EQ(Pending(), AppObj::Request_StartGame);
}

TEST_F(LegacyMenuLibrary, RetiringAsksAndKeepsTheScriptsCommandForTheDialog)
{
    // The argument is Lua source, handed over as a string. It is stored as the dialog's accept
    // script and not run by the call itself.
    Run("FE_Retire('retired = 1')");
    Manager().Flush();
    EXPECT_TRUE(mDialog->IsActive());
    EXPECT_EQ(Asked(), L"ask RetireMsg");
    EXPECT_EQ(mDialog->m_acceptScript, "retired = 1");
    // Asked again without a command: the earlier one is gone.
    Run("FE_Retire()");
    EXPECT_TRUE(mDialog->m_acceptScript.empty());
    // A number is not taken as a command: the call fails as a Lua error, which RunString reports
    // by returning false.
    EXPECT_FALSE(mState.RunString("FE_Retire(3)", false));
}

TEST_F(LegacyMenuLibrary, TheQuickSkirmishNeedsItsRulesAndAChosenLevel)
{
    QvTest::TempDir dir;
    // Rules of another name are present from the start, so the first case below is refused for
    // lacking "Deathmatch" and not because the library is empty.
    QvTest::WriteFile(dir / "data/LevelData/Campaign/SinglePlayerOptions.lua", "GameRulesName = 'Campaign'\nGameSetupOptions = {}\n");
    QvTest::WriteFile(dir / "levels/duel.level", "maxPlayers = 2\n");
    ElementKit::FolderAlias data("data", "menu library rules", dir / "data");
    ElementKit::FolderAlias levelFolder("levels", "menu library levels", dir / "levels");
    // The level file and the alias must exist before this, since the catalogue is built from the
    // "levels:" folder.
    LevelManager::Restart("levels:", "levels:");
    LevelManager::NameList listed;
    ASSERT_TRUE(LevelManager::instance()->GetMultiplayerLevels(listed));
    // Only one level file was written, so the first entry listed is the duel. The second half of
    // the pair is the level id that the menu keeps as its selection.
    const int32_t duel = listed.front().second;

    struct Case {
        const char* what;
        bool rules;
        int32_t level;
        const char* warning;
    };
    // The order matters. The rules file written for the second case stays on disk, so the case
    // without rules has to come first. The last id, duel + 100, is not in a catalogue of one
    // level.
    const Case cases[] = {
        {"no rules of that name", false, duel, "game rules Deathmatch not found in game rules library"},
        {"no level chosen", true, 0, "no level is chosen (level id 0); no game starts"},
        {"a level id the catalogue lacks", true, duel + 100, "no game starts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.rules)
            QvTest::WriteFile(dir / "data/LevelData/Multiplayer/Deathmatch.lua", "GameRulesName = 'Deathmatch'\nGameSetupOptions = {}\n");
        // Started anew in every round and after the file is written, so that the second round
        // finds the Deathmatch rules the first one lacked.
        GameRulesLibrary::Startup();
        UI::NewMainMenu::ms_selectedLevel = c.level;
        // A rubric other than the skirmish one is set beforehand. Finding it unchanged afterwards
        // shows that a refused start leaves the settings untouched.
        GameSettings::Instance()->setGameRubric(GameSettings::GR_CAMPAIGN);
        ElementKit::Reports().clear();
        Run("UI_StartGameWithSelectedLevel()");
        EXPECT_EQ(ElementKit::CountReports(c.warning), 1) << ::testing::PrintToString(ElementKit::Reports());
        EXPECT_EQ(Pending(), AppObj::Request_None);
        EXPECT_EQ(GameSettings::Instance()->getGameRubric(), GameSettings::GR_CAMPAIGN);
    }

    // The library started in the last round is still up and holds the Deathmatch rules, so both
    // conditions for a start can now be met.
    const MD5Hash* deathmatch = GameRulesLibrary::Instance()->GetGuid("Deathmatch");
    ASSERT_NE(deathmatch, nullptr);
    const std::string rulesHex = Hex(*deathmatch);
    const std::string levelHex = Hex(LevelManager::instance()->GetLevel(duel)->hash);
    // The player's profile: its name, its own colours and emblem, those it chose for computer
    // player 1.
    PlayerProfile profile(L"Commander Vance");
    profile.SetTeamColours(Color_4b{10, 20, 30, 255}, Color_4b{40, 50, 60, 255});
    profile.SetEmblem("data:badges\\wolf.tga");
    profile.SetCPUColours(1, Color_4b{70, 80, 90, 255}, Color_4b{100, 110, 120, 255});
    profile.SetCPUEmblem(1, "data:badges\\crow.tga");
    PlayerProfileMan::Instance()->SetCurrentProfile(&profile);
    UI::NewMainMenu::ms_selectedLevel = duel;
    ElementKit::Reports().clear();
    Run("UI_StartGameWithSelectedLevel()");
    // The manager lets go of the local profile before the checks, while the object itself is still
    // read further down.
    PlayerProfileMan::Instance()->SetCurrentProfile(nullptr);
    EXPECT_EQ(ElementKit::CountReports("no game starts"), 0) << ::testing::PrintToString(ElementKit::Reports());
    EXPECT_EQ(Pending(), AppObj::Request_StartGame);
    GameSettings* settings = GameSettings::Instance();
    EXPECT_EQ(settings->getGameRubric(), GameSettings::GR_SKIRMISH);
    EXPECT_EQ(settings->getMultiplayerType(), 0);
    EXPECT_EQ(Hex(settings->getLevel()), levelHex);
    EXPECT_EQ(settings->getMaxPlayers(), 2u);
    EXPECT_EQ(Hex(settings->getGameRules()), rulesHex);
    // Starting also records the level in the profile that was current at the time, as the last one
    // played.
    MD5Hash last;
    ASSERT_TRUE(profile.GetLastSPLevel(last));
    EXPECT_EQ(Hex(last), levelHex);
    struct Slot {
        GameSettings::PlayerSlotType type;
        uint8_t base[3], stripe[3];
        const char* badge;
    };
    // Expected slots by index: slot 0 is the human with the profile's own colours and emblem, slot
    // 1 the computer with those stored for computer player 1. Two slots are checked because the
    // level allows two players.
    const Slot slots[] = {
        {GameSettings::PST_Human, {10, 20, 30}, {40, 50, 60}, "data:badges\\wolf.tga"},
        {GameSettings::PST_Computer, {70, 80, 90}, {100, 110, 120}, "data:badges\\crow.tga"},
    };
    for (uint32_t j = 0; j < 2; ++j) {
        SCOPED_TRACE(j);
        const GameSettings::PlayerSlot& slot = settings->slot(j);
        EXPECT_EQ(slot.type, slots[j].type);
        // Only three components are compared. The alpha of 255 given to the profile is not part of
        // the check.
        EXPECT_EQ(std::vector<uint8_t>(slot.teamColour, slot.teamColour + 3),
                  std::vector<uint8_t>(slots[j].base, slots[j].base + 3));
        EXPECT_EQ(std::vector<uint8_t>(slot.stripeColour, slot.stripeColour + 3),
                  std::vector<uint8_t>(slots[j].stripe, slots[j].stripe + 3));
        EXPECT_EQ(slot.badge, slots[j].badge);
    }
    EXPECT_EQ(settings->slot(0).name, L"Commander Vance");
    LevelManager::Shutdown();
    GameRulesLibrary::Shutdown();
}

}  // namespace LuaMenuSupportTests
