// The legacy game setup screen loaded from the shipped description over the shipped rules and
// levels, with a profile of the test's own: a skirmish's six slots from the level and the profile,
// the levels by their text, the slot types each slot offers, the start button's rule, unique start
// positions, the rules chosen again, the settings the start fills and what the profile keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Source/Engine/FrontEnd/GameSetup.h"
#include "Source/Engine/GameOptions.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/Menus/GameTypeInfo.h"
#include "Source/Engine/Menus/PlayerSetup.h"
#include "Source/Engine/Race.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/FormatLocalised.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "tests/Support/LegacyFrontEndKit.h"
#include "tests/Support/StandInRecorder.h"
#include "tests/legacy/Source/Engine/Network/MeshSession.h"

namespace LegacyGameSetupTests {

using UI::GameSetup;
using UI::PlayerSlotFrame;

std::vector<std::string> ItemNames(const UI::NewDropDownListBox* list)
{
    std::vector<std::string> names;
    for (const UI::ListBoxItem* item : list->ListBox()->Items())
        names.push_back(item->GetName());
    return names;
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

std::vector<std::wstring> ItemTexts(const UI::NewDropDownListBox* list)
{
    std::vector<std::wstring> texts;
    for (const UI::ListBoxItem* item : list->ListBox()->Items())
        texts.push_back(item->Text().GetText());
    return texts;
}

class LegacyGameSetup : public LegacyFrontEndKit::ScreensTest {
protected:
    void SetUp() override
    {
        LegacyFrontEndKit::ScreensTest::SetUp();
        Load<UI::PlayerSetup>("PlayerSetup", "PlayerSetup");
        Load<UI::NewUIScreen>("NewMainMenu", "UIScreen");
        mSetup = Load<GameSetup>("GameSetup", "GameSetup");
        ASSERT_NE(mSetup, nullptr);
        mSetup->InitializeSkirmish();
        Manager().ActivateScreen(mSetup, UI::ST_Add);
        Manager().Flush();
    }
    // The level entry of that many players chosen in the map list.
    void ChooseLevel(int players)
    {
        const std::vector<std::wstring> texts = ItemTexts(mSetup->MapList());
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i].rfind(L"(" + std::to_wstring(players) + L")", 0) == 0)
                mSetup->MapList()->SelectItem(static_cast<int>(i));
        ASSERT_EQ(mSetup->MaxPlayers(), static_cast<uint32_t>(players));
    }
    PlayerSlotFrame& Slot(int i) { return *mSetup->Slot(i); }

    GameSetup* mSetup = nullptr;
};

TEST_F(LegacyGameSetup, ASkirmishSeatsThePlayerAndComputersInTheLevelsSlotsAndListsLevelsByText)
{
    EXPECT_EQ(ItemTexts(mSetup->MapList()), (std::vector<std::wstring>{L"(2) Duel across the field", L"(4) Four-way skirmish"}));
    EXPECT_EQ(mSetup->SelectedGameType(), 0);
    EXPECT_EQ(mSetup->OptionLists().size(), 2u) << "the shipped rules show two options";
    EXPECT_FALSE(mSetup->MoreOptionsButton()->GetVisible()) << "two options fit";
    ChooseLevel(4);
    EXPECT_EQ(Slot(0).SlotType(), UI::SS_Human);
    EXPECT_TRUE(Slot(0).IsLocal());
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(Slot(i).SlotType(), UI::SS_Computer) << i;
        EXPECT_EQ(Slot(i).PlayerName(), L"CPU " + std::to_wstring(i)) << i;
    }
    for (int i = 0; i < GameSetup::kSlots; ++i)
        EXPECT_EQ(Slot(i).IsSlotVisible(), i < 4) << i;
    // Fewer players hide the slots beyond them.
    ChooseLevel(2);
    for (int i = 0; i < GameSetup::kSlots; ++i)
        EXPECT_EQ(Slot(i).IsSlotVisible(), i < 2) << i;
}

TEST_F(LegacyGameSetup, EachSlotTypeOffersItsOwnTransitions)
{
    ChooseLevel(4);
    PlayerSlotFrame& slot = Slot(1);
    struct Case {
        const char* name;
        void (PlayerSlotFrame::*make)();
        std::vector<std::string> offered;
    };
    const Case cases[] = {
        {"closed", &PlayerSlotFrame::MakeClosed, {"Closed", "CPU"}},
        {"open", &PlayerSlotFrame::MakeOpen, {"Human", "CPU", "Closed"}},
    };
    for (const Case& c : cases) {
        (slot.*c.make)();
        EXPECT_EQ(ItemNames(slot.SlotList()), c.offered) << c.name;
        EXPECT_TRUE(slot.SlotList()->GetVisible()) << c.name;
    }
    slot.MakeCPUPlayer();
    EXPECT_FALSE(slot.SlotList()->GetVisible()) << "a computer slot changes through its difficulty list";
    EXPECT_TRUE(slot.DifficultyList()->GetVisible());
    EXPECT_EQ(ItemNames(slot.DifficultyList()).size(), 5u) << "four difficulties and closing in a skirmish";
    EXPECT_EQ(ItemNames(slot.DifficultyList()).back(), "Closed");
    // The closing entry of a computer slot closes it.
    UI::ListBoxItem* closing = slot.DifficultyList()->ListBox()->Items().back();
    PlayerSlotFrame::OnListBoxChange(closing);
    EXPECT_EQ(slot.SlotType(), UI::SS_Closed);
}

TEST_F(LegacyGameSetup, StartNeedsTwoTeamsAndInANetworkGameTwoReadyHumans)
{
    ChooseLevel(4);
    struct Case {
        const char* name;
        std::vector<UI::SlotStatus> types;
        std::vector<uint32_t> teams;
        bool network;
        bool enabled;
    };
    using S = UI::SlotStatus;
    const Case cases[] = {
        {"every slot but one closed", {UI::SS_Human, UI::SS_Closed, UI::SS_Closed, UI::SS_Closed}, {0, 1, 2, 3}, false, false},
        {"everybody on one team", {UI::SS_Human, UI::SS_Computer, UI::SS_Computer, UI::SS_Computer}, {2, 2, 2, 2}, false, false},
        {"two computers on two teams", {UI::SS_Closed, UI::SS_Computer, UI::SS_Computer, UI::SS_Closed}, {0, 1, 2, 3}, false, true},
        {"a single human in a network game", {UI::SS_Human, UI::SS_Computer, UI::SS_Closed, UI::SS_Closed}, {0, 1, 2, 3}, true, false},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 4; ++i) {
            const S type = c.types[i];
            type == UI::SS_Human ? Slot(i).MakeHumanPlayer(L"Ada", true)
                                 : type == UI::SS_Computer ? Slot(i).MakeCPUPlayer() : Slot(i).MakeClosed();
            Slot(i).SetPlayerTeam(c.teams[i]);
            StagingArea::PlayerSettings record(0);
            Slot(i).FillPlayerSettings(record);
            record.index = static_cast<uint32_t>(i);
            record.playerId = type == UI::SS_Human ? 7u : 0u;
            Slot(i).OnNetPlayerSettings(record, Slot(i).PlayerName());
        }
        EXPECT_EQ(mSetup->UpdateStartButton(c.network), c.enabled) << c.name;
        EXPECT_EQ(mSetup->StartButton()->GetEnabled(), c.enabled) << c.name;
    }
}

TEST_F(LegacyGameSetup, AStartPositionTakenFromAnotherSlotGivesThatSlotTheOldOne)
{
    ChooseLevel(4);
    mSetup->UpdatePositions();
    Slot(2).SetPlayerPosition(0);
    mSetup->UpdatePositions();
    EXPECT_EQ(Slot(2).GetPlayerPosition(), 0);
    EXPECT_EQ(Slot(0).GetPlayerPosition(), 2);
    EXPECT_EQ(Slot(1).GetPlayerPosition(), 1);
    EXPECT_EQ(Slot(3).GetPlayerPosition(), 3);
}

TEST_F(LegacyGameSetup, TheSameRulesAgainChangeNothingAndOptionsComeBackFromTheProfile)
{
    ASSERT_EQ(mSetup->OptionLists().size(), 2u);
    mSetup->OptionLists()[0]->SelectItem(2);
    mSetup->OnGameTypeSelect(0);
    EXPECT_EQ(mSetup->OptionLists()[0]->ListBox()->GetSelectedIndex(), 2) << "the chosen rules again: nothing rebuilt";
    mSetup->GameSetupStoreOptionsInProfile();
    char stored[351] = {};
    ASSERT_TRUE(Profile().GetGameSetting("Deathmatch", "resources", stored, 350));
    EXPECT_STREQ(stored, "2");
    // A stored value that names no value of the option gives its default.
    Profile().SetGameSetting("Deathmatch", "unitcaps", "Gigantic");
    mSetup->ClearGameOptions();
    mSetup->LoadGameOptions();
    ASSERT_EQ(mSetup->OptionLists().size(), 2u);
    EXPECT_EQ(mSetup->OptionLists()[0]->ListBox()->GetSelectedIndex(), 2) << "resources from the profile";
    EXPECT_EQ(mSetup->OptionLists()[1]->ListBox()->GetSelectedIndex(), 0) << "unit caps at their default";
    // One option frame after the game-type frame: scrolling changes nothing.
    UI::InterfaceElement* frame = mSetup->OptionsFrame();
    delete frame->RemoveChildR(frame->GetChildren().back());
    const std::vector<UI::InterfaceElement*> before = frame->GetChildren();
    GameSetup::OnMoreOptionsClicked(mSetup->MoreOptionsButton());
    EXPECT_EQ(frame->GetChildren(), before);
}

TEST_F(LegacyGameSetup, StartingFillsTheSkirmishsSettingsAndTheProfileKeepsTheSlots)
{
    ChooseLevel(4);
    Slot(1).MakeClosed();
    Slot(3).SetPlayerRace(1);
    ASSERT_EQ(Slot(3).GetPlayerSettings().race, 0u) << "the controls reach the record when the game starts";
    mSetup->ApplyGameSettings();
    GameSettings* settings = GameSettings::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->getGameRubric(), GameSettings::GR_SKIRMISH);
    EXPECT_EQ(settings->getMultiplayerType(), 0);
    EXPECT_TRUE(settings->getAlliedVictory());
    EXPECT_TRUE(settings->getOverrideColors());
    EXPECT_EQ(settings->getMaxPlayers(), 4u);
    EXPECT_EQ(settings->getRandomSeed(), mSetup->HostSettings().randomSeed);
    EXPECT_EQ(settings->getPlayerType(0), GameSettings::PST_Human);
    EXPECT_NE(settings->getPlayerType(1), GameSettings::PST_Human);
    EXPECT_NE(settings->getPlayerType(1), GameSettings::PST_Computer) << "a closed slot seats nobody";
    EXPECT_EQ(settings->getPlayerType(2), GameSettings::PST_Computer);
    EXPECT_EQ(settings->slot(2).name, L"CPU 2");
    EXPECT_EQ(settings->slot(3).race, 1);
    EXPECT_EQ(settings->slot(2).badge, "builtin:badges\\default.tga");
    EXPECT_EQ(mSetup->HostSettings().slotTypes[1], UI::SS_Closed);

    mSetup->GameSetupStoreOptionsInProfile();
    bool active = true;
    int difficulty = -1, race = -1, team = -1, position = -1;
    ASSERT_TRUE(Profile().GetPlayerSettings(1, active, difficulty, race, team, position));
    EXPECT_FALSE(active) << "the closed slot is kept closed";
    ASSERT_TRUE(Profile().GetPlayerSettings(3, active, difficulty, race, team, position));
    EXPECT_TRUE(active);
    EXPECT_EQ(race, 1);
    // The next time the slots come back from the profile.
    mSetup->InitializeSkirmish();
    ChooseLevel(4);
    EXPECT_EQ(Slot(1).SlotType(), UI::SS_Closed);
    EXPECT_EQ(Slot(2).SlotType(), UI::SS_Computer);
}

TEST_F(LegacyGameSetup, BackReturnsToTheMainMenuAndARecordOfNoSlotSeatsNobody)
{
    StagingArea::PlayerSettings stray(7);
    stray.playerId = 99;
    mSetup->OnNetPlayerSettings(stray, L"Eve", false, false);
    for (int i = 0; i < GameSetup::kSlots; ++i)
        EXPECT_NE(Slot(i).PlayerName(), L"Eve") << i;
    Slot(1).MakeOpen();
    StagingArea::PlayerSettings nobody(1);
    mSetup->OnNetPlayerSettings(nobody, L"Eve", false, false);
    EXPECT_EQ(Slot(1).SlotType(), UI::SS_Open) << "a record without a player seats nobody";

    Click(*mSetup->Root(), "txtBtnBACK");
    mSetup->Update(16);
    Manager().Flush();
    EXPECT_FALSE(mSetup->IsActive());
    EXPECT_TRUE(Manager().IsActive("NewMainMenu"));
}

TEST_F(LegacyGameSetup, APersonClosesASlotAndStartsThroughTheRegionTree)
{
    UI::NewDropDownListBox* levels = mSetup->MapList();
    ClickThroughRegions(*levels);
    ASSERT_EQ(UI::NewDropDownListBox::ms_focusedDropDownListBox, levels);
    ClickThroughRegions(*levels->ListBox()->Items().back());
    EXPECT_EQ(UI::NewDropDownListBox::ms_focusedDropDownListBox, nullptr) << "the level list closes";
    ASSERT_EQ(mSetup->MaxPlayers(), 4u);
    UI::NewDropDownListBox* difficulty = Slot(1).DifficultyList();
    ClickThroughRegions(*difficulty);
    ASSERT_EQ(UI::NewDropDownListBox::ms_focusedDropDownListBox, difficulty) << "the list opens";
    ClickThroughRegions(*difficulty->ListBox()->Items().back());
    EXPECT_EQ(Slot(1).SlotType(), UI::SS_Closed);
    EXPECT_TRUE(mSetup->StartButton()->GetEnabled());
    ClickThroughRegions(*mSetup->StartButton());
    ASSERT_NE(GameSettings::Instance(), nullptr);
    EXPECT_TRUE(GameSettings::Instance()->getAlliedVictory()) << "the start filled the settings";
    EXPECT_EQ(GameSettings::Instance()->getGameRubric(), GameSettings::GR_SKIRMISH);
}

// Rules of the test's own beside the shipped ones, with `count` options of two values each.
std::string RulesWithOptions(const char* name, int count)
{
    std::string text = std::string("GameRulesName = \"") + name + "\"\nGameSetupOptions = {\n";
    for (int i = 0; i < count; ++i)
        text += "    { name = \"option" + std::to_string(i) + "\", locName = \"Option " + std::to_string(i) +
                "\", default = 0, choices = { \"Off\", \"0\", \"On\", \"1\" } },\n";
    return text + "}\n";
}

// Seven option drop-downs fit the options frame, eight show the more-options button, which then
// turns the frames: the first option frame after the game-type frame goes to the end.
TEST_F(LegacyGameSetup, SevenOptionsHideTheMoreOptionsButtonEightShowItAndItTurnsTheOptionFrames)
{
    QvTest::TempDir extra;
    QvTest::WriteFile(extra / "LevelData/Multiplayer/Seven.lua", RulesWithOptions("Seven", 7));
    QvTest::WriteFile(extra / "LevelData/Multiplayer/Eight.lua", RulesWithOptions("Eight", 8));
    ElementKit::FolderAlias rules("data", "rules of the test", extra.Path());
    ASSERT_TRUE(rules.Made());
    GameRulesLibrary::Startup();
    mSetup->InitializeSkirmish();
    const std::vector<std::wstring> offered = ItemTexts(mSetup->RulesList());
    struct Case {
        const wchar_t* rules;
        size_t options;
        bool more;
    };
    for (const Case& c : {Case{L"Seven", 7, false}, Case{L"Eight", 8, true}}) {
        const auto at = std::find(offered.begin(), offered.end(), c.rules);
        ASSERT_NE(at, offered.end()) << ::testing::PrintToString(offered);
        mSetup->RulesList()->SelectItem(static_cast<int>(at - offered.begin()));
        ASSERT_EQ(mSetup->OptionLists().size(), c.options) << Narrow(c.rules);
        EXPECT_EQ(mSetup->MoreOptionsButton()->GetVisible(), c.more) << Narrow(c.rules);
    }
    const std::vector<UI::InterfaceElement*> before = mSetup->OptionsFrame()->GetChildren();
    ASSERT_EQ(before.size(), 9u) << "the game-type frame and eight option frames";
    EXPECT_EQ(before[1]->GetName(), "frameOption_option0");
    Click(*mSetup->Root(), "txtBtnMOREOPTIONS");
    const std::vector<UI::InterfaceElement*> after = mSetup->OptionsFrame()->GetChildren();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.front(), before.front()) << "the game-type frame stays first";
    EXPECT_EQ(after[1], before[2]);
    EXPECT_EQ(after.back(), before[1]);
}

// The game type's "?" button shows the rules chosen at the time: their name and description.
TEST_F(LegacyGameSetup, TheGameInfoButtonShowsTheChosenRulesNameAndDescription)
{
    QvTest::TempDir extra;
    QvTest::WriteFile(extra / "LevelData/Multiplayer/Sieges.lua",
                      "GameRulesName = \"Sieges\"\nDescription = \"Hold the gate.\"\nGameSetupOptions = {}\n");
    ElementKit::FolderAlias rules("data", "rules of the test", extra.Path());
    ASSERT_TRUE(rules.Made());
    GameRulesLibrary::Startup();
    auto* info = Load<UI::GameTypeInfo>("GameTypeInfo", "GameTypeInfo");
    ASSERT_NE(info, nullptr);
    mSetup->InitializeSkirmish();
    Manager().Flush();
    const auto label = [&](const char* name) {
        auto* text = dynamic_cast<UI::NewTextLabel*>(info->FindNamedElement(name));
        return text != nullptr ? text->Text().GetText() : L"<none>";
    };
    const std::vector<std::wstring> offered = ItemTexts(mSetup->RulesList());
    struct Case {
        const wchar_t* rules;
        const wchar_t* description;
    } cases[] = {
        {L"Sieges", L"Hold the gate."},
        {L"Deathmatch", L"Destroy every enemy ship. The last fleet standing wins."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.rules));
        const auto at = std::find(offered.begin(), offered.end(), c.rules);
        ASSERT_NE(at, offered.end()) << ::testing::PrintToString(offered);
        mSetup->RulesList()->SelectItem(static_cast<int>(at - offered.begin()));
        Click(*mSetup->Root(), "btnGameInfo");
        EXPECT_TRUE(info->IsActive());
        EXPECT_EQ(label("lblTitle"), c.rules);
        EXPECT_EQ(label("lblDescription"), c.description);
        Manager().DeactivateScreen(info);
        Manager().Flush();
    }
}

// What the start put into the game settings, slot by slot: type, race, team, name, network id.
struct Seated {
    std::vector<std::string> players;
    uint16_t seed = 0;
    uint32_t maxPlayers = 0;
    int rubric = -1;
};

Seated SeatedNow()
{
    Seated seated;
    GameSettings& settings = *GameSettings::Instance();
    seated.seed = settings.getRandomSeed();
    seated.maxPlayers = settings.getMaxPlayers();
    seated.rubric = settings.getGameRubric();
    for (uint32_t i = 0; i < seated.maxPlayers; ++i) {
        const GameSettings::PlayerSlot& slot = settings.slot(i);
        seated.players.push_back(std::to_string(settings.getPlayerType(i)) + " race " + std::to_string(slot.race) +
                                 " team " + std::to_string(slot.team) + " " + Narrow(slot.name) + " id " +
                                 std::to_string(slot.hostId));
    }
    return seated;
}

// A multiplayer game's host and a joining client in one process, each screen over a staging area
// on its own session of the test's transport. The client cannot change the rules or an option and
// has no start button. The start's records (as the staging area hands them to every peer: the
// host's game record, then each slot's) seat the same players on both screens, and each peer's
// start fills equal settings: the seed, every slot's player, a random race resolved alike, the
// computer with slot 0's network id.
TEST_F(LegacyGameSetup, AHostAndAClientStartAMultiplayerGameWithEqualSettings)
{
    // The client's screen is the shipped one under a name of its own (its file's table renamed).
    std::string file = QvTest::ReadFile(LEGACY_DATA_FOLDER "/UI/NewUI/GameSetup.lua");
    const size_t table = file.find("\nGameSetup =");
    ASSERT_NE(table, std::string::npos);
    file.replace(table, 12, "\nGameSetupClient =");
    QvTest::TempDir extra;
    QvTest::WriteFile(extra / "UI/NewUI/GameSetupClient.lua", file);
    ElementKit::FolderAlias screens("data", "client screen of the test", extra.Path());
    GameSetup* client = dynamic_cast<GameSetup*>(
        Manager().LoadScreen("data:UI\\NewUI\\GameSetupClient.lua", "GameSetupClient", "GameSetup", true));
    ASSERT_NE(client, nullptr);
    std::vector<QvTest::MeshSession*> group;
    auto* hostSession = new QvTest::MeshSession;
    auto* clientSession = new QvTest::MeshSession;
    for (QvTest::MeshSession* session : {hostSession, clientSession}) {
        session->group = &group;
        group.push_back(session);
    }
    hostSession->join(10, true);
    hostSession->join(20, false);
    clientSession->join(20, false);
    clientSession->join(10, true);
    mSetup->InitializeMultiplayer(hostSession, 1);
    client->InitializeMultiplayer(clientSession, 1);
    ASSERT_NE(mSetup->Staging(), nullptr);
    ASSERT_NE(client->Staging(), nullptr);
    EXPECT_TRUE(mSetup->IsHost());
    EXPECT_FALSE(client->IsHost());
    EXPECT_EQ(client->GetScreenType(), 1);
    ASSERT_NE(client->RulesList(), nullptr);
    EXPECT_FALSE(client->RulesList()->GetEnabled()) << "the client cannot change the rules";
    EXPECT_TRUE(client->OptionLists().empty()) << "nor has it options of its own to change";
    ASSERT_FALSE(mSetup->OptionLists().empty()) << "the host's options, from its rules";
    EXPECT_TRUE(mSetup->RulesList()->GetEnabled() == false) << "the session's rules are the only ones";
    EXPECT_FALSE(client->StartButton()->GetVisible()) << "only the host starts";
    EXPECT_TRUE(mSetup->StartButton()->GetVisible());

    // The host's game on the four-player level: itself, the client with the random race, a
    // computer, a closed slot.
    ChooseLevel(4);
    const uint32_t random = Race::GetRaceCount() - 1;
    StagingArea::HostSettings host;
    mSetup->Slot(2)->MakeCPUPlayer();
    mSetup->Slot(3)->MakeClosed();
    mSetup->FillHostSettings(host);
    host.slotTypes[0] = host.slotTypes[1] = UI::SS_Human;
    host.randomSeed = 4242;
    std::vector<StagingArea::PlayerSettings> records;
    for (uint32_t i = 0; i < 4; ++i) {
        StagingArea::PlayerSettings record(i);
        record.team = i;
        record.race = i == 1 ? random : 1 + i % 2;
        record.playerId = i == 0 ? 10 : i == 1 ? 20 : 0;
        records.push_back(record);
    }
    const std::wstring names[] = {L"Ada", L"Bea", L"", L""};
    std::vector<Seated> seated;
    for (GameSetup* screen : {mSetup, client}) {
        SCOPED_TRACE(screen->GetName());
        const uint32_t local = screen == mSetup ? 10 : 20;
        {
            // Only the client mirrors the host's rules, options and level (not yet built: marked).
            QvTest::StandInRecorder calls;
            screen->OnNetHostSettings(host);
            EXPECT_EQ(calls.count("GameSetup::UpdateClientHostSettings"), screen == client ? 1u : 0u);
        }
        for (uint32_t i = 0; i < 4; ++i)
            screen->OnNetPlayerSettings(records[i], names[i].c_str(), records[i].playerId == local, i == 0);
        EXPECT_EQ(screen->MaxPlayers(), 4u);
        EXPECT_EQ(screen->Slot(0)->SlotType(), UI::SS_Human);
        EXPECT_EQ(screen->Slot(1)->SlotType(), UI::SS_Human);
        EXPECT_EQ(screen->Slot(1)->PlayerName(), L"Bea");
        EXPECT_EQ(screen->Slot(2)->SlotType(), UI::SS_Computer);
        EXPECT_EQ(screen->Slot(3)->SlotType(), UI::SS_Closed);
        EXPECT_EQ(screen->Slot(screen == mSetup ? 0 : 1)->IsLocal(), true);
        screen->ApplyGameSettings();
        seated.push_back(SeatedNow());
    }
    EXPECT_EQ(seated[0].rubric, GameSettings::GR_MULTIPLAYER);
    EXPECT_EQ(seated[0].seed, 4242);
    EXPECT_EQ(seated[1].seed, seated[0].seed);
    EXPECT_EQ(seated[1].maxPlayers, 4u);
    EXPECT_EQ(seated[1].players, seated[0].players);
    ASSERT_EQ(seated[0].players.size(), 4u);
    EXPECT_EQ(seated[0].players[0], std::to_string(GameSettings::PST_Human) + " race 1 team 0 Ada id 10");
    EXPECT_TRUE(seated[0].players[1].find(" race 1 team 1 Bea id 20") != std::string::npos ||
                seated[0].players[1].find(" race 2 team 1 Bea id 20") != std::string::npos)
        << "the random race resolved to a race: " << seated[0].players[1];
    EXPECT_EQ(seated[0].players[2], std::to_string(GameSettings::PST_Computer) + " race 1 team 2 CPU 2 id 10")
        << "the computer runs on slot 0's player";
    EXPECT_NE(GameSettings::Instance()->getPlayerType(3), GameSettings::PST_Computer);
    EXPECT_NE(GameSettings::Instance()->getPlayerType(3), GameSettings::PST_Human);
}

// The setup screen of a four-player skirmish with its last slot closed, and the player setup opened
// over it from the local player's emblem, drawn from the shipped descriptions, style sheet and art.
TEST_F(LegacyGameSetup, TheSetupAndThePlayerSetupOverItAreDrawnAsTheirReferences)
{
    ChooseLevel(4);
    Slot(3).MakeClosed();
    mSetup->Update(16);
    EXPECT_EQ(ElementKit::CountReports("Unable to retrieve"), 0) << "every picture loaded";
    EXPECT_EQ(RglKit::CompareWithReference(Draw(), UIWindowKit::kFrameWidth, UIWindowKit::kFrameHeight, MENU_REFERENCES,
                                           "legacy_game_setup_four_players"),
              "");
    PlayerSlotFrame::OnEmblemClicked(Slot(0).FindNamedElement("frmPlayerInfoLocal"), 0, 0, 1);
    Manager().Flush();
    ASSERT_TRUE(Manager().IsActive("PlayerSetup"));
    EXPECT_EQ(RglKit::CompareWithReference(Draw(), UIWindowKit::kFrameWidth, UIWindowKit::kFrameHeight, MENU_REFERENCES,
                                           "legacy_player_setup_over_game_setup"),
              "");
}

TEST_F(LegacyGameSetup, AFormatTextThatMisfitsItsValuesLeavesThemOutAndIsTracedOnceByFileAndKey)
{
    struct Case {
        const char* key;
        const wchar_t* format;
        std::wstring shown;
        bool misfit;
    };
    const Case cases[] = {
        {"levelString", L"(%d) %S", L"(4) Rock", false},
        {"levelStringNarrow", L"(%d) %s", L"(4) ", true},
        {"levelStringBeyond", L"(%d) %S %d %x", L"(4) Rock  ", true},
        {"levelStringUnlike", L"%S players", L" players", true},
    };
    for (const Case& c : cases) {
        const luasubtitle::FormatArg args[] = {{luasubtitle::FormatArg::Number, nullptr, nullptr, 4.0},
                                                {luasubtitle::FormatArg::Wide, nullptr, L"Rock", 0.0}};
        ElementKit::Reports().clear();
        for (int twice = 0; twice < 2; ++twice)
            EXPECT_EQ(luasubtitle::FormatScreenText("GameSetup.lua", c.key, c.format, args, 2, 128), c.shown) << c.key;
        size_t traced = 0;
        for (const std::string& line : ElementKit::Reports())
            traced += line.find("GameSetup.lua") != std::string::npos && line.find(c.key) != std::string::npos;
        EXPECT_EQ(traced, c.misfit ? 1u : 0u) << c.key;
    }
    EXPECT_EQ(luasubtitle::FormatScreenText("GameSetup.lua", "levelString", L"%S", nullptr, 0, 2), L"");
}

}  // namespace LegacyGameSetupTests
