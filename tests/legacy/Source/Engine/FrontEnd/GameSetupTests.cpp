// The legacy game setup screen loaded from the shipped description over the shipped rules and
// levels, with a profile of the test's own: a skirmish's six slots from the level and the profile,
// the levels by their text, the slot types each slot offers, the start button's rule, unique start
// positions, the rules chosen again, the settings the start fills and what the profile keeps; its
// network side: the host's announcement to the lobby and the session's limit over a loopback
// session, a client's mirror of the host's record, the staging callbacks, the chat's layouts and
// lines, the departed host and the lost lobby, the lobby's events handed to a started game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/FrontEnd/ChatUI.h"
#include "Source/Engine/FrontEnd/GameResult.h"
#include "Source/Engine/FrontEnd/GameSetup.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/FrontEnd/LobbyAutoFill.h"
#include "Source/Engine/FrontEnd/LobbyLAN.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/Multiplayer/LobbyScreen.h"
#include "Source/Engine/GameObj.h"
#include "Source/Engine/GameOptions.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/MD5Order.h"
#include "Source/Engine/Menus/GameTypeInfo.h"
#include "Source/Engine/Menus/PlayerSetup.h"
#include "Source/Engine/Race.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/DestinationTextInput.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/FormatLocalised.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "tests/Support/LegacyFrontEndKit.h"
#include "tests/Support/Net/LoopbackDirectPlay.h"
#include "tests/legacy/Source/Engine/Network/LoopbackMatchKit.h"
#include "tests/legacy/Source/Engine/Network/MeshSession.h"

namespace LegacyGameSetupTests {

using UI::GameSetup;
using UI::PlayerSlotFrame;

// Gives the entries' internal names in list order, not the texts shown, so a comparison doesn't
// depend on the language. The order matters to callers: back() on the result is the list's last
// entry. The list pointer is not checked, so the caller must pass a loaded list.
std::vector<std::string> ItemNames(const UI::NewDropDownListBox* list)
{
    std::vector<std::string> names;
    for (const UI::ListBoxItem* item : list->ListBox()->Items())
        names.push_back(item->GetName());
    return names;
}

// Converts character by character, so the result is faithful only for characters that fit a char.
// That is enough for the plain texts of these tests, which use it for trace messages and for
// comparing with narrow strings.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Gives the texts as shown. Position i in the result is index i in the list, and ChooseLevel and
// the tests that pick rules rely on this when they turn a found text into the argument of
// SelectItem.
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
        // The base fixture comes first, because Load and Manager() below belong to it. The
        // skirmish is filled in before the screen is activated, so each test begins with a
        // populated, active setup screen.
        LegacyFrontEndKit::ScreensTest::SetUp();
        // The player setup and the main menu are loaded because the setup screen leads to them:
        // clicking the local emblem opens the first, and leaving a skirmish activates the second.
        // The tests look both up by these names.
        Load<UI::PlayerSetup>("PlayerSetup", "PlayerSetup");
        Load<UI::NewUIScreen>("NewMainMenu", "UIScreen");
        mSetup = Load<GameSetup>("GameSetup", "GameSetup");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests may use mSetup
        // without checking it again.
        ASSERT_NE(mSetup, nullptr);
        mSetup->InitializeSkirmish();
        Manager().ActivateScreen(mSetup, UI::ST_Add);
        Manager().Flush();
    }
    // The level entry of that many players chosen in the map list.
    void ChooseLevel(int players)
    {
        const std::vector<std::wstring> texts = ItemTexts(mSetup->MapList());
        // rfind with start position 0 can match only at the beginning, so this is a prefix test.
        // For players = 4 the prefix is "(4)", which fits "(4) Four-way skirmish" at index 1, and
        // SelectItem(1) follows. The loop doesn't stop at a match, so with two levels of that size
        // the later one would stay chosen.
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i].rfind(L"(" + std::to_wstring(players) + L")", 0) == 0)
                mSetup->MapList()->SelectItem(static_cast<int>(i));
        // Catches a size that no level has, since the previous choice would then still stand. An
        // ASSERT in a helper returns from the helper alone: the test is marked failed but its body
        // goes on.
        ASSERT_EQ(mSetup->MaxPlayers(), static_cast<uint32_t>(players));
    }
    // Dereferences without a check, so i has to be a slot index below GameSetup::kSlots.
    PlayerSlotFrame& Slot(int i) { return *mSetup->Slot(i); }

    // Set by SetUp from the screen loader. The fixture doesn't delete it.
    GameSetup* mSetup = nullptr;
};

TEST_F(LegacyGameSetup, ASkirmishSeatsThePlayerAndComputersInTheLevelsSlotsAndListsLevelsByText)
{
    // The whole list is compared, so the order counts too: the two-player level comes before the
    // four-player one. APersonClosesASlotAndStartsThroughTheRegionTree depends on this when it
    // clicks the last entry to get four players.
    EXPECT_EQ(ItemTexts(mSetup->MapList()), (std::vector<std::wstring>{L"(2) Duel across the field", L"(4) Four-way skirmish"}));
    EXPECT_EQ(mSetup->SelectedGameType(), 0);
    EXPECT_EQ(mSetup->OptionLists().size(), 2u) << "the shipped rules show two options";
    EXPECT_FALSE(mSetup->MoreOptionsButton()->GetVisible()) << "two options fit";
    ChooseLevel(4);
    EXPECT_EQ(Slot(0).SlotType(), UI::SS_Human);
    EXPECT_TRUE(Slot(0).IsLocal());
    // Starts at 1 because slot 0 holds the local player. A computer's name carries its slot index,
    // not a running count of computers: slot 3 is "CPU 3" whatever sits in slots 1 and 2.
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(Slot(i).SlotType(), UI::SS_Computer) << i;
        EXPECT_EQ(Slot(i).PlayerName(), L"CPU " + std::to_wstring(i)) << i;
    }
    // Goes over every slot of the screen, not just the level's. With four players slots 0 to 3
    // must show and the rest must be hidden.
    for (int i = 0; i < GameSetup::kSlots; ++i)
        EXPECT_EQ(Slot(i).IsSlotVisible(), i < 4) << i;
    // Fewer players hide the slots beyond them.
    ChooseLevel(2);
    // Slots 2 and 3 were visible a moment ago, so this pass shows that a smaller level takes slots
    // away and doesn't merely leave new ones unshown.
    for (int i = 0; i < GameSetup::kSlots; ++i)
        EXPECT_EQ(Slot(i).IsSlotVisible(), i < 2) << i;
}

TEST_F(LegacyGameSetup, EachSlotTypeOffersItsOwnTransitions)
{
    ChooseLevel(4);
    PlayerSlotFrame& slot = Slot(1);
    // Each case holds a pointer to the member function that puts the slot into its state, together
    // with the exact entries, in order, that the slot's list must then offer.
    struct Case {
        const char* name;
        void (PlayerSlotFrame::*make)();
        std::vector<std::string> offered;
    };
    const Case cases[] = {
        {"closed", &PlayerSlotFrame::MakeClosed, {"Closed", "CPU"}},
        {"open", &PlayerSlotFrame::MakeOpen, {"Human", "CPU", "Closed"}},
    };
    // Both cases act on the same slot, one after the other. An entry left over from the closed
    // state would therefore show up in the comparison for the open state.
    for (const Case& c : cases) {
        (slot.*c.make)();
        EXPECT_EQ(ItemNames(slot.SlotList()), c.offered) << c.name;
        EXPECT_TRUE(slot.SlotList()->GetVisible()) << c.name;
    }
    slot.MakeCPUPlayer();
    EXPECT_FALSE(slot.SlotList()->GetVisible()) << "a computer slot changes through its difficulty list";
    EXPECT_TRUE(slot.DifficultyList()->GetVisible());
    // The list mixes two kinds of entries: four set a difficulty, and the fifth changes the type
    // of the slot. Code that treats a list index as a difficulty has to keep the last one apart.
    EXPECT_EQ(ItemNames(slot.DifficultyList()).size(), 5u) << "four difficulties and closing in a skirmish";
    EXPECT_EQ(ItemNames(slot.DifficultyList()).back(), "Closed");
    // The closing entry of a computer slot closes it.
    UI::ListBoxItem* closing = slot.DifficultyList()->ListBox()->Items().back();
    // The change handler is static and gets nothing but the chosen entry, so it has to find the
    // slot and the list from that entry. Calling it directly tests this path without opening the
    // list.
    PlayerSlotFrame::OnListBoxChange(closing);
    EXPECT_EQ(slot.SlotType(), UI::SS_Closed);
}

TEST_F(LegacyGameSetup, StartNeedsTwoTeamsAndInANetworkGameTwoReadyHumans)
{
    ChooseLevel(4);
    // The vectors are indexed by slot and need four elements each, since the loop below reads
    // c.types[i] and c.teams[i] for i from 0 to 3.
    struct Case {
        const char* name;
        std::vector<UI::SlotStatus> types;
        std::vector<uint32_t> teams;
        bool network;
        bool enabled;
    };
    using S = UI::SlotStatus;
    // Teams count for occupied slots only: the first case lists teams 0 to 3 but has one occupied
    // slot, so there is one team and no start. The third has computers on teams 1 and 2, which is
    // enough without a human. The last also has two teams, 0 and 1, but its single human is too
    // few for a network game.
    const Case cases[] = {
        {"every slot but one closed", {UI::SS_Human, UI::SS_Closed, UI::SS_Closed, UI::SS_Closed}, {0, 1, 2, 3}, false, false},
        {"everybody on one team", {UI::SS_Human, UI::SS_Computer, UI::SS_Computer, UI::SS_Computer}, {2, 2, 2, 2}, false, false},
        {"two computers on two teams", {UI::SS_Closed, UI::SS_Computer, UI::SS_Computer, UI::SS_Closed}, {0, 1, 2, 3}, false, true},
        {"a single human in a network game", {UI::SS_Human, UI::SS_Computer, UI::SS_Closed, UI::SS_Closed}, {0, 1, 2, 3}, true, false},
    };
    for (const Case& c : cases) {
        // Every case sets type, team and record of all four slots, so no case inherits anything
        // from the one before.
        for (int i = 0; i < 4; ++i) {
            const S type = c.types[i];
            type == UI::SS_Human ? Slot(i).MakeHumanPlayer(L"Ada", true)
                                 : type == UI::SS_Computer ? Slot(i).MakeCPUPlayer() : Slot(i).MakeClosed();
            Slot(i).SetPlayerTeam(c.teams[i]);
            // The slot's controls are written into a record, which is then completed and handed
            // back to the slot as if it had come over the network. After that the slot's controls
            // and its stored record agree on the type and team just set.
            StagingArea::PlayerSettings record(0);
            Slot(i).FillPlayerSettings(record);
            record.index = static_cast<uint32_t>(i);
            // The id separates a seated person from the rest: a human slot gets a non-zero id,
            // while 0 means that no network player belongs to the record.
            record.playerId = type == UI::SS_Human ? 7u : 0u;
            Slot(i).OnNetPlayerSettings(record, Slot(i).PlayerName());
        }
        // The call returns the result and also applies it to the button. Both are checked, since a
        // caller may use either one.
        EXPECT_EQ(mSetup->UpdateStartButton(c.network), c.enabled) << c.name;
        EXPECT_EQ(mSetup->StartButton()->GetEnabled(), c.enabled) << c.name;
    }
}

TEST_F(LegacyGameSetup, AStartPositionTakenFromAnotherSlotGivesThatSlotTheOldOne)
{
    ChooseLevel(4);
    // Settles the positions at 0, 1, 2, 3 before the change. When slot 2 then asks for 0, slots 0
    // and 2 both claim it. The second call lets the slot that asked keep 0 and hands slot 0 the
    // freed 2, which gives 2, 1, 0, 3. Slots 1 and 3 are not involved and must not move.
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
    // Picks a value other than the first, so that a rebuild of the lists would be noticed.
    // Choosing game type 0 again, which is already chosen, must leave this selection alone.
    mSetup->OptionLists()[0]->SelectItem(2);
    mSetup->OnGameTypeSelect(0);
    EXPECT_EQ(mSetup->OptionLists()[0]->ListBox()->GetSelectedIndex(), 2) << "the chosen rules again: nothing rebuilt";
    mSetup->GameSetupStoreOptionsInProfile();
    // One character longer than the length passed below and filled with zeros, so the text is
    // terminated even if all 350 characters are used.
    char stored[351] = {};
    ASSERT_TRUE(Profile().GetGameSetting("Deathmatch", "resources", stored, 350));
    // The profile keeps the option's value under the name of the rules and the name of the option,
    // as text.
    EXPECT_STREQ(stored, "2");
    // A stored value that names no value of the option gives its default.
    Profile().SetGameSetting("Deathmatch", "unitcaps", "Gigantic");
    // The lists are dropped and then built again, so the selections seen afterwards come from the
    // profile and not from the old controls. "resources" returns to index 2 from its stored "2",
    // while "Gigantic" fits no value of "unitcaps" and gives index 0.
    mSetup->ClearGameOptions();
    mSetup->LoadGameOptions();
    ASSERT_EQ(mSetup->OptionLists().size(), 2u);
    EXPECT_EQ(mSetup->OptionLists()[0]->ListBox()->GetSelectedIndex(), 2) << "resources from the profile";
    EXPECT_EQ(mSetup->OptionLists()[1]->ListBox()->GetSelectedIndex(), 0) << "unit caps at their default";
    // One option frame after the game-type frame: scrolling changes nothing.
    UI::InterfaceElement* frame = mSetup->OptionsFrame();
    // RemoveChildR detaches the frame and returns it, and the delete then frees it, so the parent
    // no longer lists a frame that is gone. Two children remain: the game-type frame and one
    // option frame.
    delete frame->RemoveChildR(frame->GetChildren().back());
    // A copy, not a reference, because the click could reorder the children and a reference would
    // change along with them.
    const std::vector<UI::InterfaceElement*> before = frame->GetChildren();
    GameSetup::OnMoreOptionsClicked(mSetup->MoreOptionsButton());
    EXPECT_EQ(frame->GetChildren(), before);
}

TEST_F(LegacyGameSetup, StartingFillsTheSkirmishsSettingsAndTheProfileKeepsTheSlots)
{
    ChooseLevel(4);
    // The changes are made through the slots' controls alone. Slot 3's record still says race 0
    // afterwards, and ApplyGameSettings is the step that carries the controls into the records and
    // on into the game settings. Reading a record before that step gives old values.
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
    // A closed slot has to be neither human nor computer. Testing against one of the two would let
    // the other through.
    EXPECT_NE(settings->getPlayerType(1), GameSettings::PST_Human);
    EXPECT_NE(settings->getPlayerType(1), GameSettings::PST_Computer) << "a closed slot seats nobody";
    EXPECT_EQ(settings->getPlayerType(2), GameSettings::PST_Computer);
    EXPECT_EQ(settings->slot(2).name, L"CPU 2");
    EXPECT_EQ(settings->slot(3).race, 1);
    EXPECT_EQ(settings->slot(2).badge, "builtin:badges\\default.tga");
    EXPECT_EQ(mSetup->HostSettings().slotTypes[1], UI::SS_Closed);

    mSetup->GameSetupStoreOptionsInProfile();
    // Starts as true, the opposite of what is expected for slot 1, so the false has to come from
    // the profile. The numbers start at -1 for the same reason.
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
    // Index 7 is beyond the last slot, 5. The record does carry a player id, so the index is the
    // one reason to ignore it, and no slot may take the name.
    StagingArea::PlayerSettings stray(7);
    stray.playerId = 99;
    mSetup->OnNetPlayerSettings(stray, L"Eve", false, false);
    for (int i = 0; i < GameSetup::kSlots; ++i)
        EXPECT_NE(Slot(i).PlayerName(), L"Eve") << i;
    Slot(1).MakeOpen();
    // The opposite case: a valid slot index, but a record that keeps its initial player id. The
    // name passed with it must not be enough to seat somebody.
    StagingArea::PlayerSettings nobody(1);
    mSetup->OnNetPlayerSettings(nobody, L"Eve", false, false);
    EXPECT_EQ(Slot(1).SlotType(), UI::SS_Open) << "a record without a player seats nobody";

    // Leaving takes three steps: the click asks to go back, the next Update acts on the request,
    // and Flush lets the screen manager finish the change. The checks on active screens hold after
    // the last step.
    Click(*mSetup->Root(), "txtBtnBACK");
    mSetup->Update(16);
    Manager().Flush();
    EXPECT_FALSE(mSetup->IsActive());
    EXPECT_TRUE(Manager().IsActive("NewMainMenu"));
}

TEST_F(LegacyGameSetup, APersonClosesASlotAndStartsThroughTheRegionTree)
{
    UI::NewDropDownListBox* levels = mSetup->MapList();
    // Sends the click through the screen's regions instead of straight to the element, so the
    // element must really be reachable where it is drawn. Opening a list is part of the test,
    // because its entries can't be clicked this way before it is open.
    ClickThroughRegions(*levels);
    // The focused list is a static member, shared by all drop-downs, so one at most is open at a
    // time. Null means that none is.
    ASSERT_EQ(UI::NewDropDownListBox::ms_focusedDropDownListBox, levels);
    ClickThroughRegions(*levels->ListBox()->Items().back());
    EXPECT_EQ(UI::NewDropDownListBox::ms_focusedDropDownListBox, nullptr) << "the level list closes";
    ASSERT_EQ(mSetup->MaxPlayers(), 4u);
    UI::NewDropDownListBox* difficulty = Slot(1).DifficultyList();
    ClickThroughRegions(*difficulty);
    ASSERT_EQ(UI::NewDropDownListBox::ms_focusedDropDownListBox, difficulty) << "the list opens";
    // The last difficulty entry is the one that closes the slot. The human in slot 0 and the
    // computers in slots 2 and 3 remain, so the start button must stay enabled.
    ClickThroughRegions(*difficulty->ListBox()->Items().back());
    EXPECT_EQ(Slot(1).SlotType(), UI::SS_Closed);
    EXPECT_TRUE(mSetup->StartButton()->GetEnabled());
    ClickThroughRegions(*mSetup->StartButton());
    // No Update stands between the click and this check: the button's handler itself fills the
    // settings. The other tests reach the same code by calling ApplyGameSettings.
    ASSERT_NE(GameSettings::Instance(), nullptr);
    EXPECT_TRUE(GameSettings::Instance()->getAlliedVictory()) << "the start filled the settings";
    EXPECT_EQ(GameSettings::Instance()->getGameRubric(), GameSettings::GR_SKIRMISH);
}

// Rules of the test's own beside the shipped ones, with `count` options of two values each.
std::string RulesWithOptions(const char* name, int count)
{
    // Builds the text of a rules file. The choices are pairs of a shown label and its value, so
    // "Off" stands for "0" and "On" for "1". With count 2 the options are named option0 and
    // option1, and with count 0 the option table is empty but still valid.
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
    // Declared before the folder alias, so it is destroyed after it: the alias must not outlast
    // the folder it points to.
    QvTest::TempDir extra;
    QvTest::WriteFile(extra / "LevelData/Multiplayer/Seven.lua", RulesWithOptions("Seven", 7));
    QvTest::WriteFile(extra / "LevelData/Multiplayer/Eight.lua", RulesWithOptions("Eight", 8));
    ElementKit::FolderAlias rules("data", "rules of the test", extra.Path());
    ASSERT_TRUE(rules.Made());
    // The rules are read here, so the files and the alias have to exist first. InitializeSkirmish
    // must follow, since it fills the screen's list from the library. In another order the two new
    // rules would not be offered.
    GameRulesLibrary::Startup();
    mSetup->InitializeSkirmish();
    const std::vector<std::wstring> offered = ItemTexts(mSetup->RulesList());
    struct Case {
        const wchar_t* rules;
        size_t options;
        bool more;
    };
    // The order matters to the rest of the test. "Eight" comes last and so stays chosen, and the
    // frames examined after the loop belong to it.
    for (const Case& c : {Case{L"Seven", 7, false}, Case{L"Eight", 8, true}}) {
        const auto at = std::find(offered.begin(), offered.end(), c.rules);
        ASSERT_NE(at, offered.end()) << ::testing::PrintToString(offered);
        // The distance from the start of the text list is the index of the entry in the drop-down,
        // because ItemTexts keeps the list's order.
        mSetup->RulesList()->SelectItem(static_cast<int>(at - offered.begin()));
        ASSERT_EQ(mSetup->OptionLists().size(), c.options) << Narrow(c.rules);
        EXPECT_EQ(mSetup->MoreOptionsButton()->GetVisible(), c.more) << Narrow(c.rules);
    }
    const std::vector<UI::InterfaceElement*> before = mSetup->OptionsFrame()->GetChildren();
    // Nine is one frame for the game type plus one for each of the eight options. The game-type
    // frame is child 0, which makes option0 child 1.
    ASSERT_EQ(before.size(), 9u) << "the game-type frame and eight option frames";
    EXPECT_EQ(before[1]->GetName(), "frameOption_option0");
    Click(*mSetup->Root(), "txtBtnMOREOPTIONS");
    const std::vector<UI::InterfaceElement*> after = mSetup->OptionsFrame()->GetChildren();
    ASSERT_EQ(after.size(), before.size());
    // One click is a rotation by one that leaves child 0 out: type, o0, o1 to o7 becomes type, o1
    // to o7, o0. So the new child 1 is the old child 2, and the old child 1 is last. Eight clicks
    // would bring back the first order.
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
    // The button opens this screen, so it has to be loaded before the first click.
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
    // The same screen object is used for both rules. The second pass therefore shows that title
    // and description are filled in on each opening and not just on the first.
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.rules));
        const auto at = std::find(offered.begin(), offered.end(), c.rules);
        ASSERT_NE(at, offered.end()) << ::testing::PrintToString(offered);
        mSetup->RulesList()->SelectItem(static_cast<int>(at - offered.begin()));
        Click(*mSetup->Root(), "btnGameInfo");
        EXPECT_TRUE(info->IsActive());
        EXPECT_EQ(label("lblTitle"), c.rules);
        EXPECT_EQ(label("lblDescription"), c.description);
        // Closed again before the next case, so that IsActive there is the result of that case's
        // click.
        Manager().DeactivateScreen(info);
        Manager().Flush();
    }
}

// What the start put into the game settings, slot by slot: type, race, team, name, network id.
struct Seated {
    // One text per slot, so two peers can be compared with a single vector comparison and a
    // failure prints the slot that differs.
    std::vector<std::string> players;
    uint16_t seed = 0;
    uint32_t maxPlayers = 0;
    int rubric = -1;
};

Seated SeatedNow()
{
    Seated seated;
    // The game settings are one object for the whole process, and in a test with two screens each
    // start overwrites them. The values are copied out for this reason: a snapshot must be taken
    // after one screen's ApplyGameSettings and before the other's. The settings must already
    // exist.
    GameSettings& settings = *GameSettings::Instance();
    seated.seed = settings.getRandomSeed();
    seated.maxPlayers = settings.getMaxPlayers();
    seated.rubric = settings.getGameRubric();
    for (uint32_t i = 0; i < seated.maxPlayers; ++i) {
        const GameSettings::PlayerSlot& slot = settings.slot(i);
        // Each field is labelled, for example "race 1 team 0 Ada id 10" after the number of the
        // player type. The tests match these texts literally, so the format and the expectations
        // have to change together.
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
    // The leading newline ties the search to the start of a line, so the name inside other text is
    // not touched. The searched text is 12 characters long: the newline, nine letters, a space and
    // the equals sign. The replace below takes out exactly that many.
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
        // Both sessions hold a pointer to the same vector, and through it each can find its peer.
        session->group = &group;
        group.push_back(session);
    }
    // Each session is told of its own player first and of the other one second. The flag marks the
    // host, so player 10 carries true in both sessions, while the order makes 10 local in one and
    // 20 local in the other.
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
    // The random race is the last one in the list of races. It is a choice on the setup screen and
    // not a race to play, so it must have been replaced by a real one once the game settings are
    // filled.
    const uint32_t random = Race::GetRaceCount() - 1;
    StagingArea::HostSettings host;
    mSetup->Slot(2)->MakeCPUPlayer();
    mSetup->Slot(3)->MakeClosed();
    // Takes the level, rules, options and slots from the host's screen. The types of slots 0 and 1
    // are then set by hand, because the two human players arrive through the records below. The
    // fixed seed makes the run repeatable and gives both peers the same basis for the random race.
    mSetup->FillHostSettings(host);
    host.slotTypes[0] = host.slotTypes[1] = UI::SS_Human;
    host.randomSeed = 4242;
    std::vector<StagingArea::PlayerSettings> records;
    for (uint32_t i = 0; i < 4; ++i) {
        StagingArea::PlayerSettings record(i);
        record.team = i;
        // The remainder is taken first, so slots 0 and 2 get race 1 and slot 3 gets race 2, while
        // slot 1 keeps the random race. The ids are 10 and 20 for the two people and 0 for the
        // computer and the closed slot.
        record.race = i == 1 ? random : 1 + i % 2;
        record.playerId = i == 0 ? 10 : i == 1 ? 20 : 0;
        records.push_back(record);
    }
    const std::wstring names[] = {L"Ada", L"Bea", L"", L""};
    std::vector<Seated> seated;
    // The host's screen goes first, since the checks on the client compare it with the state the
    // host's screen is in.
    for (GameSetup* screen : {mSetup, client}) {
        SCOPED_TRACE(screen->GetName());
        const uint32_t local = screen == mSetup ? 10 : 20;
        // Only the client mirrors the host's rules, options and level: its own options come then.
        screen->OnNetHostSettings(host);
        EXPECT_EQ(screen->OptionLists().size(), mSetup->OptionLists().size());
        EXPECT_EQ(MD5Compare(screen->LevelHash(), mSetup->LevelHash()), 0);
        // The same records go to both screens. Only the local flag differs, as it compares the
        // record's id with this screen's own, and slot 0 is marked as the host's on both.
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
        // Has to follow this screen's start directly, because the next pass writes the same
        // settings object again.
        seated.push_back(SeatedNow());
    }
    EXPECT_EQ(seated[0].rubric, GameSettings::GR_MULTIPLAYER);
    EXPECT_EQ(seated[0].seed, 4242);
    EXPECT_EQ(seated[1].seed, seated[0].seed);
    EXPECT_EQ(seated[1].maxPlayers, 4u);
    EXPECT_EQ(seated[1].players, seated[0].players);
    ASSERT_EQ(seated[0].players.size(), 4u);
    EXPECT_EQ(seated[0].players[0], std::to_string(GameSettings::PST_Human) + " race 1 team 0 Ada id 10");
    // Which of the two races comes out depends on the seed, so both are accepted here. That the
    // peers agree on it is covered by comparing the two player lists above.
    EXPECT_TRUE(seated[0].players[1].find(" race 1 team 1 Bea id 20") != std::string::npos ||
                seated[0].players[1].find(" race 2 team 1 Bea id 20") != std::string::npos)
        << "the random race resolved to a race: " << seated[0].players[1];
    // The record of slot 2 carried an empty name and the id 0. The name therefore comes from the
    // slot itself, and the id 10 is that of the player in slot 0.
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
    // Checked before the picture is compared, so that a picture that failed to load is named as
    // such and not just seen as a difference in the drawing.
    EXPECT_EQ(ElementKit::CountReports("Unable to retrieve"), 0) << "every picture loaded";
    // The comparison returns an empty text when drawing and reference agree. Otherwise the text it
    // returns appears in the failure message.
    EXPECT_EQ(RglKit::CompareWithReference(Draw(), UIWindowKit::kFrameWidth, UIWindowKit::kFrameHeight, MENU_REFERENCES,
                                           "legacy_game_setup_four_players"),
              "");
    // Calls the static click handler with the local player's frame, from which it must find the
    // slot. The opened screen is drawn on top of the setup, so the second reference contains both.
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
    // All cases get the values 4 and wide "Rock". "%S" takes the wide text, while "%s" doesn't fit
    // it and stays empty: "(4) ". In the third case "%d" and "%x" have no values left, and just
    // the two spaces before them remain. In the last, "%S" meets the number and is left out, so
    // the text begins with a space.
    const Case cases[] = {
        {"levelString", L"(%d) %S", L"(4) Rock", false},
        {"levelStringNarrow", L"(%d) %s", L"(4) ", true},
        {"levelStringBeyond", L"(%d) %S %d %x", L"(4) Rock  ", true},
        {"levelStringUnlike", L"%S players", L" players", true},
    };
    for (const Case& c : cases) {
        const luasubtitle::FormatArg args[] = {{luasubtitle::FormatArg::Number, nullptr, nullptr, 4.0},
                                                {luasubtitle::FormatArg::Wide, nullptr, L"Rock", 0.0}};
        // The reports are cleared per case because the key "levelString" is also the beginning of
        // the other keys, so a line left from another case could be counted by mistake.
        ElementKit::Reports().clear();
        // Formats the same text twice. The second result must equal the first, but a misfit must
        // not be reported a second time, or a text drawn again and again would flood the log.
        for (int twice = 0; twice < 2; ++twice)
            EXPECT_EQ(luasubtitle::FormatScreenText("GameSetup.lua", c.key, c.format, args, 2, 128), c.shown) << c.key;
        size_t traced = 0;
        // Adds 1 for a line that names both the file and the key, so the report has to tell a
        // translator where the faulty text is.
        for (const std::string& line : ElementKit::Reports())
            traced += line.find("GameSetup.lua") != std::string::npos && line.find(c.key) != std::string::npos;
        EXPECT_EQ(traced, c.misfit ? 1u : 0u) << c.key;
    }
    // The smallest case: a placeholder, no values at all and a limit of two characters. The null
    // argument pointer goes with a count of 0.
    EXPECT_EQ(luasubtitle::FormatScreenText("GameSetup.lua", "levelString", L"%S", nullptr, 0, 2), L"");
}


// A game from the command line: slot 0 takes the current profile's name (at most 32 characters),
// a missing slot becomes a computer player.
TEST_F(LegacyGameSetup, ACommandLineGamesFirstSlotTakesTheCurrentProfilesName)
{
    ChooseLevel(4);
    // The start creates and fills the settings on which the automatic filling then works. Slot 0's
    // name and slot 3's type are changed afterwards to put them into the state to be filled in.
    mSetup->ApplyGameSettings();
    GameSettings* settings = GameSettings::Instance();
    ASSERT_NE(settings, nullptr);
    settings->slot(0).name = L"NoName";
    settings->slot(3).type = GameSettings::PST_Missing;
    Lobby_AutoFillGameSettings();
    EXPECT_EQ(settings->slot(0).name, L"Ada") << "the current profile's name";
    EXPECT_EQ(settings->getPlayerType(3), GameSettings::PST_Computer);
    // Written without a space, unlike the "CPU 3" that the setup screen gives to the same slot.
    // The two names are made in different places.
    EXPECT_EQ(settings->slot(3).name, L"CPU3");
}

// ---- the network side ----

std::string Param(const LobbySessionDesc& description, const char* name)
{
    const wchar_t* value = description.FindParam(name);
    return value != nullptr ? Narrow(value) : "<none>";
}

// The LAN back-end noting what the setup screen asks of it: the announcements (the description
// handed over each time), the viewed room, the chat lines; it says it has a chat.
class NotedLAN : public LobbyLAN {
public:
    // The base class wants a factory for its lister. This one returns null, so the back-end works
    // without a lister, and the overrides below do nothing but take notes.
    NotedLAN() : LobbyLAN([] { return std::unique_ptr<LobbyLAN::Lister>(); }) {}
    void SessionHost(const LobbySessionDesc& description, Net::Session*) override
    {
        calls.push_back("host");
        // Keeps a copy of the description, so the tests can look at it after the call has
        // returned.
        last = description;
    }
    void SessionChangeSettings(const LobbySessionDesc& description, Net::Session*) override
    {
        calls.push_back("change");
        last = description;
    }
    void PlayerSetViewingRoom(LobbyRoomType room) override { calls.push_back("room " + std::to_string(room)); }
    // With a chat reported, the setup screen shows its lobby chat button, which the layout test
    // needs.
    int ChatGetStatus() override { return 1; }
    void SessionCancel() override { calls.push_back("cancel"); }
    void SessionStarted() override { calls.push_back("started"); }
    bool RoomLeave() override { return calls.push_back("leave room"), true; }
    void PlayerSetPlaying(bool playing) override { calls.push_back(playing ? "playing" : "not playing"); }
    void ChatSend(LobbyChatType type, const wchar_t* to, const wchar_t* text) override
    {
        // A null recipient is written as nothing. A line to everybody thus reads "chat 0 : lobby
        // line", with the space after the type and then the colon.
        calls.push_back("chat " + std::to_string(type) + " " + Narrow(to != nullptr ? to : L"") + ": " + Narrow(text));
    }
    // In the order of the calls. Tests that expect an exact sequence clear it first, to drop what
    // setting up the screen has already caused.
    std::vector<std::string> calls;
    LobbySessionDesc last;
};

// The setup screen with the application's lobby on the noting back-end and the shipped texts of
// the front end and the chat.
class LegacyGameSetupNetwork : public LegacyGameSetup {
protected:
    void SetUp() override
    {
        // The base activates the setup screen before this lobby is handed to the application. A
        // test that needs the screen to listen to the lobby therefore deactivates the screen and
        // activates it again.
        LegacyGameSetup::SetUp();
        Localizer::Initialize();
        for (const char* table : kTables)
            ASSERT_TRUE(Localizer::TxtLoad(table)) << table;
        // Handed to the lobby, which keeps it as its back-end. The fixture holds a plain pointer
        // for reading the notes and doesn't delete the object.
        mNetwork = new NotedLAN;
        mLobby.SetNetwork(mNetwork);
        // The test program's application object makes its record (and hands out its own lobby)
        // when first asked: it is asked before this lobby is handed out.
        if (AppObj* app = AppObj::Instance())
            app->GetLobby();
        SetApplicationLobby(&mLobby);
    }
    void TearDown() override
    {
        // The lobby is a member of the fixture and is still known to the application and to the
        // screen. It is withdrawn first, then its receiver and its back-end are cleared, and the
        // screens are torn down last, so that nothing reaches a lobby or a screen that is already
        // gone.
        SetApplicationLobby(nullptr);
        mLobby.SetEventCallback(nullptr);
        mLobby.SetNetwork(nullptr);
        for (const char* table : kTables)
            Localizer::ResUnload(table);
        Localizer::Shutdown();
        LegacyGameSetup::TearDown();
    }
    // The shipped screen under a name of its own, for a second peer in this process.
    GameSetup* LoadClientScreen()
    {
        std::string file = QvTest::ReadFile(LEGACY_DATA_FOLDER "/UI/NewUI/GameSetup.lua");
        const size_t table = file.find("\nGameSetup =");
        // EXPECT and not ASSERT, because the fatal form can't be used in a function that returns a
        // value.
        EXPECT_NE(table, std::string::npos);
        file.replace(table, 12, "\nGameSetupClient =");
        QvTest::WriteFile(mClientFiles / "UI/NewUI/GameSetupClient.lua", file);
        // Kept as a member, not as a local, so that the client's folder stays reachable after this
        // function returns. It is declared after mClientFiles and so goes before the folder does.
        mClientAlias = std::make_unique<ElementKit::FolderAlias>("data", "client screen of the test", mClientFiles.Path());
        return dynamic_cast<GameSetup*>(
            Manager().LoadScreen("data:UI\\NewUI\\GameSetupClient.lua", "GameSetupClient", "GameSetup", true));
    }
    static std::vector<std::wstring> Lines(const UI::NewListBox* list)
    {
        std::vector<std::wstring> lines;
        if (list != nullptr)
            for (UI::ListBoxItem* row : list->Items()) {
                auto* label = dynamic_cast<UI::NewTextLabel*>(row->FindNamedElement("m_lblText"));
                lines.push_back(label != nullptr ? label->Text().GetText() : L"<none>");
            }
        return lines;
    }

    static constexpr const char* kTables[] = {"data:locale\\English\\frontend.dat", "data:locale\\English\\chat.dat"};
    Lobby mLobby;
    // Points to the lobby's back-end and doesn't own it. When the lobby drops its back-end, a test
    // has to reset or replace this pointer before it is used again.
    NotedLAN* mNetwork = nullptr;
    QvTest::TempDir mClientFiles;
    std::unique_ptr<ElementKit::FolderAlias> mClientAlias;
};

// The host over a loopback session: the first announcement hosts the lobby session, later ones
// change it; the keys count the slots below the level's players; the session's limit is its count
// plus the open slots, rewritten only when the open count changes.
TEST_F(LegacyGameSetupNetwork, TheHostAnnouncesItsSlotsAndLimitsTheSessionOnlyWhenTheOpenCountChanges)
{
    LoopbackDirectPlay::Registration registration;
    ASSERT_TRUE(registration.Registered());
    Net::SessionDescription description;
    description.sessionName = L"Ada's game";
    description.maxPlayers = 6;
    auto* session = new Net::Session(Net::Authentication(), description, QvTest::Named(L"Ada"), 0);
    // The session's own player doesn't have to be there when the constructor returns, so the test
    // waits for it. Without it the staging area would have no host to seat.
    ASSERT_TRUE(QvTest::PollUntil([&] { return session->GetNumberPlayer() >= 1; }, [] {}));
    mSetup->SetMultiplayerType(2);
    mSetup->InitializeMultiplayer(session, 0);
    // The second function runs between the attempts. The host is seated by the screen's own
    // Update, so merely waiting here would not get any further.
    ASSERT_TRUE(QvTest::PollUntil([&] { return Slot(0).SlotType() == UI::SS_Human; }, [&] { mSetup->Update(16); }))
        << "the host takes slot 0";
    ChooseLevel(4);
    // numplayers counts the host and the computers, maxplayers adds the open slots, and limit is
    // the session's one member plus the open slots. With a computer and two open slots that is 1 +
    // 1 = 2, 2 + 2 = 4 and 1 + 2 = 3. A computer takes no place in the session, so it raises the
    // first two but not the limit.
    struct Case {
        const char* name;
        std::vector<UI::SlotStatus> others;  // slots 1 to 3
        const char* numplayers;
        const char* maxplayers;
        uint32_t limit;
    };
    using UI::SS_Closed;
    using UI::SS_Computer;
    using UI::SS_Open;
    // The cases build on each other. The third and the fourth both have one open slot, which is
    // what makes the fourth a check that nothing is rewritten.
    const Case cases[] = {
        {"all closed but the host's", {SS_Closed, SS_Closed, SS_Closed}, "1", "1", 1},
        {"a computer and two open slots", {SS_Computer, SS_Open, SS_Open}, "2", "4", 3},
        {"two computers and an open slot", {SS_Computer, SS_Computer, SS_Open}, "3", "4", 2},
        // One open slot again: the limit (set by hand below) is left alone.
        {"a computer, an open and a closed slot", {SS_Computer, SS_Open, SS_Closed}, "2", "3", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 1; i <= 3; ++i) {
            const UI::SlotStatus type = c.others[static_cast<size_t>(i - 1)];
            type == SS_Closed ? Slot(i).MakeClosed() : type == SS_Computer ? Slot(i).MakeCPUPlayer() : Slot(i).MakeOpen();
        }
        // The announcement and the limit are brought up to date in Update and not in the slot
        // calls above, so one pass is needed before looking at them.
        mSetup->Update(16);
        EXPECT_EQ(Param(mNetwork->last, "numplayers"), c.numplayers);
        EXPECT_EQ(Param(mNetwork->last, "maxplayers"), c.maxplayers);
        Net::SessionDescription now;
        ASSERT_TRUE(session->GetDescription(now));
        EXPECT_EQ(now.maxPlayers, c.limit);
        // Puts in a limit that the screen would not work out itself. If the next case rewrote it,
        // it would be 1 + 1 = 2, so finding 5 there proves it was left alone. The case is
        // recognised by its name, which must stay the same here and in the table.
        if (std::string(c.name) == "two computers and an open slot") {
            now.maxPlayers = 5;
            ASSERT_TRUE(session->SetDescription(now));
        }
    }
    EXPECT_EQ(mNetwork->calls.front(), "host") << "the lobby session is hosted once";
    EXPECT_EQ(std::count(mNetwork->calls.begin(), mNetwork->calls.end(), "host"), 1);
    // A lower bound, since the number of updates sent may be larger. That there is just one "host"
    // call is checked exactly.
    EXPECT_GE(std::count(mNetwork->calls.begin(), mNetwork->calls.end(), "change"), 3);
    const LobbySessionDesc& last = mNetwork->last;
    EXPECT_EQ(Param(last, "map"), "(4) Four-way skirmish");
    EXPECT_EQ(Param(last, "version"), "v2.1");
    EXPECT_EQ(Param(last, "gamemode"), "Deathmatch");
    EXPECT_NE(Param(last, "opt_resources"), "<none>");
    EXPECT_EQ(Param(last, "name"), "Ada's game") << "the hosted session's own keys stay";
    // The session goes with the staging area before the transport's registration ends.
    Manager().DeactivateScreen(mSetup);
    Manager().Flush();
    EXPECT_EQ(mSetup->Staging(), nullptr);
}

// A host outside a Steam lobby shows its address; in a Steam lobby it does not.
TEST_F(LegacyGameSetupNetwork, AHostOutsideASteamLobbyShowsItsAddress)
{
    LoopbackDirectPlay::Registration registration;
    ASSERT_TRUE(registration.Registered());
    // Shown first and hidden second, on the same screen object. The second pass thus checks that
    // the label is really taken away and not just left as the screen file has it.
    for (int type : {2, 1}) {
        SCOPED_TRACE(type);
        Net::SessionDescription description;
        description.sessionName = L"Shown";
        description.maxPlayers = 6;
        auto* session = new Net::Session(Net::Authentication(), description, QvTest::Named(L"Ada"), 0);
        mSetup->SetMultiplayerType(type);
        mSetup->InitializeMultiplayer(session, 0);
        auto* label = dynamic_cast<UI::NewTextLabel*>(mSetup->FindNamedElement("txtLblIPADDRESS"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetVisible(), type != 1);
        if (type != 1) {
            EXPECT_EQ(label->Text().GetText(), L"127.0.0.1");
        }
    }
    Manager().DeactivateScreen(mSetup);
    Manager().Flush();
    EXPECT_EQ(mSetup->Staging(), nullptr);
}

// A client mirrors the host's record: the same rules keep its options, other rules rebuild and
// disable them, unknown rules send it back; an unknown level shows 1207, the default thumbnail and
// the host's player count (at most 6); bad bytes of the record are read safely.
TEST_F(LegacyGameSetupNetwork, AClientMirrorsTheHostsRulesLevelAndSlotsAndReadsBadBytesSafely)
{
    QvTest::TempDir extra;
    QvTest::WriteFile(extra / "LevelData/Multiplayer/Sieges.lua",
                      "GameRulesName = \"Sieges\"\nGameSetupOptions = {\n"
                      "    { name = \"walls\", locName = \"Walls\", default = 0, choices = { \"Low\", \"0\", \"High\", \"1\" } },\n}\n");
    ElementKit::FolderAlias rules("data", "rules of the test", extra.Path());
    ASSERT_TRUE(rules.Made());
    GameRulesLibrary::Startup();
    GameSetup* client = LoadClientScreen();
    ASSERT_NE(client, nullptr);
    // The first player joined is the session's own, here 20, and the second is the host, 10. That
    // is what makes this screen a client.
    auto* session = new QvTest::MeshSession;
    session->join(20, false);
    session->join(10, true);
    client->InitializeMultiplayer(session, 0);
    ASSERT_FALSE(client->IsHost());
    EXPECT_EQ(ItemTexts(client->MapList()), std::vector<std::wstring>{L"Unknown level"}) << "before the host's record";

    ChooseLevel(4);
    StagingArea::HostSettings host;
    mSetup->FillHostSettings(host);
    const MD5Hash deathmatch(host.rulesHash.data());
    // Copies the host's record and swaps the hash of the rules. If no rules have that name the
    // hash stays the host's, and the case that expects rebuilt options then fails.
    const auto withRules = [&](const char* name) {
        StagingArea::HostSettings record = host;
        const MD5Hash* hash = GameRulesLibrary::Instance()->GetGuid(std::wstring(name, name + std::strlen(name)).c_str());
        if (hash != nullptr)
            hash->GetValue(record.rulesHash.data());
        return record;
    };
    // The first record creates the option lists, since a client has none before it knows the
    // host's rules. The cases below then start from this state.
    client->OnNetHostSettings(host);
    ASSERT_EQ(client->OptionLists().size(), 2u) << "the host's options";
    EXPECT_FALSE(client->OptionLists()[0]->GetEnabled());
    EXPECT_FALSE(client->MapList()->GetEnabled());
    EXPECT_EQ(client->MaxPlayers(), 4u);
    EXPECT_EQ(Narrow(ItemTexts(client->MapList())[static_cast<size_t>(client->MapList()->ListBox()->GetSelectedIndex())]),
              "(4) Four-way skirmish");
    struct Case {
        const char* name;
        StagingArea::HostSettings record;
        bool rebuilt;
        bool back;
        int firstOption;  // -1: not looked at
    };
    // Differs from the host's record in one option byte, so the client has to move the selection
    // without rebuilding the lists.
    StagingArea::HostSettings chosen = host;
    chosen.options[0] = 2;
    StagingArea::HostSettings unknownRules = host;
    unknownRules.rulesHash.fill(0x5A);
    // The order is part of the test: "the first rules again" counts as a change only because
    // "other rules" came just before. The last case must keep the lists and selections of the case
    // before it and merely ask to go back.
    const Case cases[] = {
        {"the same rules with an option chosen", chosen, false, false, 2},
        {"other rules", withRules("Sieges"), true, false, -1},
        {"the first rules again", host, true, false, host.options[0]},
        {"rules not installed here", unknownRules, false, true, host.options[0]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies the pointers to the drop-downs. Finding the same pointers after the record means
        // that the lists were kept and not rebuilt.
        const std::vector<UI::NewDropDownListBox*> before = client->OptionLists();
        client->OnNetHostSettings(c.record);
        EXPECT_EQ(client->OptionLists() != before, c.rebuilt);
        for (UI::NewDropDownListBox* list : client->OptionLists())
            EXPECT_FALSE(list->GetEnabled()) << "a client never changes an option";
        EXPECT_EQ(client->BackRequested(), c.back);
        if (c.firstOption >= 0) {
            ASSERT_FALSE(client->OptionLists().empty());
            EXPECT_EQ(client->OptionLists()[0]->ListBox()->GetSelectedIndex(), c.firstOption) << "the record's byte";
        }
    }
    ASSERT_EQ(client->OptionLists().size(), 2u);

    // The level the client lacks, a count above six, a type byte of no type, a position beyond
    // the positions and an option byte beyond the values.
    UI::InterfaceElement* thumbnail = client->FindNamedElement("frmMapThumbnail");
    ASSERT_NE(thumbnail, nullptr);
    // Puts another picture on the thumbnail first, so that the default found there afterwards must
    // have been set by the record.
    ASSERT_TRUE(thumbnail->m_backgroundGraphic->TryLoad("data:UI\\NewUI\\art\\panel.tga"));
    UI::Graphic defaultThumbnail("data:UI\\NewUI\\art\\tile.tga");
    StagingArea::HostSettings strange = host;
    strange.levelHash.fill(0x33);
    // Each value lies just outside its range or well beyond it: 9 players with six slots, a type
    // byte of 7, position 6 where 5 is the last, and option value 40. The count is cut to 6, the
    // type is read as closed, and the position and the option are ignored.
    strange.levelPlayers = 9;
    strange.slotTypes[3] = 7;
    strange.startPositions[2] = 6;
    strange.options[1] = 40;
    // Noted before the record arrives, as the expectation is that these two stay what they were,
    // whatever that is.
    const int positionBefore = client->Slot(2)->GetPlayerPosition();
    const int optionBefore = client->OptionLists()[1]->ListBox()->GetSelectedIndex();
    client->OnNetHostSettings(strange);
    EXPECT_EQ(Narrow(ItemTexts(client->MapList()).front()), "Unknown level");
    EXPECT_EQ(client->MaxPlayers(), 6u) << "a limit above six is six";
    EXPECT_EQ(client->Slot(3)->SlotType(), UI::SS_Closed);
    EXPECT_EQ(client->Slot(2)->GetPlayerPosition(), positionBefore);
    EXPECT_EQ(client->OptionLists()[1]->ListBox()->GetSelectedIndex(), optionBefore);
    EXPECT_EQ(thumbnail->m_backgroundGraphic->GetTexture(), defaultThumbnail.GetTexture()) << "the default thumbnail";

    // The joiner's own slot, seated by its record, stays its own when the host's record comes.
    StagingArea::PlayerSettings own(1);
    own.playerId = 20;
    // Seated without being local at first. The player's record below has to change that, so the
    // check shows that the record decides.
    client->Slot(1)->MakeHumanPlayer(L"Bea", false);
    client->OnNetPlayerSettings(own, L"Bea", true, false);
    EXPECT_TRUE(client->Slot(1)->IsLocal()) << "the record says whose the slot is";
    // The host's record says that slot 1 is human but not whose it is. Applying it must not seat
    // the slot anew, or the client would lose control of its own slot.
    StagingArea::HostSettings seated = host;
    seated.slotTypes[0] = seated.slotTypes[1] = UI::SS_Human;
    client->OnNetHostSettings(seated);
    EXPECT_EQ(client->Slot(1)->SlotType(), UI::SS_Human);
    EXPECT_TRUE(client->Slot(1)->IsLocal());
    Manager().DeactivateScreen(client);
}

// The staging area's callbacks on the host: the first record, a joiner's slot, a departure.
TEST_F(LegacyGameSetupNetwork, TheStagingCallbacksSeatJoinersInOpenSlotsAndFreeTheSlotsOfThoseWhoLeave)
{
    ChooseLevel(4);
    Slot(1).MakeClosed();
    Slot(2).MakeOpen();
    Slot(3).MakeOpen();
    StagingArea::HostSettings host;
    // Filled with values that are wrong on purpose. The callback must overwrite them all: every
    // option becomes 0, and the positions become 0 to 5, one for each slot.
    host.options.fill(9);
    host.startPositions.fill(4);
    mSetup->OnNetCreateHost(host);
    // The first four types are those set above on the screen. Slots 4 and 5 lie beyond the
    // four-player level, still hold their computers, and are reported as such.
    EXPECT_EQ(std::vector<uint8_t>(host.slotTypes.begin(), host.slotTypes.end()),
              (std::vector<uint8_t>{UI::SS_Human, UI::SS_Closed, UI::SS_Open, UI::SS_Open, UI::SS_Computer, UI::SS_Computer}));
    EXPECT_EQ(std::vector<uint8_t>(host.startPositions.begin(), host.startPositions.end()),
              (std::vector<uint8_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(std::count(host.options.begin(), host.options.end(), 0), 32);

    StagingArea::PlayerSettings joiner;
    joiner.baseColour = 0xFF112233;
    joiner.stripeColour = 0xFF445566;
    // Slot 1 is closed, so 2 is the first open one, and the team follows the index. The colours
    // the joiner brought along are cleared to 0.
    ASSERT_TRUE(mSetup->OnNetCreatePlayer(joiner));
    EXPECT_EQ(joiner.index, 2u) << "the first open slot";
    EXPECT_EQ(joiner.team, 2u);
    EXPECT_EQ(joiner.baseColour, 0u);
    EXPECT_EQ(joiner.stripeColour, 0u);
    // Fills both open slots. Slots 4 and 5 can't take anybody on this level, so the next joiner is
    // refused, and the return value is the sign of it.
    Slot(2).MakeHumanPlayer(L"Bea", false);
    Slot(3).MakeHumanPlayer(L"Cy", false);
    StagingArea::PlayerSettings full;
    EXPECT_FALSE(mSetup->OnNetCreatePlayer(full)) << "no open slot below the level's players";

    // Makes the screen and the record disagree about slot 3: the record calls it a computer while
    // the screen, set again after the record, shows a person. A departure goes by the record, so
    // slot 2 becomes open and slot 3 is left as it is.
    StagingArea::HostSettings record = mSetup->HostSettings();
    record.slotTypes[2] = UI::SS_Human;
    record.slotTypes[3] = UI::SS_Computer;
    mSetup->OnNetHostSettings(record);
    Slot(3).MakeHumanPlayer(L"Cy", false);
    struct Case {
        int slot;
        UI::SlotStatus after;
    };
    // Slot 9 doesn't exist. The call for it must simply return, and as there is nothing to look
    // at, its expected state is not used.
    for (const Case& c : {Case{2, UI::SS_Open}, Case{3, UI::SS_Human}, Case{9, UI::SS_Open}}) {
        mSetup->OnNetDestroyPlayer(c.slot);
        if (c.slot < GameSetup::kSlots) {
            EXPECT_EQ(Slot(c.slot).SlotType(), c.after) << c.slot;
        }
    }
    EXPECT_TRUE(Slot(2).HasHostButtons()) << "the host edits the freed slot";
}

// The chat's three layouts from the screen file: game chat, lobby chat with its players, without.
TEST_F(LegacyGameSetupNetwork, CollapsingThePlayersListThenReopeningTheLobbyChatKeepsTheCollapsedLayout)
{
    // The lobby was handed over after the screen became active, so the screen is shown afresh.
    // Activating is the moment at which it registers for the lobby's events and finds out whether
    // there is a chat.
    Manager().DeactivateScreen(mSetup);
    Manager().Flush();
    Manager().ActivateScreen(mSetup, UI::ST_Add);
    Manager().Flush();
    EXPECT_EQ(mLobby.GetEventCallback(), mSetup) << "the active setup hears the lobby";
    UI::InterfaceElement* lobbyChat = mSetup->FindNamedElement("txtBtnLOBBYCHAT");
    UI::InterfaceElement* collapse = mSetup->FindNamedElement("txtBtnCollapsePlayers");
    UI::InterfaceElement* players = mSetup->FindNamedElement("lstBoxLobbyPlayers");
    ASSERT_NE(lobbyChat, nullptr);
    ASSERT_NE(collapse, nullptr);
    ASSERT_NE(players, nullptr);
    EXPECT_TRUE(lobbyChat->GetVisible()) << "the lobby has a chat";
    UI::ChatUI* chat = mSetup->Chat();
    // The expected state of every element that a layout touches, so each step checks what has to
    // disappear as well as what appears.
    struct Layout {
        int state;
        bool players, collapse, second;
        Rect_i list;
        Vector_2i button;
        std::wstring text;
    };
    // The screen file: players list 4,4 160x100; collapse button 4,108 160x22; chat list 170,4 520x100.
    const Layout game{0, false, false, false, {4, 4, 520, 100}, {4, 108}, L""};
    const Layout with{1, true, true, true, {170, 4, 520, 100}, {4, 108}, L"Hide players"};
    // The numbers follow from the screen file. With the players hidden, the button moves to the
    // top at 4,4 and is 22 high, so the list starts at 4 + 22 = 26 and has 100 - 22 = 78 left. Its
    // bottom edge stays at 104, and its width stays 520 although it moves left.
    const Layout without{2, false, true, true, {4, 26, 520, 78}, {4, 4}, L"Show players"};
    const auto check = [&](const Layout& l, const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(mSetup->CurrentChatState(), l.state);
        EXPECT_EQ(players->GetVisible(), l.players);
        EXPECT_EQ(collapse->GetVisible(), l.collapse);
        EXPECT_EQ(collapse->GetPosition().x, l.button.x);
        EXPECT_EQ(collapse->GetPosition().y, l.button.y);
        // The button has two pictures, and exactly one is visible, depending on whether the
        // players are shown.
        EXPECT_EQ(collapse->m_backgroundGraphicVisible, l.players);
        EXPECT_EQ(collapse->m_backgroundGraphic2Visible, !l.players);
        auto* button = dynamic_cast<UI::TextButton*>(collapse);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->Text().GetText(), l.text);
        ASSERT_NE(chat->MessageList(), nullptr);
        // There are two message lists, one for the game and one for the lobby. MessageList is the
        // one in use, so comparing it with the second tells which chat the layout has selected.
        EXPECT_EQ(chat->MessageList() == chat->SecondMessageList(), l.second);
        const Rect_i at = chat->MessageList()->GetDimensions();
        EXPECT_EQ(std::vector<int>({at.x, at.y, at.width, at.height}), std::vector<int>({l.list.x, l.list.y, l.list.width, l.list.height}));
    };
    check(game, "activated");
    Click(*mSetup->Root(), "txtBtnLOBBYCHAT");
    check(with, "lobby chat");
    EXPECT_TRUE(mSetup->FindNamedElement("btnToAll")->GetVisible()) << "to-all alone, when no button is chosen";
    EXPECT_EQ(mNetwork->calls.back(), "room 1");
    Click(*mSetup->Root(), "txtBtnCollapsePlayers");
    check(without, "collapsed");
    // Goes through the game chat, which hides the players in any case. Opening the lobby chat
    // afterwards must bring back the collapsed layout, so the choice has to be remembered apart
    // from the state shown.
    mSetup->ShowChatState(0);
    check(game, "game chat again");
    Click(*mSetup->Root(), "txtBtnLOBBYCHAT");
    check(without, "lobby chat reopened");
    Click(*mSetup->Root(), "txtBtnCollapsePlayers");
    check(with, "expanded");
}

// Lines of the game and of the lobby: a game line's sender is its slot's player, "Unknown" above
// slot 5 or without a name; texts are the formats' arguments; lobby lines and joins go to the lobby
// list, joins only while the lobby chat shows and not for the players already there.
TEST_F(LegacyGameSetupNetwork, ChatLinesNameTheirSendersAndGoToTheirLists)
{
    ChooseLevel(4);
    UI::ChatUI* chat = mSetup->Chat();
    // An open slot exists on the level but has no player, which is different from an index outside
    // the slots. Both lead to the same substitute name.
    Slot(2).MakeOpen();
    struct Case {
        int slot;
        const wchar_t* text;
        const wchar_t* shown;
    };
    // 6 is the first index beyond the slots, and -1 is a sender without a slot. The last line
    // contains format characters: it must appear as typed, which shows that a player's text is
    // inserted as a value and is not itself used as a format.
    const Case cases[] = {
        {0, L"hello", L"Ada: hello"},
        {6, L"from beyond", L"Unknown: from beyond"},
        {-1, L"nobody's", L"Unknown: nobody's"},
        {2, L"an open slot", L"Unknown: an open slot"},
        {1, L"50%s %n", L"CPU 1: 50%s %n"},
    };
    std::vector<std::wstring> expected;
    for (const Case& c : cases) {
        mSetup->OnNetChat(c.slot, c.text);
        expected.push_back(c.shown);
    }
    EXPECT_EQ(Lines(chat->FirstMessageList()), expected);
    // Arrives while the game chat is shown, so it writes no line, yet the player is taken into the
    // list. That is why the same player's departure further down does write one.
    mSetup->OnLobbyPlayerConnect(L"Bea", false);
    mSetup->OnLobbyChat(LobbyChat_Whisper, L"Bea", L"psst");
    EXPECT_EQ(Lines(chat->SecondMessageList()), std::vector<std::wstring>{L"[Bea] psst"}) << "no join line in the game chat";
    mSetup->ShowChatState(1);
    // The flag marks a player who was already there. No line is written for him, but he must still
    // be found in the players list, as the last checks show.
    mSetup->OnLobbyPlayerConnect(L"Cy", true);
    mSetup->OnLobbyPlayerConnect(L"Dee", false);
    mSetup->OnLobbyPlayerDisconnect(L"Bea");
    EXPECT_EQ(Lines(chat->SecondMessageList()), (std::vector<std::wstring>{L"[Bea] psst", L"Dee joined", L"Bea left"}));
    EXPECT_EQ(chat->FindPlayerIndex(L"Bea"), -1);
    EXPECT_GE(chat->FindPlayerIndex(L"Cy"), 0);
    EXPECT_EQ(Lines(chat->FirstMessageList()), expected) << "the game's lines stay";
}

// Sending: in the game chat through the staging area to the chosen slot's player (everybody when
// none), in the lobby chat through the lobby.
TEST_F(LegacyGameSetupNetwork, SendingGoesThroughTheStagingAreaInTheGameChatAndTheLobbyOtherwise)
{
    auto* hostSession = new QvTest::MeshSession;
    hostSession->join(10, true);
    hostSession->join(20, false);
    mSetup->InitializeMultiplayer(hostSession, 0);
    ChooseLevel(4);
    StagingArea::PlayerSettings ada(0), bea(1);
    ada.playerId = 10;
    bea.playerId = 20;
    mSetup->OnNetPlayerSettings(ada, L"Ada", true, true);
    mSetup->OnNetPlayerSettings(bea, L"Bea", false, false);
    // The names that can be addressed in the input are filled during Update, from the human slots.
    // Before this pass the input doesn't know the two players just seated.
    mSetup->Update(16);
    auto* input = dynamic_cast<UI::DestinationTextInput*>(mSetup->FindNamedElement("txtInputChat"));
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->GetNames(), (std::vector<std::wstring>{L"Ada", L"Bea"})) << "the human slots' players";
    struct Case {
        const wchar_t* typed;
        uint32_t to;
    };
    // The text "/name>message" chooses a recipient. The name is turned into that slot's player id,
    // 20, and just "just you" is sent, without the prefix. Without a prefix the recipient is 0,
    // which addresses everybody.
    for (const Case& c : {Case{L"to all", 0}, Case{L"/Bea>just you", 20}}) {
        // Cleared for each line, so that the last message is the one this click has sent.
        hostSession->sent.clear();
        input->SetText(c.typed, false);
        Click(*mSetup->Root(), "txtBtnSEND");
        ASSERT_FALSE(hostSession->sent.empty()) << Narrow(c.typed);
        EXPECT_EQ(hostSession->sent.back().to, c.to) << Narrow(c.typed);
        EXPECT_EQ(hostSession->sent.back().bytes, StagingArea::ChatMessage(c.to == 0 ? L"to all" : L"just you"));
    }
    mSetup->ShowChatState(1);
    input->SetText(L"lobby line", false);
    Click(*mSetup->Root(), "txtBtnSEND");
    // The same input and button now lead to the lobby: the line appears among the noted calls with
    // no recipient.
    EXPECT_EQ(mNetwork->calls.back(), "chat 0 : lobby line");
    Manager().DeactivateScreen(mSetup);
    Manager().Flush();
}

// Leaving and starting tell the lobby: a host going back withdraws its lobby session, a client
// does not; at the start the player plays, leaves the room and a host's session starts.
TEST_F(LegacyGameSetupNetwork, GoingBackWithdrawsAHostsLobbySessionAndTheStartTellsTheLobby)
{
    struct Case {
        const char* name;
        bool host;
        bool start;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"a host goes back", true, false, {"cancel"}},
        {"a client goes back", false, false, {}},
        {"a host starts", true, true, {"playing", "leave room", "started"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case ends with the screen closed, so from the second case on it has to be opened
        // again.
        if (!mSetup->IsActive()) {
            Manager().ActivateScreen(mSetup, UI::ST_Add);
            Manager().Flush();
        }
        auto* session = new QvTest::MeshSession;
        // The session's own player is joined first. For a host that is 10 with the host flag. For
        // a client it is 20 without it, and 10 follows as the host.
        session->join(c.host ? 10 : 20, c.host);
        session->join(c.host ? 20 : 10, !c.host);
        mSetup->InitializeMultiplayer(session, 0);
        // Cleared after the initialization, so the calls compared below are those caused by
        // leaving or starting.
        mNetwork->calls.clear();
        if (c.start) {
            // The staging area notes the start at once. The screen reacts to it in the next
            // Update, which is where the lobby is told and the screen is left.
            mSetup->Staging()->StartGame();
            ASSERT_TRUE(mSetup->Staging()->started());
        } else {
            Click(*mSetup->Root(), "txtBtnBACK");
        }
        mSetup->Update(16);
        Manager().Flush();
        std::vector<std::string> lobbyCalls;
        // Announcements are left out, since how many are sent depends on the updates and not on
        // what is tested here. The remaining calls are compared in exact order.
        for (const std::string& call : mNetwork->calls)
            if (call != "change" && call != "host")
                lobbyCalls.push_back(call);
        EXPECT_EQ(lobbyCalls, c.calls);
        EXPECT_EQ(mSetup->Staging(), nullptr);
        EXPECT_FALSE(mSetup->IsActive());
    }
    // A started game's session is handed on to the game settings. takeSession gives it to the
    // caller, who has to delete it, as no game runs here to do so.
    delete GameSettings::Instance()->takeSession();
}

// Back from a network game's setup: the lines of the chat shown then go on in the lobby screen's
// chat when the player came from there; a skirmish or another previous screen carries nothing.
TEST_F(LegacyGameSetupNetwork, GoingBackToTheLobbyScreenCarriesTheChatShownIntoItsChat)
{
    Load<UI::ErrorMessage>("ErrorMessage", "ErrorMessage");
    Load<UI::WaitMessage>("WaitMessage", "WaitMessage");
    auto* lobbyScreen = Load<UI::LobbyScreen>("LobbyScreen", "LobbyScreen");
    ASSERT_NE(lobbyScreen, nullptr);
    lobbyScreen->SetPreviousScreen("ConnectionType");
    auto* lobbyChat = dynamic_cast<UI::NewListBox*>(lobbyScreen->FindNamedElement("lstBoxmainChat"));
    ASSERT_NE(lobbyChat, nullptr);
    // The number at the end of a carried line is the index of its case, because the counter below
    // starts at 0 and rises once per case. Reordering the cases means changing these texts.
    struct Case {
        const char* name;
        bool network;
        const char* previous;
        int chatState;  // 0 the game chat, 1 the lobby chat
        const wchar_t* carried;  // the case's line in the list shown, or none
        const char* active;
    };
    // The last case names the lobby screen as the previous one but is a skirmish, which goes to
    // the main menu regardless and must carry nothing.
    const Case cases[] = {
        {"from the lobby screen, the game chat shown", true, "LobbyScreen", 0, L"Unknown: game line 0", "LobbyScreen"},
        {"from the lobby screen, the lobby chat shown", true, "LobbyScreen", 1, L"[Bea] lobby line 1", "LobbyScreen"},
        {"from the main menu", true, "NewMainMenu", 0, nullptr, "NewMainMenu"},
        {"a skirmish", false, "LobbyScreen", 0, nullptr, "NewMainMenu"},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Closes what the case before has returned to, so the check for the active screen can be
        // met only by this case's own return.
        for (const char* other : {"LobbyScreen", "NewMainMenu"})
            if (Manager().IsActive(other))
                Manager().DeactivateScreen(other);
        if (!mSetup->IsActive())
            Manager().ActivateScreen(mSetup, UI::ST_Add);
        Manager().Flush();
        if (c.network) {
            auto* session = new QvTest::MeshSession;
            session->join(20, true);
            session->join(10, false);
            mSetup->InitializeMultiplayer(session, 0);
        } else {
            mSetup->InitializeSkirmish();
        }
        mSetup->SetPreviousScreen(c.previous);
        mSetup->ShowChatState(c.chatState);
        const std::wstring n = std::to_wstring(number++);
        // One line goes into each chat, so carrying over the wrong list would be noticed. The slot
        // -1 gives the sender "Unknown" without needing a seated player.
        mSetup->OnNetChat(-1, (L"game line " + n).c_str());
        mSetup->OnLobbyChat(LobbyChat_Whisper, L"Bea", (L"lobby line " + n).c_str());
        // Copied before the screen is left, because the lists may no longer hold these lines
        // afterwards.
        const std::vector<std::wstring> shown = Lines(c.chatState == 0 ? mSetup->Chat()->FirstMessageList()
                                                                       : mSetup->Chat()->SecondMessageList());
        if (c.carried != nullptr) {
            ASSERT_NE(std::find(shown.begin(), shown.end(), c.carried), shown.end()) << "the line is in the list shown";
        }
        // The lobby screen starts its chat afresh when it comes back: it then shows the lines
        // carried; not returned to, it keeps what it had.
        const std::vector<std::wstring> expected = c.carried != nullptr ? shown : Lines(lobbyChat);
        Click(*mSetup->Root(), "txtBtnBACK");
        mSetup->Update(16);
        Manager().Flush();
        EXPECT_FALSE(mSetup->IsActive());
        EXPECT_TRUE(Manager().IsActive(c.active));
        EXPECT_EQ(Lines(lobbyChat), expected);
    }
    delete GameSettings::Instance()->takeSession();
}

// Leaving the screen hands the lobby's events on: a started game's to the lobby's in-game receiver,
// so that a connection lost during the game ends it with result code 5 and the reason; otherwise to
// nobody, unless the next screen already hears them.
TEST_F(LegacyGameSetupNetwork, AStartedGameHearsTheLobbyThroughTheInGameReceiverAndALostLobbyEndsIt)
{
    // A receiver that ignores everything. Just its address matters: it shows whether the setup
    // screen leaves another receiver in place.
    struct OtherScreen : LobbyEvent {
        void OnLobbyPlayerConnect(const wchar_t*, bool) override {}
        void OnLobbyPlayerDisconnect(const wchar_t*) override {}
        void OnLobbyPlayerChanged(const wchar_t*) override {}
        void OnLobbyChat(LobbyChatType, const wchar_t*, const wchar_t*) override {}
        void OnLobbyChatConnectResult(bool, unsigned long) override {}
        void OnLobbySessionAdded(const LobbySessionDesc&, unsigned long long) override {}
        void OnLobbySessionAddedDirect(const LobbySessionDesc&, unsigned long long) override {}
        void OnLobbySessionDeleted(unsigned long long) override {}
        void OnLobbySessionUpdated(unsigned long long) override {}
        void OnLobbyRoomAdded(unsigned long long) override {}
        void OnLobbyRoomJoinedResult(LobbyRoomType, bool) override {}
        void OnLobbyDisconnected(const wchar_t*) override {}
    } other;
    // The values are used as indexes into the array of expected receivers below, so the order
    // there has to match this one.
    enum Receiver { Nobody, InGame, Other };
    struct Case {
        const char* name;
        bool host;
        bool start;
        bool otherListens;
        Receiver receiver;
    };
    const Case cases[] = {
        {"a host starts", true, true, false, InGame},
        {"a host starts while another screen listens", true, true, true, InGame},
        {"a host goes back", true, false, false, Nobody},
        {"a client goes back", false, false, false, Nobody},
        {"a host goes back while the next screen listens", true, false, true, Other},
    };
    ASSERT_NE(AppObj::Instance(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that ends with a lost lobby has removed the back-end, and the next case needs a
        // new one.
        if (mLobby.GetNetwork() == nullptr) {
            mNetwork = new NotedLAN;
            mLobby.SetNetwork(mNetwork);
        }
        // Shown afresh, with the application's lobby there.
        Manager().DeactivateScreen(mSetup);
        Manager().Flush();
        Manager().ActivateScreen(mSetup, UI::ST_Add);
        Manager().Flush();
        ASSERT_EQ(mLobby.GetEventCallback(), mSetup) << "the active setup screen hears the lobby";
        auto* session = new QvTest::MeshSession;
        session->join(c.host ? 10 : 20, c.host);
        session->join(c.host ? 20 : 10, !c.host);
        mSetup->InitializeMultiplayer(session, 0);
        if (c.start) {
            mSetup->Staging()->StartGame();
            ASSERT_TRUE(mSetup->Staging()->started());
        } else {
            Click(*mSetup->Root(), "txtBtnBACK");
        }
        // Set between the request and the Update that acts on it, which is when the next screen
        // would register. On going back this receiver must survive, while a start replaces it with
        // the in-game one.
        if (c.otherListens)
            mLobby.SetEventCallback(&other);
        mSetup->Update(16);
        Manager().Flush();
        ASSERT_FALSE(mSetup->IsActive());
        LobbyEvent* const expected[] = {nullptr, mLobby.GetInGameLobbyEvent(), &other};
        EXPECT_EQ(mLobby.GetEventCallback(), expected[c.receiver]);
        if (c.receiver != InGame) {
            // Cleared so that the next case starts without a receiver, and so that the lobby
            // doesn't keep a pointer to the local object once the test ends.
            mLobby.SetEventCallback(nullptr);
            continue;
        }
        // The game runs: the lobby's chat changes nothing, its lost connection ends the game.
        AppObj::Instance()->GetGameResult() = GameResult();
        GameObj* game = GameObj::Begin(nullptr);
        ASSERT_NE(game, nullptr);
        // A harmless event first: the receiver gets it, but neither asks the game to end nor
        // touches the back-end. The contrast shows that the lost connection is what does both.
        mLobby.GetEventCallback()->OnLobbyChat(LobbyChat_Channel, L"Bob", L"gg");
        EXPECT_FALSE(game->isExitRequested());
        EXPECT_EQ(mLobby.GetNetwork(), mNetwork);
        mLobby.GetEventCallback()->OnLobbyDisconnected(L"The lobby server closed the connection.");
        EXPECT_TRUE(game->isExitRequested());
        EXPECT_EQ(mLobby.GetNetwork(), nullptr) << "the back-end is removed";
        const GameResult& result = AppObj::Instance()->GetGameResult();
        EXPECT_EQ(result.resultCode, GameResult::GR_LobbyLost);
        // Fixes the number behind the name as well, so that renumbering the result codes doesn't
        // go unnoticed.
        EXPECT_EQ(result.resultCode, 5);
        EXPECT_EQ(result.message, L"The lobby server closed the connection.");
        GameObj::End();
        AppObj::Instance()->GetGameResult() = GameResult();
        mLobby.SetEventCallback(nullptr);
        // The lobby has removed the back-end, so the pointer is cleared. The start of the next
        // case makes a new one.
        mNetwork = nullptr;
    }
    delete GameSettings::Instance()->takeSession();
}

// The host leaving before the start: 1208, and accepting goes back; a lost lobby: message 0 of the
// screen file with the reason as text, the back-end gone, back to the connection type.
TEST_F(LegacyGameSetupNetwork, ADepartedHostShows1208AndALostLobbyItsReasonAndBothGoBack)
{
    // The first case goes back to this screen. Losing the lobby replaces it with the connection
    // type, because the lobby screens can't be used without a back-end.
    mSetup->SetPreviousScreen("NewMainMenu");
    const auto shown = [] {
        UI::ErrorMessage* error = UI::ErrorMessage::GetScreen();
        auto* text = error != nullptr ? dynamic_cast<UI::NewTextLabel*>(error->FindNamedElement("m_lblErrorMessage")) : nullptr;
        return text != nullptr ? text->Text().GetText() : std::wstring(L"<none>");
    };
    struct Case {
        const char* name;
        std::function<void()> event;
        std::wstring text;
        const char* previous;
        bool backEnd;
    };
    // The events are stored as functions and run in the loop, so each one meets the screen after
    // it has been opened for its case. The reason contains format characters and must be shown
    // unchanged, on a line of its own below the message.
    const Case cases[] = {
        {"the host left", [&] { mSetup->OnNetHostMigration(); }, L"The host has left the game.", "NewMainMenu", true},
        {"the lobby was lost", [&] { mSetup->OnLobbyDisconnected(L"cable %s%n"); },
         L"The connection to the lobby was lost.\ncable %s%n", "ConnectionType", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!mSetup->IsActive()) {
            Manager().ActivateScreen(mSetup, UI::ST_Add);
            Manager().Flush();
        }
        c.event();
        Manager().Flush();
        UI::ErrorMessage* error = UI::ErrorMessage::GetScreen();
        ASSERT_NE(error, nullptr);
        EXPECT_TRUE(error->IsActive());
        EXPECT_EQ(error->GetFlags(), 3u);
        EXPECT_EQ(shown(), c.text);
        EXPECT_EQ(mSetup->PreviousScreen(), c.previous);
        EXPECT_EQ(mLobby.GetNetwork() != nullptr, c.backEnd);
        // Showing the message isn't yet leaving: the request to go back is made when the message
        // is accepted, and the Update after that carries it out. Until then the setup stays as it
        // is underneath.
        EXPECT_FALSE(mSetup->BackRequested());
        error->Accept();
        Manager().Flush();
        EXPECT_TRUE(mSetup->BackRequested());
        mSetup->Update(16);
        Manager().Flush();
        EXPECT_FALSE(mSetup->IsActive());
    }
    // The second case removed the back-end, so the pointer would refer to an object the lobby no
    // longer has.
    mNetwork = nullptr;
}

}  // namespace LegacyGameSetupTests
