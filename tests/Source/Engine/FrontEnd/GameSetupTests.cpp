// The game setup screen and its parts over fixture rules, levels and races written into the test's
// data folder and a profile in a documents folder of the test's own: the integer colour space and
// the player setup's value bar, swatches and chat name; the slot rows (ping text, the player record's
// first word, the difficulty and slot-type entries, race lists, the default emblem); the skirmish
// (levels, options, start positions, the start rule, what Start writes) and the multiplayer start
// rule over a staging area on a local session; where the demo screen file's parts lie with the
// demo's styles: apart and whole, and in a lobby game clear of the front-end chat window; drawn
// with the demo's fonts at each window size, every part and text whole and each drop-down's
// chosen entry inside its box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/FrontEnd/ChatUI.h"
#include "Source/Engine/FrontEnd/GameSetup.h"
#include "Source/Engine/MD5Order.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/GameOptions.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/Menus/Multiplayer/GameInfoScreen.h"
#include "Source/Engine/Menus/PlayerSetup.h"
#include "Source/Engine/Menus/PlayerSlotFrame.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/SessionHooks.h"
#include "Source/Engine/gameSettings.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/TextInput.h"
#include "Source/UserInterface/NewText.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "Source/UserInterface/DropDownListBox.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/StyleSheet.h"
#include "Source/Engine/Menus/FEChatScreen.h"
#include "tests/Source/Engine/FrontEnd/FrontEndKit.h"
#include "tests/Source/UserInterface/UIKit.h"
#include "tests/Support/Net/LobbyTestKit.h"
#include "tests/Support/Net/LocalSession.h"
#include "tests/Support/RulesFixture.h"
#include "tests/Support/TestSupport.h"
#include "tests/Support/TwoLevels.h"

namespace {

// ---- the colour space ----

TEST(PlayerColours, ConversionsFollowTheIntegerHsvTable)
{
    struct ToHsv {
        int r, g, b, h, s, v;
    };
    const ToHsv toHsv[] = {
        {255, 0, 0, 0, 255, 255},   {0, 255, 0, 512, 255, 255},   {0, 0, 255, 1023, 255, 255},
        {128, 128, 128, 0, 0, 128}, {0, 0, 0, 0, 0, 0},           {92, 141, 170, 864, 117, 170},
    };
    for (const ToHsv& c : toHsv) {
        const UI::HSV hsv = UI::ConvertRGB2HSV(c.r, c.g, c.b);
        EXPECT_EQ(hsv.h, c.h) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(hsv.s, c.s) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(hsv.v, c.v) << c.r << "," << c.g << "," << c.b;
    }
    struct ToRgb {
        int h, s, v, r, g, b;
    };
    const ToRgb toRgb[] = {
        {256, 255, 255, 255, 255, 0}, {864, 117, 170, 92, 140, 170}, {0, 0, 77, 77, 77, 77},
        {700, 0, 200, 200, 200, 200}, {1535, 0, 9, 9, 9, 9},         {1280, 255, 255, 255, 0, 255},
    };
    for (const ToRgb& c : toRgb) {
        const UI::RGB rgb = UI::ConvertHSV2RGB(c.h, c.s, c.v);
        EXPECT_EQ(rgb.r, c.r) << c.h << "," << c.s << "," << c.v;
        EXPECT_EQ(rgb.g, c.g) << c.h << "," << c.s << "," << c.v;
        EXPECT_EQ(rgb.b, c.b) << c.h << "," << c.s << "," << c.v;
    }
}

TEST(PlayerColours, TheValueBarsBottomGivesZeroAndWhiteCursors)
{
    UI::PlayerSetup setup("PlayerSetup");
    setup.SetTeamColorHSV(300, 200, 250, true);
    EXPECT_EQ(setup.CursorColour().r, 0) << "dark cursors on a light value";
    setup.PickValueAt(100000);
    EXPECT_EQ(setup.Current().v, 0);
    EXPECT_EQ(setup.Current().h, 300) << "hue and saturation kept";
    EXPECT_EQ(setup.Current().s, 200);
    EXPECT_EQ(setup.CursorColour().r, 255);
    EXPECT_EQ(setup.CursorColour().g, 255);
    int r = -1, g = -1, b = -1;
    setup.GetTeamColor(r, g, b);
    EXPECT_EQ(r + g + b, 0) << "committed to the team colour";
    setup.PickAt(-5, -5);
    EXPECT_EQ(setup.Current().h, 0) << "the field's corner: hue 0, full saturation";
    EXPECT_EQ(setup.Current().s, 255);
}

TEST(PlayerColours, AChatNameOfSpacesOnlyIsRefused)
{
    UI::PlayerSetup setup("PlayerSetup");
    const struct {
        const wchar_t* name;
        bool valid;
    } cases[] = {{L"", false}, {L"   ", false}, {L" Ada", true}, {L"x", true}};
    for (const auto& c : cases) {
        setup.SetCPUName(c.name);
        EXPECT_EQ(setup.ValidateChatName(), c.valid) << "\"" << std::string(c.name, c.name + wcslen(c.name)) << "\"";
    }
}

// ---- slot rows without a screen ----

TEST(PlayerSlots, PingsShowAsSecondsWithThreeDecimalsCappedAt9999)
{
    const struct {
        int ms;
        const wchar_t* text;
    } cases[] = {{12345, L"9.999"}, {1500, L"1.500"}, {0, L"0.000"}, {42, L"0.042"}, {9999, L"9.999"}, {-3, L"0.000"}};
    for (const auto& c : cases)
        EXPECT_EQ(UI::PlayerSlotFrame::PingText(c.ms), c.text) << c.ms;
}

TEST(PlayerSlots, TheFirstWordPacksSlotDifficultyTeamAndReady)
{
    const struct {
        int slot, difficulty;
        unsigned team;
        UI::SlotStatus type;
        uint16_t word;
    } cases[] = {
        {0, 0, 0, UI::SS_Open, 0x100},
        {3, 2, 5, UI::SS_Computer, 0x100 | 3 | (2 << 3) | (5 << 5)},
        {7, 3, 7, UI::SS_Closed, 0x1FF},
        {1, 1, 2, UI::SS_Human, 0x100 | 1 | (1 << 3) | (2 << 5)},
    };
    for (const auto& c : cases) {
        UI::PlayerSlotFrame slot(nullptr, 0, c.slot, nullptr, nullptr, "slot", nullptr);
        slot.SetPlayerSlotType(c.type);
        slot.SetPlayerDifficulty(c.difficulty);
        slot.SetPlayerTeam(c.team);
        StagingArea::PlayerSettings record(c.slot);
        record.flags = 0xFE00;
        slot.FillPlayerSettings(record);
        EXPECT_EQ(record.flags, static_cast<uint16_t>(0xFE00 | c.word)) << "slot " << c.slot << ": higher bits carried";
        EXPECT_EQ(record.race, -1) << "no race chosen";
    }
}

// ---- the setup screen over fixture data ----

// The lines the chat panel shows, in order.
std::vector<std::wstring> ChatLines(const UI::ChatUI* chat)
{
    std::vector<std::wstring> lines;
    chat->SaveChatMessages(lines, UI::ChatUI::ChatList_Current);
    return lines;
}

class SetupFixture : public FrontEndKit::Fixture {
protected:
    void SetUp() override
    {
        FrontEndKit::Fixture::SetUp();
        if (HasFatalFailure())
            return;
        StartApplication();
        ASSERT_NO_FATAL_FAILURE(WriteDemoScreens({"GameSetup.lua", "YesNoDialog.lua", "ErrorMessage.lua", "UIStringTable.lua"}));
        QvTest::WriteTwoLevels([this](const std::string& path, const std::string& text) { Write(path, text); });
        LevelManager::Shutdown();
        ASSERT_NO_FATAL_FAILURE(StartProfiles());
        StartScreens();
        Race::Reset();
    }
    void TearDown() override
    {
        m_rules.reset();
        StopScreens();
        StopProfiles();
        GameSettings::Shutdown();
        LevelManager::Shutdown();
        Race::Reset();
        FrontEndKit::Fixture::TearDown();
    }
    // Rules of `options` visible options "o1".."oN" (values "a", "b", "c"; default 1) and one
    // invisible option.
    void Rules(int options)
    {
        std::string text = "GameRulesName = \"Skirmish\"\nGameSetupOptions = {\n";
        for (int i = 1; i <= options; ++i)
            text += "  o" + std::to_string(i) + " = { default = 1, choices = { 'A', 'a', 'B', 'b', 'C', 'c' } },\n";
        text += "  hidden = { visible = 0, default = 2, choices = { 'X', 'x', 'Y', 'y', 'Z', 'z' } },\n}\n";
        m_rules.reset();
        m_rules = std::make_unique<QvTest::RulesFixture>(text, "Skirmish");
        GameSettings::Restart(m_rules->Rules(), true);
    }
    void Races(const std::string& cpuPlayable)
    {
        Write("Scripts/Races/Aldr.lua", "Display_Name = \"Aldr\"\nNumber_Properties = { cfg_race_is_playable = 1 }\n");
        Write("Scripts/Races/Morv.lua", "Display_Name = \"Morv\"\nNumber_Properties = { cfg_race_is_playable = 1, "
                                        "cfg_race_is_playable_cpu = " + cpuPlayable + " }\n");
        Write("Scripts/Races/Hidden.lua", "Display_Name = \"Hidden\"\nNumber_Properties = { cfg_race_is_playable = 0 }\n");
        Race::Reset();
        Race::ReFilter("", "", nullptr, nullptr);
    }
    UI::GameSetup* Load()
    {
        m->LoadScreen("data:UI\\NewUI\\GameSetup.lua", "GameSetup", "GameSetup", true);
        m->Flush();
        return dynamic_cast<UI::GameSetup*>(m->FindScreen("GameSetup", false));
    }
    // The skirmish as the main menu opens it.
    UI::GameSetup* Open()
    {
        UI::GameSetup* setup = Load();
        if (setup == nullptr)
            return nullptr;
        setup->InitializeSkirmish();
        m->ActivateScreen(setup, UI::ST_Replace);
        m->Flush();
        return setup;
    }
    static std::vector<std::wstring> Texts(UI::NewDropDownListBox* box)
    {
        std::vector<std::wstring> texts;
        for (UI::ListBoxItem* item : box->ListBox()->Items())
            texts.push_back(item->m_customDataWString);
        return texts;
    }
    static std::vector<std::string> Names(UI::NewDropDownListBox* box)
    {
        std::vector<std::string> names;
        for (UI::ListBoxItem* item : box->ListBox()->Items())
            names.push_back(item->GetName());
        return names;
    }
    static PlayerProfile* Profile() { return PlayerProfileMan::Instance()->GetCurrentProfile(); }
    // The profile's last skirmish (and multiplayer) level: the setup selects it.
    static void PreferLevel(const char* name)
    {
        LevelManager* levels = LevelManager::instance();
        Profile()->SetLastSPLevel(levels->GetLevel(levels->FindLevel(name), false)->hash);
        Profile()->SetLastMPLevel(levels->GetLevel(levels->FindLevel(name), false)->hash);
    }
    bool Visible(UI::NewUIScreen* screen, const char* name)
    {
        UI::InterfaceElement* element = screen->FindNamedElement(name);
        return element != nullptr && element->m_visible;
    }
    // The demo's styles, so that the screens lie out as the program shows them (margins included).
    void Styled()
    {
        ASSERT_NO_FATAL_FAILURE(WriteDemoScreens({"DemoStyles.lua", "UISettings.lua"}));
        ASSERT_TRUE(UI::StyleSheet::Create("data:ui\\newui\\UISettings.lua"));
    }
    // The setup frame's shown parts, the title and subtitle lines (which span the frame's width
    // under the title row's buttons) aside, lie apart and are drawn whole.
    static void ExpectPartsApart(UI::GameSetup* setup)
    {
        UI::InterfaceElement* frame = setup->FindNamedElement("m_frmSetup");
        ASSERT_NE(frame, nullptr);
        std::vector<UI::InterfaceElement*> parts;
        for (UI::InterfaceElement* child : frame->GetChildren())
            if (FrontEndKit::Shown(child) && child->GetName() != "txtLblTITLE" && child->GetName() != "txtLblSUBTITLE")
                parts.push_back(child);
        ASSERT_GT(parts.size(), 10u);
        for (size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(FrontEndKit::ClippedBy(parts[i]), "");
            for (size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(FrontEndKit::Overlap(FrontEndKit::ScreenRect(parts[i]), FrontEndKit::ScreenRect(parts[j])))
                    << parts[i]->GetName() << " " << FrontEndKit::Describe(FrontEndKit::ScreenRect(parts[i])) << " and "
                    << parts[j]->GetName() << " " << FrontEndKit::Describe(FrontEndKit::ScreenRect(parts[j]));
        }
    }

    std::unique_ptr<QvTest::RulesFixture> m_rules;
};

class Skirmish : public SetupFixture {};

TEST_F(Skirmish, LevelsAreSortedByTextAndNamedAfterTheirFiles)
{
    Rules(1);
    Races("1");
    UI::GameSetup* setup = Open();
    ASSERT_NE(setup, nullptr);
    UI::NewDropDownListBox* levels = setup->LevelList();
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(Texts(levels), (std::vector<std::wstring>{L"(2) Zulu field", L"(4) Alpha field"}))
        << "by text, not by name or catalogue order";
    EXPECT_EQ(Names(levels), (std::vector<std::string>{"zeta", "alpha"}));
    EXPECT_EQ(levels->ListBox()->GetSelectedIndex(), 0) << "no last level in a new profile";
    EXPECT_EQ(setup->PlayerCount(), 2u);

    // The profile's last skirmish level is selected the next time.
    PreferLevel("alpha");
    setup->OnActivate(true);
    EXPECT_EQ(levels->ListBox()->GetSelectedIndex(), 1);
    EXPECT_EQ(setup->PlayerCount(), 4u);
    PreferLevel("zeta");
    setup->OnActivate(true);
    EXPECT_EQ(levels->ListBox()->GetSelectedIndex(), 0);
    EXPECT_EQ(setup->PlayerCount(), 2u);
    EXPECT_TRUE(setup->Slot(1)->IsVisible());
    EXPECT_FALSE(setup->Slot(2)->IsVisible());
    EXPECT_EQ(setup->Slot(0)->Type(), UI::SS_Human);
    EXPECT_TRUE(setup->Slot(0)->Local());
    EXPECT_EQ(setup->Slot(1)->Type(), UI::SS_Computer);
    EXPECT_EQ(setup->Slot(1)->PlayerName(), L"CPU 1");
}

// The traces of one case, whole.
std::string g_setupFormatTrace;
void CollectSetupFormatTrace(const char** pieces, uint32_t count, uint32_t)
{
    for (uint32_t i = 0; i < count; ++i)
        if (pieces[i] != nullptr)
            g_setupFormatTrace += pieces[i];
    g_setupFormatTrace += '\n';
}

// The level lines' and computer players' formats come from the screen file: one that asks for
// more than it is given, for a text in place of a number (or the other way), writes through '%n'
// or takes a width from the values is traced with its file and key and shown as it stands.
TEST_F(Skirmish, FormatsThatDoNotFitTheirValuesAreTracedAndShownAsTheyStand)
{
    const struct {
        const char* key;
        const char* format;
    } bad[] = {{"levelString", "(%d) %ls %d"}, {"levelString", "(%ls) %ls"}, {"levelString", "%n(%d) %ls"},
               {"levelString", "(%*d) %ls"},   {"fStringCPU", "CPU %d %d"},  {"fStringCPU", "CPU %ls"},
               {"fStringCPU", "%nCPU %d"},     {"fStringCPU", "CPU %*d"}};
    const std::string demo = FrontEndKit::DemoData("ui/newui/GameSetup.lua");
    Rules(1);
    Races("1");
    dbOutputHandlerAdd(&CollectSetupFormatTrace);
    for (const auto& c : bad) {
        std::string file = demo;
        const std::string line = std::string(c.key) + " = \"";
        const size_t at = file.find(line);
        ASSERT_NE(at, std::string::npos) << c.key;
        const size_t end = file.find('"', at + line.size());
        file.replace(at + line.size(), end - at - line.size(), c.format);
        Write("UI/NewUI/GameSetup.lua", file);
        g_setupFormatTrace.clear();
        UI::GameSetup* setup = Open();
        ASSERT_NE(setup, nullptr);
        const std::wstring shown(c.format, c.format + std::strlen(c.format));
        if (std::strcmp(c.key, "levelString") == 0) {
            ASSERT_NE(setup->LevelList(), nullptr);
            const std::vector<std::wstring> texts = Texts(setup->LevelList());
            EXPECT_EQ(texts.size(), 2u) << c.format;
            for (const std::wstring& text : texts)
                EXPECT_EQ(text, shown) << c.format;
        } else {
            EXPECT_EQ(setup->Slot(1)->PlayerName(), shown) << c.format;
        }
        EXPECT_NE(g_setupFormatTrace.find(std::string(c.key) + ": the text '" + c.format + "' does not fit"),
                  std::string::npos)
            << g_setupFormatTrace;
        EXPECT_NE(g_setupFormatTrace.find("GameSetup.lua"), std::string::npos) << "the file is named: " << g_setupFormatTrace;
        m->DeactivateScreen(setup);
        m->UnloadScreen("GameSetup");
        m->Flush();
    }
    dbOutputHandlerRmv(&CollectSetupFormatTrace);
}

TEST_F(Skirmish, OptionRowsTakeAValidProfileValueAndMoreOptionsShowsFromEightRows)
{
    const struct {
        int options;
        bool more;
    } cases[] = {{7, false}, {8, true}};
    for (const auto& c : cases) {
        Rules(c.options);
        Races("1");
        // The profile keeps options under the rules' internal name.
        const std::string rules = GameOptions::i()->GetRulesName();
        Profile()->SetGameSetting(rules.c_str(), "o1", "c");
        Profile()->SetGameSetting(rules.c_str(), "o2", "nonsense");
        UI::GameSetup* setup = Open();
        ASSERT_NE(setup, nullptr);
        ASSERT_EQ(setup->OptionLists().size(), static_cast<size_t>(c.options)) << "the invisible option has no row";
        EXPECT_EQ(Visible(setup, "txtBtnMOREOPTIONS"), c.more) << c.options << " rows";
        EXPECT_NE(setup->FindNamedElement("frameOption_o1"), nullptr);
        // Rows come in choice order: find o1's and o2's by their row names.
        for (const char* name : {"o1", "o2"}) {
            auto* row = setup->FindNamedElement((std::string("frameOption_") + name).c_str());
            ASSERT_NE(row, nullptr);
            auto* box = dynamic_cast<UI::NewDropDownListBox*>(row->FindNamedElement("ddLstOptionChoices"));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(Names(box), (std::vector<std::string>{"itemChoicea", "itemChoiceb", "itemChoicec"}));
            EXPECT_EQ(box->ListBox()->GetSelectedIndex(), std::string(name) == "o1" ? 2 : 1)
                << name << ": a stored value among the choices wins, another falls back to the default";
        }
        EXPECT_EQ(GameSettings::Instance()->getSetting("o1", "-"), "c");
        m->DeactivateScreen(setup);
        m->UnloadScreen("GameSetup");
        m->Flush();
    }
}

TEST_F(Skirmish, ATakenStartPositionSwapsWithTheSlotHoldingIt)
{
    Rules(1);
    Races("1");
    PreferLevel("alpha");
    UI::GameSetup* setup = Open();
    ASSERT_NE(setup, nullptr);
    ASSERT_EQ(setup->PlayerCount(), 4u);
    setup->Slot(0)->SetPlayerPosition(2);
    setup->UpdatePositions();
    EXPECT_EQ(setup->Slot(0)->GetPlayerPosition(), 2u);
    EXPECT_EQ(setup->Slot(2)->GetPlayerPosition(), 0u) << "slot 2 takes slot 0's old position";
    EXPECT_EQ(setup->Slot(1)->GetPlayerPosition(), 1u);
    setup->Slot(3)->SetPlayerPosition(2);
    setup->Update(16);
    EXPECT_EQ(setup->Slot(3)->GetPlayerPosition(), 2u);
    EXPECT_EQ(setup->Slot(0)->GetPlayerPosition(), 3u) << "the frame's update swaps as well";
}

TEST_F(Skirmish, StartNeedsTwoTeamsAndWritesTheSettingsAndTheProfile)
{
    Rules(2);
    Races("1");
    UI::GameSetup* setup = Open();
    ASSERT_NE(setup, nullptr);
    // Two slots on Zeta: one human, one computer.
    ASSERT_EQ(setup->PlayerCount(), 2u);

    const struct {
        unsigned humanTeam, cpuTeam;
        bool enabled;
    } cases[] = {{0, 1, true}, {3, 3, false}, {5, 0, true}};
    for (const auto& c : cases) {
        setup->Slot(0)->SetPlayerTeam(c.humanTeam);
        setup->Slot(1)->SetPlayerTeam(c.cpuTeam);
        EXPECT_EQ(setup->UpdateStartButton(false), c.enabled) << c.humanTeam << " against " << c.cpuTeam;
        auto* start = setup->FindNamedElement("txtBtnSTARTGAME");
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(start->GetEnabled(), c.enabled);
    }
    // One team: Start does nothing.
    setup->Slot(1)->SetPlayerTeam(5);
    setup->StartGame();
    EXPECT_EQ(AppObj::Instance()->GetPendingRequest(), AppObj::Request_None);

    setup->Slot(1)->SetPlayerTeam(2);
    setup->Slot(1)->SetPlayerDifficulty(3);
    setup->Slot(0)->SetPlayerPosition(1);
    setup->UpdatePositions();
    setup->StartGame();
    EXPECT_EQ(AppObj::Instance()->GetPendingRequest(), AppObj::Request_StartGame);
    GameSettings* settings = GameSettings::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->getMaxPlayers(), 2u);
    EXPECT_EQ(settings->getPlayerType(1), 0) << "the human stands at its start position 1";
    EXPECT_EQ(settings->getPlayerType(0), 1) << "the computer at position 0";
    EXPECT_EQ(settings->GetGPInfoFromPlayerID(0)->team, 2);
    EXPECT_EQ(settings->GetGPInfoFromPlayerID(0)->difficulty, 3);
    EXPECT_EQ(settings->GetGPInfoFromPlayerID(0)->GetName(), u"CPU 1");
    EXPECT_TRUE(settings->getAlliedVictory());
    EXPECT_TRUE(settings->getOverrideColors());
    EXPECT_GE(settings->GetGPInfoFromPlayerID(1)->race, 1u) << "the random race resolved";
    EXPECT_EQ(setup->HostSettingsCopy().levelPlayers, 2);

    bool present = false;
    int difficulty = -1, team = -1, position = -1;
    std::string race;
    ASSERT_TRUE(Profile()->GetPlayerSettings(1, present, difficulty, race, team, position));
    EXPECT_TRUE(present);
    EXPECT_EQ(difficulty, 3);
    EXPECT_EQ(team, 2);
    EXPECT_EQ(position, 0);
    char value[16] = {};
    ASSERT_TRUE(Profile()->GetGameSetting(GameOptions::i()->GetRulesName().c_str(), "hidden", value, sizeof(value)));
    EXPECT_STREQ(value, "z") << "an invisible option stores its default";
    MD5Hash last;
    EXPECT_TRUE(Profile()->GetLastSPLevel(last));
}

// The program makes no game settings before the setup: the rules the setup shows are the ones the
// started game runs, their script included, as when the rules are named on the command line.
TEST_F(Skirmish, AGameStartedFromTheSetupRunsTheScriptOfItsRules)
{
    Rules(1);
    Races("1");
    GameSettings::Shutdown();
    UI::GameSetup* setup = Open();
    ASSERT_NE(setup, nullptr);
    ASSERT_EQ(setup->PlayerCount(), 2u);
    setup->Slot(1)->SetPlayerTeam(1);
    setup->StartGame();
    ASSERT_EQ(AppObj::Instance()->GetPendingRequest(), AppObj::Request_StartGame);
    ASSERT_TRUE(GameSettings::Started());
    const GameRulesLibrary::GameRulesDescription* rules = GameRulesLibrary::Instance()->GetDescription(m_rules->Rules());
    ASSERT_NE(rules, nullptr);
    EXPECT_FALSE(GameSettings::Instance()->getScriptFile().empty());
    EXPECT_EQ(GameSettings::Instance()->getScriptFile(), rules->path);
    EXPECT_TRUE(FilePath::FileExists(GameSettings::Instance()->getScriptFile().c_str()))
        << GameSettings::Instance()->getScriptFile();
}

TEST_F(Skirmish, ChoosingTheSelectedRulesAgainChangesNothing)
{
    Rules(2);
    Races("1");
    UI::GameSetup* setup = Open();
    ASSERT_NE(setup, nullptr);
    ASSERT_EQ(setup->OptionLists().size(), 2u);
    UI::NewDropDownListBox* first = setup->OptionLists()[0];
    setup->OnGameTypeSelect(0);
    ASSERT_EQ(setup->OptionLists().size(), 2u);
    EXPECT_EQ(setup->OptionLists()[0], first) << "no rebuild for the rules already selected";
}

TEST_F(Skirmish, RaceListsLeaveOutRacesNotPlayableByTheSlotsKind)
{
    Rules(1);
    const struct {
        const char* cpuPlayable;
        size_t humanRaces, cpuRaces;
    } cases[] = {{"1", 2, 2}, {"0.4", 2, 1}, {"0.5", 2, 2}};
    for (const auto& c : cases) {
        Races(c.cpuPlayable);
        UI::PlayerSlotFrame human(nullptr, 0, 0, nullptr, nullptr, "human", nullptr);
        human.SetPlayerSlotType(UI::SS_Human);
        UI::PlayerSlotFrame cpu(nullptr, 0, 1, nullptr, nullptr, "cpu", nullptr);
        cpu.SetPlayerSlotType(UI::SS_Computer);
        EXPECT_EQ(human.RaceIds().size(), c.humanRaces) << c.cpuPlayable;
        EXPECT_EQ(cpu.RaceIds().size(), c.cpuRaces) << c.cpuPlayable;
    }
    // No race a computer may play: an empty list shows "?".
    Write("Scripts/Races/Aldr.lua", "Display_Name = \"Aldr\"\nNumber_Properties = { cfg_race_is_playable = 1, "
                                    "cfg_race_is_playable_cpu = 0 }\n");
    Write("Scripts/Races/Morv.lua", "Display_Name = \"Morv\"\nNumber_Properties = { cfg_race_is_playable = 1, "
                                    "cfg_race_is_playable_cpu = 0 }\n");
    Race::Reset();
    Race::ReFilter("", "", nullptr, nullptr);
    UI::PlayerSlotFrame cpu(nullptr, 0, 1, nullptr, nullptr, "cpu", nullptr);
    cpu.SetPlayerSlotType(UI::SS_Computer);
    cpu.SetPlayerRace("Random");
    EXPECT_TRUE(cpu.RaceIds().empty());
    EXPECT_EQ(cpu.UnselectedRaceText(), L"?");
}

TEST_F(Skirmish, AComputerSlotOffersDifficultiesAndClosedAndHumanOpensIt)
{
    Rules(1);
    Races("1");
    UI::GameSetup* setup = Open();
    ASSERT_NE(setup, nullptr);
    UI::PlayerSlotFrame* cpu = setup->Slot(1);
    EXPECT_EQ(cpu->DifficultyEntries(), (std::vector<std::string>{"CPUEasy", "CPUStandard", "CPUHard", "CPUExpert", "Closed"}));
    EXPECT_FALSE(cpu->SlotControlShown()) << "a computer slot has no slot-type list";
    EXPECT_FALSE(setup->Slot(0)->SlotControlShown()) << "nor the local human";
    auto* list = dynamic_cast<UI::NewDropDownListBox*>(cpu->FindNamedElement("ddLstDifficulty"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Names(list).back(), "Closed");
    // Closing it, then "Human" opens it.
    UI::PlayerSlotFrame::OnListBoxChange(list->ListBox()->Items().back());
    EXPECT_EQ(cpu->Type(), UI::SS_Closed);
    EXPECT_TRUE(cpu->SlotControlShown());
    EXPECT_EQ(cpu->SlotControlEntries(), (std::vector<std::string>{"Closed", "CPU"}));
    cpu->MakeCPUPlayer();
    cpu->SetPlayerDifficulty(2);
    UI::InterfaceElement human(nullptr, "Human");
    human.m_customData2 = 1;
    human.SetParentNewUIScreen(setup);
    UI::PlayerSlotFrame::OnListBoxChange(&human);
    EXPECT_EQ(cpu->Type(), UI::SS_Open);
}

TEST_F(Skirmish, AMissingEmblemBecomesTheDefaultBadgeInTheSlotAndTheProfile)
{
    Rules(1);
    Races("1");
    Color_4b team, stripe;
    team.r = 10;
    stripe.b = 20;
    Profile()->SetTeamColours(team, stripe);
    Profile()->SetEmblem("data:badges/nowhere.tga");
    UI::GameSetup* setup = Open();
    ASSERT_NE(setup, nullptr);
    setup->Slot(0)->RefreshEmblem();
    EXPECT_EQ(setup->Slot(0)->EmblemPath(), UI::PlayerSlotFrame::kDefaultEmblem);
    std::string stored;
    ASSERT_TRUE(Profile()->GetEmblem(stored));
    EXPECT_EQ(stored, UI::PlayerSlotFrame::kDefaultEmblem);
    EXPECT_EQ(setup->Slot(0)->TeamColour().r, 10);
    EXPECT_EQ(setup->Slot(0)->StripeColour().b, 20);
}

TEST_F(Skirmish, CancellingThePlayerSetupKeepsTheSwatchesOnly)
{
    Color_4b team, stripe;
    team.r = 1;
    stripe.g = 2;
    Profile()->SetTeamColours(team, stripe);
    Profile()->SetEmblem("DATA:badges/Aldessan.tga");
    UI::PlayerSetup setup("PlayerSetup");
    setup.SetPlayerToSetup(true, -1);
    setup.SetTeamColor(200, 100, 50);
    setup.SaveSwatch(3);
    setup.CancelValues();
    Color_4b keptTeam, keptStripe, swatch;
    ASSERT_TRUE(Profile()->GetTeamColours(keptTeam, keptStripe));
    EXPECT_EQ(keptTeam.r, 1) << "the colour change is dropped";
    ASSERT_TRUE(Profile()->GetSwatchColour(3, swatch));
    EXPECT_EQ(swatch.r, 200);
    EXPECT_EQ(swatch.g, 100);
    EXPECT_EQ(swatch.b, 50);
    EXPECT_EQ(swatch.a, 255);
}

// ---- multiplayer over a staging area ----

// The skirmish setup as the program shows it, with eight options and recorded games offered:
// its parts lie apart and are drawn whole ("Load", "Replay" and "More" below the options, not in
// the title row); the first four option rows are in view and the others scroll into it.
TEST_F(Skirmish, ThePartsLieApartAndTheOptionsScroll)
{
    ASSERT_NO_FATAL_FAILURE(Styled());
    CmdLine::Add("enablerecord", "");
    Rules(8);
    Races("1");
    UI::GameSetup* setup = Open();
    ASSERT_NE(setup, nullptr);
    for (const char* name : {"txtBtnLOADGAME", "txtBtnLOADRECORDEDGAME", "txtBtnMOREOPTIONS"})
        EXPECT_TRUE(FrontEndKit::Shown(setup->FindNamedElement(name))) << name;
    ExpectPartsApart(setup);
    auto* options = dynamic_cast<UI::NewListBox*>(setup->FindNamedElement("frmOptFrame"));
    ASSERT_NE(options, nullptr) << "the option rows lie in a list";
    ASSERT_EQ(setup->OptionLists().size(), 8u);
    options->FlushLayout();
    const Rect_i view = options->Layout().innerRect;
    for (size_t i = 0; i < 8; ++i) {
        const Rect_i row = FrontEndKit::ScreenRect(setup->OptionLists()[i]->GetParent());
        const bool inView = row.y >= view.y && row.y + row.height <= view.y + view.height;
        EXPECT_EQ(inView, i < 4) << "option row " << i << " " << FrontEndKit::Describe(row) << " in " << FrontEndKit::Describe(view);
        EXPECT_EQ(FrontEndKit::ClippedBy(setup->OptionLists()[i]), "") << i;
    }
    CmdLine::Remove("enablerecord");
}

// The skirmish setup as the program shows it, with the demo's styles and fonts, on an eight-player
// level of a long name with eight options and recorded games offered, a race chosen for the
// player and the computers' difficulties, at each window size: every part is drawn whole, and each
// drop-down shows its chosen entry (the level, an option's value, a slot's kind, a difficulty, a
// race, a team, a start position) inside its box. An entry is drawn at the width it has in its
// list: one wider than its box ran past the box's edge.
TEST_F(Skirmish, EveryPartAndEachDropDownsEntryAreDrawnWholeAtEveryWindowSize)
{
    ASSERT_NO_FATAL_FAILURE(Styled());
    ASSERT_NO_FATAL_FAILURE(UseDemoFonts());
    Write("LevelData/Multiplayer/octo.levels", "Root = \"data:LevelData\\\\Multiplayer\"\n"
                                                "LevelList = { {Name = \"Octo\", MaxPlayers = 8, "
                                                "Desc = \"Eight computer fleets across the rock fields\"} }\n");
    Write("LevelData/Multiplayer/Octo.level", "maxPlayers = 8\nplayer = {}\n");
    LevelManager::Shutdown();
    CmdLine::Add("enablerecord", "");
    Rules(8);
    Races("1");
    PreferLevel("octo");
    UI::GameSetup* setup = Open();
    CmdLine::Remove("enablerecord");
    ASSERT_NE(setup, nullptr);
    ASSERT_EQ(setup->PlayerCount(), 8u);
    setup->Slot(0)->SetPlayerRace("Aldr");
    for (int i = 1; i < 8; ++i) {
        setup->Slot(i)->MakeCPUPlayer();
        setup->Slot(i)->SetPlayerDifficulty(i % UI::PlayerSlotFrame::kDifficulties);
    }
    setup->Update(16);
    std::vector<UI::NewDropDownListBox*> boxes;
    std::function<void(UI::InterfaceElement*)> collect = [&](UI::InterfaceElement* e) {
        if (!e->m_visible)
            return;
        if (auto* box = dynamic_cast<UI::NewDropDownListBox*>(e))
            boxes.push_back(box);
        for (UI::InterfaceElement* child : e->GetChildren())
            collect(child);
    };
    collect(setup->FindNamedElement("m_frmSetup"));
    AtEachWindowSize([&] {
        FrontEndKit::ExpectDrawnWhole(setup, 50);
        int entries = 0;
        for (UI::NewDropDownListBox* box : boxes) {
            UI::ListBoxItem* entry = box->ListBox()->GetListBoxItem(box->ListBox()->GetSelectedIndex());
            if (entry == nullptr || !FrontEndKit::Shown(box) || !FrontEndKit::InView(box))
                continue;
            ++entries;
            const Rect_i drawn = entry->Text().LastRect(), outer = FrontEndKit::ScreenRect(box);
            EXPECT_GT(entry->Text().LastClip().width, 0) << box->GetName() << "'s entry is drawn";
            EXPECT_TRUE(FrontEndKit::Within(drawn, outer))
                << box->GetParent()->GetName() << "/" << box->GetName() << "'s entry " << FrontEndKit::Describe(drawn) << " beyond its box "
                << FrontEndKit::Describe(outer);
        }
        // The level, the rules, the four options in view, seven difficulties, a race, eight teams
        // and starts.
        EXPECT_GE(entries, 1 + 1 + 4 + 7 + 1 + 8 + 8);
    });
}

class Multiplayer : public SetupFixture {
protected:
    void SetUp() override
    {
        SetupFixture::SetUp();
        SessionHooks::InstallApplication();
    }
    void TearDown() override
    {
        SessionHooks::UninstallApplication();
        SetupFixture::TearDown();
    }
    QvNet::VirtualClock m_clock;
    QvNet::Hub m_hub;
};

TEST_F(Multiplayer, StartNeedsEveryHumanReadyTwoTeamsAndAHuman)
{
    Rules(1);
    Races("1");
    PreferLevel("alpha");
    UI::GameSetup* setup = Load();
    ASSERT_NE(setup, nullptr);
    setup->InitializeMultiplayer(m_hub.AddPeer(100, L"Host"), 0);
    ASSERT_NE(setup->Staging(), nullptr);
    EXPECT_EQ(setup->GetScreenType(), 1);
    EXPECT_TRUE(setup->IsHost());
    ASSERT_EQ(setup->PlayerCount(), 4u);
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(setup->Slot(static_cast<int>(i))->Type(), UI::SS_Open) << "every slot opens for joining players";

    setup->Slot(0)->MakeHumanPlayer(L"Host", true);
    setup->Slot(0)->SetPlayerTeam(0);
    setup->Slot(1)->MakeHumanPlayer(L"Guest", false);
    setup->Slot(1)->SetPlayerTeam(1);
    EXPECT_EQ(setup->Slot(1)->DifficultyEntries().size(), 4u);
    setup->Slot(2)->MakeCPUPlayer();
    EXPECT_EQ(setup->Slot(2)->DifficultyEntries(),
              (std::vector<std::string>{"CPUEasy", "CPUStandard", "CPUHard", "CPUExpert", "Human", "Closed"}));

    EXPECT_FALSE(setup->UpdateStartButton(true)) << "the humans' ready buttons are up";
    setup->Slot(0)->SetReadyState(true);
    EXPECT_FALSE(setup->UpdateStartButton(true)) << "the guest is not ready";
    setup->Slot(1)->SetReadyState(true);
    EXPECT_TRUE(setup->UpdateStartButton(true));
    setup->Slot(1)->SetPlayerTeam(0);
    setup->Slot(2)->SetPlayerTeam(0);
    EXPECT_FALSE(setup->UpdateStartButton(true)) << "one team";
    setup->Slot(2)->SetPlayerTeam(3);
    EXPECT_TRUE(setup->UpdateStartButton(true));
    setup->Slot(0)->MakeOpen();
    setup->Slot(1)->MakeCPUPlayer();
    EXPECT_FALSE(setup->UpdateStartButton(true)) << "no human";
}

TEST_F(Multiplayer, ReadyOnTheHostsSlotLocksTheLevelOptionsAndTheOtherSlots)
{
    Rules(2);
    Races("1");
    UI::GameSetup* setup = Load();
    ASSERT_NE(setup, nullptr);
    setup->InitializeMultiplayer(m_hub.AddPeer(100, L"Host"), 0);
    setup->EnableGameOptions(true);
    for (int i = 0; i < 4; ++i)
        setup->Slot(i)->EnableHostButtons(true);
    setup->Slot(0)->MakeHumanPlayer(L"Host", true);
    setup->Slot(1)->MakeCPUPlayer();
    setup->Slot(0)->SetReadyState(true);
    EXPECT_FALSE(setup->LevelList()->GetEnabled());
    for (UI::NewDropDownListBox* box : setup->OptionLists())
        EXPECT_FALSE(box->GetEnabled());
    auto* difficulty = setup->Slot(1)->FindNamedElement("ddLstDifficulty");
    ASSERT_NE(difficulty, nullptr);
    EXPECT_FALSE(difficulty->GetEnabled()) << "the other slots' host controls";
    EXPECT_FALSE(setup->Slot(1)->LocalControls()) << "a computer slot's own controls too";
    auto* race = setup->Slot(0)->FindNamedElement("ddLstChooseRace");
    ASSERT_NE(race, nullptr);
    EXPECT_FALSE(race->GetEnabled()) << "ready locks the slot's race";
    setup->Slot(0)->SetReadyState(false);
    EXPECT_TRUE(setup->LevelList()->GetEnabled());
    EXPECT_TRUE(difficulty->GetEnabled());
    EXPECT_TRUE(setup->Slot(1)->LocalControls());
    EXPECT_TRUE(race->GetEnabled());
}

// ---- the network callbacks on the host and on a peer ----

class SetupNetwork : public Multiplayer {
protected:
    // A host on the two-player level "Zeta" whose own player holds slot 0; a LAN-like session so
    // that drops show in what the session was asked.
    UI::GameSetup* Host(const wchar_t* described = nullptr, const char* level = "zeta")
    {
        Rules(1);
        Races("1");
        PreferLevel(level);
        UI::GameSetup* setup = Load();
        if (setup == nullptr)
            return nullptr;
        auto session = m_hub.AddPeer(100, L"Host");
        session->platform = false;
        if (described != nullptr) {
            session->described = true;
            session->description.sessionName = described;
            session->description.maxPlayers = 8;
        }
        m_host = session.get();
        // The host's own player joins its session as every player does.
        session->AddPlayer(100, L"Host", true);
        setup->InitializeMultiplayer(std::move(session), 0);
        return setup;
    }
    // The peer "Ann" (200) of a host (100) on one-option rules; with a name, its session keeps a
    // description of that session name.
    UI::GameSetup* Peer(const wchar_t* sessionName = nullptr)
    {
        Rules(1);
        Races("1");
        UI::GameSetup* setup = Load();
        if (setup == nullptr)
            return nullptr;
        m_hostPeer = m_hub.AddPeer(100, L"Host");
        auto peer = m_hub.AddPeer(200, L"Ann");
        if (sessionName != nullptr) {
            peer->described = true;
            peer->description.sessionName = sessionName;
        }
        setup->InitializeMultiplayer(std::move(peer), 0);
        return setup;
    }
    // The peers' sessions: each joins the host's view; what they receive is not looked at.
    void Join(uint64_t id, const wchar_t* name) { m_peers.push_back(m_hub.AddPeer(id, name)); }
    static uint64_t SlotPlayer(UI::GameSetup* setup, int slot) { return setup->Staging()->playerSettings(slot).networkId; }
    static std::wstring SubtitleOf(UI::GameSetup* setup)
    {
        auto* label = dynamic_cast<UI::NewTextLabel*>(setup->FindNamedElement("txtLblSUBTITLE"));
        return label != nullptr ? label->Text().GetText() : L"(no label)";
    }
    static std::wstring Localised(const char* id)
    {
        wchar_t text[2049] = {};
        if (Localizer::ConvertLocIDToLocalized(id, text, 2049))
            return text;
        return std::wstring(id, id + std::strlen(id));
    }

    QvNet::LocalSession* m_host = nullptr;
    std::unique_ptr<QvNet::LocalSession> m_hostPeer;
    std::vector<std::unique_ptr<QvNet::LocalSession>> m_peers;
};

TEST_F(SetupNetwork, JoinersTakeTheFirstOpenSlotUntilNoneIsLeft)
{
    UI::GameSetup* setup = Host();
    ASSERT_NE(setup, nullptr);
    ASSERT_EQ(setup->PlayerCount(), 2u);
    setup->Update(16);
    ASSERT_EQ(SlotPlayer(setup, 0), 100u) << "the host's own player takes the first slot";
    EXPECT_EQ(setup->Slot(0)->Type(), UI::SS_Human);
    EXPECT_TRUE(setup->Slot(0)->LocalControls());
    Join(200, L"Ann");
    setup->Update(16);
    ASSERT_EQ(setup->Slot(1)->Type(), UI::SS_Human);
    EXPECT_EQ(SlotPlayer(setup, 1), 200u);
    EXPECT_EQ(setup->Staging()->playerSettings(1).Team(), 1) << "team i for slot i";
    EXPECT_EQ(setup->Staging()->playerSettings(1).Difficulty(), 0);
    EXPECT_EQ(setup->Slot(1)->PlayerName(), L"Ann");

    Join(300, L"Bo");
    setup->Update(16);
    EXPECT_EQ(m_host->droppedAsked, std::vector<uint64_t>{300}) << "no open slot below the level's two";
    for (int i = 0; i < UI::GameSetup::kSlots; ++i)
        EXPECT_NE(SlotPlayer(setup, i), 300u) << i;
    EXPECT_EQ(SlotPlayer(setup, 1), 200u);

    // Ann leaves: her slot opens again for the next joiner.
    m_hub.RemovePeer(200);
    setup->Update(16);
    EXPECT_EQ(setup->Slot(1)->Type(), UI::SS_Open);
    EXPECT_TRUE(setup->Slot(1)->PlayerName().empty());
    Join(400, L"Cy");
    setup->Update(16);
    EXPECT_EQ(SlotPlayer(setup, 1), 400u);
    EXPECT_EQ(setup->Slot(1)->Type(), UI::SS_Human);
}

// Each player's own slot shows as the local human's (the player's own name frame, no ping, no
// slot-type choice), the others' as remote humans', on the host and on a peer alike, although the
// host settings that make a slot a human's come before the record that says whose it is.
TEST_F(SetupNetwork, EachPlayersOwnSlotShowsAsTheLocalHuman)
{
    const auto shows = [](UI::PlayerSlotFrame* slot, const char* name) {
        UI::InterfaceElement* e = slot->FindNamedElement(name);
        return e != nullptr && e->m_visible;
    };
    struct Seen {
        int slot;
        bool local;
    };
    const auto check = [&](UI::GameSetup* setup, const std::vector<Seen>& seen, const char* who) {
        for (const Seen& s : seen) {
            SCOPED_TRACE(std::string(who) + ", slot " + std::to_string(s.slot));
            UI::PlayerSlotFrame* slot = setup->Slot(s.slot);
            ASSERT_EQ(slot->Type(), UI::SS_Human);
            EXPECT_EQ(slot->Local(), s.local);
            EXPECT_EQ(shows(slot, "frmPlayerInfoLocal"), s.local);
            EXPECT_EQ(shows(slot, "frmPlayerInfoOther"), !s.local);
            EXPECT_EQ(shows(slot, "txtLblpingpl1"), !s.local) << "a ping for the others only";
            EXPECT_EQ(shows(slot, "ddLstSlotControl"), !s.local) << "the own slot's type is not offered";
        }
    };
    UI::GameSetup* host = Host();
    ASSERT_NE(host, nullptr);
    host->Update(16);
    Join(200, L"Ann");
    host->Update(16);
    check(host, {{0, true}, {1, false}}, "the host");

    UI::GameSetup* peer = Peer();
    ASSERT_NE(peer, nullptr);
    LevelManager* levels = LevelManager::instance();
    const LevelDesc* level = levels->GetLevel(levels->FindLevel("zeta"), false);
    ASSERT_NE(level, nullptr);
    StagingArea::HostSettings settings;
    m_rules->Rules().GetValue(settings.rulesDigest);
    level->hash.GetValue(settings.levelDigest);
    settings.levelPlayers = static_cast<uint8_t>(level->maxPlayers);
    settings.slotTypes[0] = settings.slotTypes[1] = UI::SS_Human;
    peer->OnNetHostSettings(settings);
    ASSERT_FALSE(peer->LeaveRequested());
    StagingArea::PlayerSettings hosts(0), own(1);
    hosts.networkId = 100;
    own.networkId = 200;
    peer->OnNetPlayerSettings(hosts, L"Host", false, true);
    peer->OnNetPlayerSettings(own, L"Ann", true, false);
    check(peer, {{0, false}, {1, true}}, "the peer");
}

// The staging area sends every slot's record, the empty ones too: a record nobody holds seats no
// one, before the start or after it, so the host's settings keep those slots open.
TEST_F(SetupNetwork, ARecordOfASlotNobodyHoldsSeatsNoOne)
{
    UI::GameSetup* setup = Host(nullptr, "alpha");
    ASSERT_NE(setup, nullptr);
    setup->Update(16);
    for (int slot : {2, 3}) {
        const StagingArea::PlayerSettings empty(slot);
        setup->OnNetPlayerSettings(empty, L"", false, true);
        EXPECT_EQ(setup->Slot(slot)->Type(), UI::SS_Open) << slot;
    }
    setup->Update(16);
    EXPECT_EQ(setup->Staging()->hostSettings().slotTypes[2], StagingArea::ST_Open);
    EXPECT_EQ(setup->Staging()->hostSettings().slotTypes[3], StagingArea::ST_Open);
}

TEST_F(SetupNetwork, TurningAHumanSlotIntoAComputerDropsThatPlayer)
{
    UI::GameSetup* setup = Host();
    ASSERT_NE(setup, nullptr);
    Join(200, L"Ann");
    setup->Update(16);
    ASSERT_EQ(SlotPlayer(setup, 1), 200u);
    setup->Slot(1)->MakeCPUPlayer();
    setup->Update(16);
    EXPECT_EQ(m_host->droppedAsked, std::vector<uint64_t>{200});
    setup->Update(16);
    EXPECT_EQ(setup->Slot(1)->Type(), UI::SS_Computer) << "the leaving player does not reopen a computer's slot";
}

TEST_F(SetupNetwork, TheHostDescribesItsGameToTheLobby)
{
    UI::GameSetup* setup = Host();
    ASSERT_NE(setup, nullptr);
    std::vector<std::string> calls;
    auto* network = new LobbyKit::ScriptedNetwork(&calls);
    AppObj::Instance()->GetLobby()->SetNetwork(network);
    setup->Update(16);
    LobbySessionDesc d = setup->LobbyParameters();
    const char* order[] = {"map", "numplayers", "maxplayers", "version", "opt_o1", "gamemode"};
    ASSERT_EQ(d.GetParamCount(), 6u);
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_STREQ(d.GetName(i), order[i]);
    EXPECT_STREQ(d.FindParam("numplayers"), L"1");
    EXPECT_STREQ(d.FindParam("maxplayers"), L"2");
    EXPECT_STREQ(d.FindParam("version"), L"v2.1");
    EXPECT_STREQ(d.FindParam("opt_o1"), L"B") << "the default's display name";
    EXPECT_STREQ(d.FindParam("gamemode"), L"Skirmish");
    EXPECT_FALSE(std::wstring(d.FindParam("map")).empty());
    setup->Slot(1)->MakeClosed();
    setup->Update(16);
    d = setup->LobbyParameters();
    EXPECT_STREQ(d.FindParam("maxplayers"), L"1") << "a closed slot is no place";
    // The first publication needs the session's address (a local session has none); every later
    // change republishes.
    EXPECT_GE(std::count(calls.begin(), calls.end(), "SessionChangeSettings"), 1);
    EXPECT_STREQ(network->hosted.FindParam("maxplayers"), L"1");
    AppObj::Instance()->GetLobby()->SetNetwork(nullptr);
}

// Closing, opening and filling the slots of a two-player host: the session takes players only while
// an open slot remains, its limit written only when the number of open slots changes.
TEST_F(SetupNetwork, TheSessionsPlayerLimitFollowsTheOpenSlots)
{
    UI::GameSetup* setup = Host(L"Evening");
    ASSERT_NE(setup, nullptr);
    auto* network = new LobbyKit::ScriptedNetwork;
    AppObj::Instance()->GetLobby()->SetNetwork(network);
    struct Step {
        const char* what;
        std::function<void()> act;
        uint32_t limit;
        int writes;
    };
    const Step steps[] = {
        {"the host alone, one slot open", [] {}, 2u, 1},
        {"the open slot closed", [&] { setup->Slot(1)->MakeClosed(); }, 1u, 2},
        {"nothing changed", [] {}, 1u, 2},
        {"opened again", [&] { setup->Slot(1)->MakeOpen(); }, 2u, 3},
        {"a computer takes it", [&] { setup->Slot(1)->MakeCPUPlayer(); }, 1u, 4},
        {"opened for a joiner", [&] { setup->Slot(1)->MakeOpen(); }, 2u, 5},
        {"the joiner takes it", [&] { Join(200, L"Ann"); }, 2u, 6},
    };
    for (const Step& step : steps) {
        step.act();
        setup->Update(16);
        setup->Update(16);
        EXPECT_EQ(m_host->description.maxPlayers, step.limit) << step.what;
        EXPECT_EQ(m_host->descriptionWrites, step.writes) << step.what;
    }
    EXPECT_EQ(m_host->GetNumberPlayer(), 2u);
    AppObj::Instance()->GetLobby()->SetNetwork(nullptr);
}

TEST_F(SetupNetwork, TheSubtitleNamesTheSessionAndTheLevelInTheFormatsOfTheScreenFile)
{
    struct Case {
        const wchar_t* session;
        const wchar_t* expected;
    };
    // A session name from another player is only ever text in the format, never a format.
    const Case cases[] = {{L"Evening", L"Hosting Evening: "}, {L"%s%n%ls", L"Hosting %s%n%ls: "},
                          {L"A name longer than thirty-two characters", L"Hosting A name longer than thirty-two ch: "}};
    UI::GameSetup* host = Host(L"");
    ASSERT_NE(host, nullptr);
    for (const Case& c : cases) {
        m_host->description.sessionName = c.session;
        host->Update(16);
        UI::NewListBox* levels = host->LevelList()->ListBox();
        ASSERT_NE(levels->GetListBoxItem(levels->GetSelectedIndex()), nullptr);
        EXPECT_EQ(SubtitleOf(host), std::wstring(c.expected) + levels->GetListBoxItem(levels->GetSelectedIndex())->m_customDataWString)
            << c.session;
    }
}

// A peer shows the join format with the session's name and the level's file name once the host's
// level is known; a session name is only ever text in it.
TEST_F(SetupNetwork, APeersSubtitleNamesTheSessionAndTheHostsLevelFile)
{
    UI::GameSetup* setup = Peer(L"Night %d");
    ASSERT_NE(setup, nullptr);
    ASSERT_FALSE(setup->IsHost());
    EXPECT_EQ(SubtitleOf(setup), L"") << "no level yet";
    setup->UpdateMapName(L"zeta");
    EXPECT_EQ(SubtitleOf(setup), L"Night %d: zeta");
    setup->UpdateMapName(L"");
    EXPECT_EQ(SubtitleOf(setup), L"Night %d: zeta") << "without a file name or a level entry that resolves it stays";
}

// The chat input completes the human slots' names; a line addressed "/name>" goes to that player
// only, any other line to everybody; the screen's send button reads the line as the input does.
TEST_F(SetupNetwork, TheChatInputAddressesAHumanSlotsPlayerByName)
{
    UI::GameSetup* setup = Host(nullptr, "alpha");
    ASSERT_NE(setup, nullptr);
    Join(200, L"Ann");
    Join(300, L"Bo");
    setup->Update(16);
    setup->Update(16);
    auto* input = dynamic_cast<UI::DestinationTextInput*>(setup->Chat()->Input());
    ASSERT_NE(input, nullptr) << "the screen file's input completes names";
    EXPECT_EQ(input->GetNames(), (std::vector<std::wstring>{L"Host", L"Ann", L"Bo"}));
    EXPECT_EQ(input->m_commandPrefix, L"/");
    EXPECT_EQ(input->m_separator, L">");
    auto* send = dynamic_cast<UI::NewButton*>(setup->FindNamedElement("txtBtnSEND"));
    ASSERT_NE(send, nullptr);
    struct Case {
        const wchar_t* typed;
        bool button;
        const wchar_t* text;
        std::vector<uint64_t> to;  // the players the line is sent to
    };
    const Case cases[] = {
        {L"/Ann>hi", false, L"hi", {200}},
        {L"/ann>by button", true, L"by button", {200}},
        {L"/bo>to Bo", false, L"to Bo", {300}},
        {L"hello all", false, L"hello all", {200, 300}},
        {L"/Nobody>x", true, L"/Nobody>x", {200, 300}},
    };
    for (const Case& c : cases) {
        const size_t before = m_host->sentTo.size();
        input->SetText(c.typed, false);
        if (c.button)
            send->Click(Vector_2i{1, 1}, UI::MouseButton{UI::MB_LeftUp, 0});
        else
            input->OnAccept();
        EXPECT_EQ(UI::FEChatScreen::s_lastChatText, c.text) << c.typed;
        std::vector<uint64_t> to;
        for (size_t i = before; i < m_host->sentTo.size(); ++i)
            to.push_back(m_host->sentTo[i].first);
        EXPECT_EQ(to, c.to) << c.typed;
        EXPECT_TRUE(input->GetRealText().empty()) << c.typed;
    }
}

// A human leaving shows its name and the leave text in the chat; lines the lobby screen carries
// over are shown without sender.
TEST_F(SetupNetwork, ALeavingPlayerAndTheLobbysChatShowInTheChatPanel)
{
    UI::GameSetup* setup = Host();
    ASSERT_NE(setup, nullptr);
    setup->AddChatMessages({L"Bo: anyone?", L"Cy: here"});
    EXPECT_EQ(ChatLines(setup->Chat()), (std::vector<std::wstring>{L"Bo: anyone?", L"Cy: here"}));
    Join(200, L"Ann");
    setup->Update(16);
    ASSERT_EQ(setup->Slot(1)->PlayerName(), L"Ann");
    m_hub.RemovePeer(200);
    setup->Update(16);
    ASSERT_EQ(ChatLines(setup->Chat()).size(), 3u);
    EXPECT_EQ(ChatLines(setup->Chat()).back(), L"Ann " + Localised("$1212"));
    EXPECT_EQ(setup->Slot(1)->Type(), UI::SS_Open);
}

// The lobby's members and chat lines while the setup is its receiver: a screen file with a member
// list beside the chat lists them; lines follow the say format with "\n" pairs removed from
// players' texts, ignored senders dropped; the front-end chat screen hears them only while loaded.
// After loading the setup notes where the message list lies and the players toggle's texts.
TEST_F(SetupNetwork, TheLobbysMembersAndChatLinesReachTheChatPanel)
{
    std::string file = FrontEndKit::DemoData("ui/newui/GameSetup.lua");
    const std::string opening = "GameSetup =\n{\n";
    const size_t at = file.find(opening);
    ASSERT_NE(at, std::string::npos);
    file.insert(at + opening.size(),
                "hideLobbyPlayersText = 'Hide players', showLobbyPlayersText = 'Show players',\n"
                "[6] = { type = 'ListBox', name = 'lstBoxLobbyPlayers', x = 0, y = 0, width = 100, height = 100 },\n"
                "[7] = { type = 'ListBoxItem', name = 'lstBoxLobbyPlayersTemplate', width = 100, height = 18, visible = 0,"
                " [1] = { type = 'TextLabel', name = 'lblName', width = 80, height = 18 } },\n");
    Write("UI/NewUI/GameSetup.lua", file);
    UI::GameSetup* setup = Host();
    ASSERT_NE(setup, nullptr);
    const UI::GameSetup::ChatStateData& state = setup->ChatState();
    UI::InterfaceElement* list = setup->FindNamedElement("lstBoxChat");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(state.x, list->CalcPosPixels().x);
    EXPECT_EQ(state.y, list->CalcPosPixels().y);
    EXPECT_EQ(state.width, list->CalcSizePixels().x);
    EXPECT_EQ(state.height, list->CalcSizePixels().y);
    EXPECT_GT(state.width, 0);
    EXPECT_GT(state.height, 0);
    EXPECT_EQ(state.hideLobbyPlayersText, L"Hide players");
    EXPECT_EQ(state.showLobbyPlayersText, L"Show players");

    Profile()->GetIgnoreList().push_back(L"Troll");
    Lobby* lobby = AppObj::Instance()->GetLobby();
    auto* network = new LobbyKit::ScriptedNetwork();
    lobby->SetNetwork(network);
    lobby->SetEventCallback(setup);
    struct Reset {
        Lobby* lobby;
        ~Reset()
        {
            lobby->SetEventCallback(nullptr);
            lobby->SetNetwork(nullptr);
        }
    } reset{lobby};
    UI::FEChatScreen::s_lastChatText.clear();
    network->queue = {LobbyKit::PlayerConnect(L"Bo", false),
                      LobbyKit::PlayerConnect(L"Cy", true),
                      LobbyKit::PlayerConnect(L"Troll", false),
                      LobbyKit::Chat(0, L"Bo", L"hi\\nall"),
                      LobbyKit::Chat(1, L"Troll", L"spam"),
                      LobbyKit::Chat(0, L"Cy", L"<c=ff0000>red</c>"),
                      BufferMessage::WithText(BufferMessage::PlayerDisconnect, L"Cy"),
                      BufferMessage::WithText(BufferMessage::PlayerChanged, L"Bo")};
    lobby->Update();
    UI::ChatUI* chat = setup->Chat();
    EXPECT_EQ(ChatLines(chat), (std::vector<std::wstring>{L"Bo: hiall", L"Cy: <c=ff0000>red</c>"}));
    EXPECT_EQ(chat->NumLobbyPlayers(), 2);
    EXPECT_EQ(chat->FindPlayerIndex(L"Bo"), 0);
    EXPECT_EQ(chat->FindPlayerIndex(L"Troll"), 1);
    EXPECT_EQ(chat->FindPlayerIndex(L"Cy"), -1) << "left";
    EXPECT_TRUE(UI::FEChatScreen::s_lastChatText.empty()) << "no front-end chat screen loaded";

    Write("UI/NewUI/FEChat.lua", "FEChatScreen = { [1] = { type = 'Frame', name = 'root', width = 10, height = 10 } }\n");
    m->LoadScreen("data:UI\\NewUI\\FEChat.lua", "FEChatScreen", "UIScreen", true);
    m->Flush();
    ASSERT_TRUE(LobbyChatScreenShown());
    network->queue = {LobbyKit::Chat(0, L"Bo", L"again")};
    lobby->Update();
    EXPECT_EQ(ChatLines(chat).back(), L"Bo: again");
    EXPECT_EQ(UI::FEChatScreen::s_lastChatFrom, L"Bo");
    EXPECT_EQ(UI::FEChatScreen::s_lastChatText, L"again");
}

// Lobby lines reach the panel as the chat window shows them: the kind letters and the marker are
// read off the wire, a private line is shown only to its target or its sender (an echo naming the
// other party), a malformed line is dropped, and each line is shown once.
TEST_F(SetupNetwork, LobbyLinesReachThePanelAsTheChatWindowShowsThem)
{
    UI::GameSetup* setup = Host();
    ASSERT_NE(setup, nullptr);
    Join(300, L"Bo");
    setup->Update(16);
    ASSERT_EQ(setup->GetLocalPlayerID(), 100u);
    ASSERT_EQ(setup->GetPlayerName(300), L"Bo");
    UI::ChatUI* chat = setup->Chat();
    struct Case {
        unsigned long long sender;
        const wchar_t* from;
        const wchar_t* wire;
        // What the panel adds: its kind and the name and message it is built from (no line: -1).
        int type;
        const wchar_t* named;
        const wchar_t* message;
    };
    const Case cases[] = {
        {300, L"Bo", L"/hhello host", LobbyChat_Channel, L"Bo", L"hello host"},
        {300, L"Bo", L"plain words", LobbyChat_Channel, L"Bo", L"plain words"},
        {300, L"Bo", L"w100/hpsst", LobbyChat_Whisper, L"Bo", L"psst"},
        {300, L"Bo", L"r100/hyes", LobbyChat_Reply, L"Bo", L"yes"},
        {300, L"Bo", L"i100:55/hcome", LobbyChat_Invite, L"Bo", L"come"},
        {100, L"Host", L"w300/hto bo", LobbyChat_WhisperEcho, L"Bo", L"to bo"},
        {300, L"Bo", L"w400/hnot for us", -1, nullptr, nullptr},
        {400, L"Cy", L"i300:55/hnor this", -1, nullptr, nullptr},
        {300, L"Bo", L"wabc/hbad id", -1, nullptr, nullptr},
        {300, L"Bo", L"w100 no marker", -1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const std::vector<std::wstring> before = ChatLines(chat);
        setup->OnLobbyChat(LobbyChat_Channel, 7, c.sender, c.from, c.wire);
        std::vector<std::wstring> expected = before;
        if (c.type >= 0)
            expected.push_back(chat->BuildChatText(static_cast<LobbyChatType>(c.type), c.named, c.message));
        EXPECT_EQ(ChatLines(chat), expected) << std::string(c.wire, c.wire + wcslen(c.wire));
    }
}

TEST_F(SetupNetwork, ChatLinesNameTheirSlotsPlayerOrUnknown)
{
    UI::GameSetup* setup = Host();
    ASSERT_NE(setup, nullptr);
    struct Case {
        int slot;
        const wchar_t* from;
    };
    setup->Update(16);  // the host's own player takes slot 0
    const Case cases[] = {{0, L"Host"}, {1, L"Unknown"}, {9, L"Unknown"}, {-1, L"Unknown"}};
    for (const Case& c : cases) {
        setup->OnNetChat(c.slot, 77, L"hello");
        EXPECT_EQ(UI::FEChatScreen::s_lastChatFrom, c.from) << c.slot;
        EXPECT_EQ(UI::FEChatScreen::s_lastChatText, L"hello");
    }
}

// A peer lays its slots out by the host's level, whatever player count the screen had before: a
// new screen and the host's two-player level (the count a screen starts with), then games joined
// one after another in the same screen on a four-player level, the two-player one and the same
// one again.
TEST_F(SetupNetwork, APeerShowsTheSlotsOfTheHostsLevel)
{
    UI::GameSetup* setup = Peer();
    ASSERT_NE(setup, nullptr);
    const char* const games[] = {"zeta", "alpha", "zeta", "zeta"};
    std::vector<std::unique_ptr<QvNet::LocalSession>> hosts;
    uint64_t id = 300;
    for (const char* name : games) {
        SCOPED_TRACE(std::string("a game on ") + name + ", joined after " + std::to_string(id - 300) + " other(s)");
        if (id != 300) {
            hosts.push_back(m_hub.AddPeer(id, L"Host"));
            setup->InitializeMultiplayer(m_hub.AddPeer(id + 1, L"Ann"), 0);
        }
        id += 2;
        ASSERT_FALSE(setup->IsHost());
        LevelManager* levels = LevelManager::instance();
        const LevelDesc* level = levels->GetLevel(levels->FindLevel(name), false);
        ASSERT_NE(level, nullptr);
        StagingArea::HostSettings settings;
        m_rules->Rules().GetValue(settings.rulesDigest);
        level->hash.GetValue(settings.levelDigest);
        settings.levelPlayers = static_cast<uint8_t>(level->maxPlayers);
        settings.slotTypes[0] = UI::SS_Human;
        setup->OnNetHostSettings(settings);
        ASSERT_FALSE(setup->LeaveRequested());
        const unsigned players = static_cast<unsigned>(level->maxPlayers);
        EXPECT_EQ(setup->PlayerCount(), players);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(setup->Slot(i)->IsVisible(), static_cast<unsigned>(i) < players) << "slot " << i;
    }
}

TEST_F(SetupNetwork, APeerLeavesOnUnknownRulesAndKeepsAnUnknownLevel)
{
    UI::GameSetup* setup = Peer();
    ASSERT_NE(setup, nullptr);
    ASSERT_FALSE(setup->IsHost());

    StagingArea::HostSettings settings;
    m_rules->Rules().GetValue(settings.rulesDigest);
    for (uint8_t& b : settings.levelDigest)
        b = 0xAB;
    settings.levelPlayers = 5;
    settings.slotTypes[0] = UI::SS_Human;
    setup->OnNetHostSettings(settings);
    EXPECT_FALSE(setup->LeaveRequested()) << "a level this installation lacks is no reason to leave";
    EXPECT_EQ(setup->PlayerCount(), 5u) << "the host's player count";
    EXPECT_EQ(MD5Compare(setup->LevelHash(), MD5Hash(settings.levelDigest)), 0);
    settings.levelPlayers = 200;
    setup->OnNetHostSettings(settings);
    EXPECT_EQ(setup->PlayerCount(), 5u) << "a count above 8 is ignored";

    for (uint8_t& b : settings.rulesDigest)
        b = 0x11;
    setup->OnNetHostSettings(settings);
    EXPECT_TRUE(setup->LeaveRequested()) << "rules this installation lacks";
}

TEST_F(SetupNetwork, ALostLobbyLeadsBackToTheConnectionTypeAndDroppedPlayersLeave)
{
    UI::GameSetup* setup = Host();
    ASSERT_NE(setup, nullptr);
    Lobby* lobby = AppObj::Instance()->GetLobby();
    EXPECT_EQ(lobby->GetEventCallback(), static_cast<LobbyEvent*>(setup)) << "the setup hears the lobby";
    lobby->SetNetwork(new LobbyKit::ScriptedNetwork);
    setup->OnLobbyDisconnected(L"cable");
    EXPECT_EQ(lobby->GetNetwork(), nullptr);
    EXPECT_EQ(setup->GetPreviousScreen(), "ConnectionType");
    EXPECT_FALSE(setup->LeaveRequested()) << "the player reads the reason first";
    UI::GameSetup::OnErrorClicked(nullptr);
    EXPECT_TRUE(setup->LeaveRequested());
    setup->OnActivate(false);
    EXPECT_EQ(lobby->GetEventCallback(), nullptr) << "a screen that goes stops hearing the lobby";
}

TEST_F(SetupNetwork, GameInformationRowsEndWithEveryOptionOfTheRules)
{
    Rules(2);
    UI::GameInfoScreen info("GameInfoScreen");
    info.SetMessage(UI::GameInfoScreen::LM_GameName, L"Name");
    info.SetMessage(UI::GameInfoScreen::LM_Map, L"Map");
    info.SetMessage(UI::GameInfoScreen::LM_GameMode, L"Mode");
    info.SetMessage(UI::GameInfoScreen::LM_MaxPlayers, L"Players");
    LobbySessionDesc d;
    d.SetParam("opt_o1", L"b");
    d.SetParam("maxplayers", 6);
    d.SetParam("name", L"Evening");
    d.SetParam("map", L"Rift");
    d.SetParam("opt_hidden", L"y");
    info.SetData(d);
    const auto& rows = info.Rows();
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0], std::make_pair(std::wstring(L"Name"), std::wstring(L"Evening")));
    EXPECT_EQ(rows[1], std::make_pair(std::wstring(L"Map"), std::wstring(L"Rift")));
    EXPECT_EQ(rows[2].second, L"") << "no game mode in the description";
    EXPECT_EQ(rows[3].second, L"6");
    // Then the rules' options in their order, o2 undescribed.
    size_t row = 4;
    for (const GameOptions::Choice& choice : GameOptions::i()->choices()) {
        const std::wstring expected = choice.GetName() == "o1" ? L"b" : choice.GetName() == "hidden" ? L"y" : L"";
        ASSERT_LT(row, rows.size());
        EXPECT_EQ(rows[row].first, choice.GetLocName());
        EXPECT_EQ(rows[row].second, expected) << choice.GetName();
        ++row;
    }
    info.SetData(LobbySessionDesc());
    EXPECT_EQ(info.Rows().size(), 7u) << "the list starts afresh";
}

// The screen file of the game information: its four row names, a row per setting cloned with the
// setting's name and value, and Back closing the screen.
TEST_F(SetupNetwork, TheGameInformationScreenFileShowsARowPerSettingAndBackClosesIt)
{
    Rules(1);
    Write("UI/NewUI/GameInfoScreen.lua", FrontEndKit::DemoData("ui/newui/GameInfoScreen.lua"));
    m->LoadScreen("data:UI\\NewUI\\GameInfoScreen.lua", "GameInfoScreen", "GameInfoScreen", true);
    m->Flush();
    auto* info = dynamic_cast<UI::GameInfoScreen*>(m->FindScreen("GameInfoScreen", false));
    ASSERT_NE(info, nullptr);
    m->ActivateScreen(info, UI::ST_Add);
    m->Flush();
    LobbySessionDesc d;
    d.SetParam("name", L"Evening");
    d.SetParam("map", L"Rift");
    d.SetParam("gamemode", L"Skirmish");
    d.SetParam("maxplayers", 4);
    d.SetParam("opt_o1", L"b");
    info->SetData(d);
    const auto& rows = info->Rows();
    ASSERT_EQ(rows.size(), 4u + GameOptions::i()->choices().size());
    const std::pair<const wchar_t*, const wchar_t*> fixed[] = {
        {L"Game name", L"Evening"}, {L"Map", L"Rift"}, {L"Game mode", L"Skirmish"}, {L"Maximum players", L"4"}};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(rows[i], std::make_pair(std::wstring(fixed[i].first), std::wstring(fixed[i].second))) << i;
    auto* list = dynamic_cast<UI::NewListBox*>(info->FindNamedElement("listBoxInfo"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Items().size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        auto* name = dynamic_cast<UI::NewTextLabel*>(list->Items()[i]->FindNamedElement("optionName"));
        auto* value = dynamic_cast<UI::NewTextLabel*>(list->Items()[i]->FindNamedElement("optionValue"));
        ASSERT_NE(name, nullptr) << i;
        ASSERT_NE(value, nullptr) << i;
        EXPECT_EQ(name->Text().GetText(), rows[i].first) << i;
        EXPECT_EQ(value->Text().GetText(), rows[i].second) << i;
        EXPECT_TRUE(list->Items()[i]->m_visible) << i;
    }
    auto* back = dynamic_cast<UI::NewButton*>(info->FindNamedElement("m_btnBack"));
    ASSERT_NE(back, nullptr);
    back->Click(Vector_2i{1, 1}, UI::MouseButton{UI::MB_LeftUp, 0});
    m->Flush();
    EXPECT_FALSE(m->IsActive("GameInfoScreen"));
}

}  // namespace

namespace {

// The chat panel of the setup: the screen file's thirteen formats in their order, the panel's parts
// from the file, shown with the screen with its own message list; in skirmish (no staging area)
// a typed line stays in the input, in multiplayer the send button sends it and empties the input;
// the lines shown are kept when the screen is left.
TEST_F(Multiplayer, TheChatPanelTakesItsPartsAndFormatsAndSendsThroughTheStagingArea)
{
    Rules(1);
    Races("1");
    UI::GameSetup* setup = Load();
    ASSERT_NE(setup, nullptr);
    UI::ChatUI* chat = setup->Chat();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->Formats(), (std::vector<std::wstring>{L"%s: %s", L"%s whispers: %s", L"To %s: %s", L"%s replies: %s",
                                                           L"Reply to %s: %s", L"%s joined", L"%s left", L"%s invites you",
                                                           L"You invited %s", L"%s", L"%s (away)", L"%s (in a lobby)",
                                                           L"%s (in a game)"}));
    ASSERT_EQ(chat->Root(), setup->FindNamedElement("frmRootChatBox"));
    ASSERT_NE(chat->Input(), nullptr);
    EXPECT_FALSE(setup->FindNamedElement("lstBoxChatTemplate")->m_visible) << "the row template stays hidden";

    setup->InitializeSkirmish();
    m->ActivateScreen(setup, UI::ST_Replace);
    m->Flush();
    EXPECT_TRUE(chat->IsActive());
    EXPECT_FALSE(chat->ShowsSecondList()) << "the panel's own message list";
    EXPECT_FALSE(chat->Root()->m_visible) << "no chat in skirmish";
    auto* send = dynamic_cast<UI::NewButton*>(setup->FindNamedElement("txtBtnSEND"));
    ASSERT_NE(send, nullptr);
    chat->Input()->SetText(L"hello", false);
    const std::wstring typed = chat->Input()->GetRealText();
    ASSERT_FALSE(typed.empty());
    send->Click(Vector_2i{1, 1}, UI::MouseButton{UI::MB_LeftUp, 0});
    EXPECT_EQ(chat->Input()->GetRealText(), typed) << "nothing to send through without a staging area";

    setup->InitializeMultiplayer(m_hub.AddPeer(100, L"Host"), 0);
    ASSERT_NE(setup->Staging(), nullptr);
    EXPECT_TRUE(chat->Root()->m_visible) << "the panel shows in multiplayer";
    send->Click(Vector_2i{1, 1}, UI::MouseButton{UI::MB_LeftUp, 0});
    EXPECT_TRUE(chat->Input()->GetRealText().empty()) << "sent to everybody";
    EXPECT_FALSE(chat->SendChatNoLobby(setup->Staging(), 0)) << "an empty input sends nothing";

    chat->AddMessage(L"Guest: hi", 0, false);
    ASSERT_EQ(ChatLines(chat).size(), 1u);
    setup->LeaveRequest(0);
    setup->Update(16);
    EXPECT_EQ(setup->SavedChatMessages(), (std::vector<std::wstring>{L"Guest: hi"})) << "kept when the screen is left";
    EXPECT_FALSE(chat->IsActive());
}

// ---- the layout under the front end's chat window ----

// A lobby game's setup as the program shows it: the demo's styles, the front-end chat window over
// the setup with the game lobby's channel open, a Steam game hosted on an eight-player level.
class SetupUnderChatWindow : public SetupNetwork {
protected:
    void SetUp() override
    {
        SetupNetwork::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(WriteDemoScreen("FEChatScreen.lua"));
        ASSERT_NO_FATAL_FAILURE(Styled());
        Write("LevelData/Multiplayer/octo.levels", "Root = \"data:LevelData\\\\Multiplayer\"\n"
                                                    "LevelList = { {Name = \"Octo\", MaxPlayers = 8, Desc = \"Eight fleets\"} }\n");
        Write("LevelData/Multiplayer/Octo.level", "maxPlayers = 8\nplayer = {}\n");
        LevelManager::Shutdown();
    }
    // The hosted setup, active, with the chat window on top of it showing the lobby's channel.
    UI::GameSetup* HostUnderChatWindow(int connectionType)
    {
        Rules(3);
        Races("1");
        PreferLevel("octo");
        UI::GameSetup* setup = Load();
        if (setup == nullptr)
            return nullptr;
        setup->SetConnectionType(connectionType);
        auto session = m_hub.AddPeer(100, L"Host");
        session->AddPlayer(100, L"Host", true);
        setup->InitializeMultiplayer(std::move(session), kLobby);
        m->LoadScreen("data:UI\\NewUI\\FEChatScreen.lua", "FEChatScreen", "FEChatScreen", true);
        m->ActivateScreen(setup, UI::ST_Replace);
        m->ActivateScreen("FEChatScreen", UI::ST_Add);
        m->Flush();
        if (UI::FEChatScreen* chat = UI::FEChatScreen::Find())
            chat->JoinChatChannel(L"Game lobby", kLobby, true);
        setup->Update(16);
        return setup;
    }
    static constexpr unsigned long long kLobby = 77;
};

// Every slot row of an eight-player level (the host's own, a joined player's, a computer's, open
// and closed ones), the slot table's headings and the title row's buttons lie clear of the chat
// window and are drawn whole; the headings sit over their columns, above the first row; the Mute
// button covers no heading; the setup's own chat panel leaves the level's line and picture free.
TEST_F(SetupUnderChatWindow, TheSlotTableAndTheTitleRowLieClearOfTheChatWindow)
{
    UI::GameSetup* setup = HostUnderChatWindow(1);
    ASSERT_NE(setup, nullptr);
    ASSERT_EQ(setup->PlayerCount(), 8u);
    Join(200, L"Ann");
    setup->Update(16);
    ASSERT_EQ(setup->Slot(1)->Type(), UI::SS_Human);
    setup->Slot(2)->MakeCPUPlayer();
    setup->Slot(7)->MakeClosed();
    setup->Update(16);
    UI::FEChatScreen* chat = UI::FEChatScreen::Find();
    ASSERT_NE(chat, nullptr);
    UI::InterfaceElement* window = chat->FindNamedElement("m_frmChatWindow");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(FrontEndKit::Shown(window)) << "the chat window shows with a channel open";
    const Rect_i chatRect = FrontEndKit::ScreenRect(window);
    // The window itself is drawn whole, its tabs, a channel's lines and players, its input and Send.
    for (const char* name : {"m_frmChatWindow", "m_chatTabControl", "txtInputChat", "txtBtnSEND"}) {
        UI::InterfaceElement* part = chat->FindNamedElement(name);
        ASSERT_NE(part, nullptr) << name;
        EXPECT_EQ(FrontEndKit::ClippedBy(part), "");
    }
    UI::FEChatScreen::Channel* channel = chat->FindChannel(kLobby);
    ASSERT_NE(channel, nullptr);
    ASSERT_NE(channel->page, nullptr);
    for (const char* name : {"lstBoxChat", "lblPlayerCount", "lstBoxLobbyPlayers"}) {
        UI::InterfaceElement* part = channel->page->FindNamedElement(name);
        ASSERT_NE(part, nullptr) << name;
        EXPECT_TRUE(FrontEndKit::Shown(part)) << name;
        EXPECT_EQ(FrontEndKit::ClippedBy(part), "");
    }
    const auto clear = [&](UI::InterfaceElement* e, const std::string& what) {
        ASSERT_NE(e, nullptr) << what;
        EXPECT_TRUE(FrontEndKit::Shown(e)) << what << " hidden";
        EXPECT_EQ(FrontEndKit::ClippedBy(e), "") << what;
        EXPECT_FALSE(FrontEndKit::Overlap(FrontEndKit::ScreenRect(e), chatRect))
            << what << " " << FrontEndKit::Describe(FrontEndKit::ScreenRect(e)) << " under the chat window " << FrontEndKit::Describe(chatRect);
    };
    for (const char* name : {"m_btnBack", "txtBtnOPTIONPRESETS", "txtBtnSTARTGAME", "txtLblLEVEL", "ddLstChooseMap", "frmMapThumbnail",
                             "frmRootChatBox", "lstBoxChat", "txtInputChat", "txtBtnSEND", "btnSuppress"})
        clear(setup->FindNamedElement(name), name);
    for (UI::NewDropDownListBox* option : setup->OptionLists())
        clear(option, "option " + option->GetParent()->GetName());
    // Whatever a row shows, down to each control's parts.
    std::function<void(UI::InterfaceElement*, const std::string&)> rowParts = [&](UI::InterfaceElement* e, const std::string& what) {
        for (UI::InterfaceElement* child : e->GetChildren())
            if (FrontEndKit::Shown(child) && child->CalcSizePixels().x > 0) {
                clear(child, what + "/" + child->GetName());
                rowParts(child, what + "/" + child->GetName());
            }
    };
    for (int i = 0; i < 8; ++i) {
        UI::PlayerSlotFrame* slot = setup->Slot(i);
        ASSERT_NE(slot, nullptr);
        const std::string what = "slot " + std::to_string(i);
        clear(slot, what);
        rowParts(slot, what);
        EXPECT_TRUE(FrontEndKit::Shown(slot->FindNamedElement("ddLstSlotControl")) ||
                    FrontEndKit::Shown(slot->FindNamedElement("ddLstDifficulty")) ||
                    FrontEndKit::Shown(slot->FindNamedElement("frmPlayerInfoLocal")))
            << what << " offers what it holds";
        if (i > 0) {
            EXPECT_FALSE(FrontEndKit::Overlap(FrontEndKit::ScreenRect(slot), FrontEndKit::ScreenRect(setup->Slot(i - 1)))) << what;
        }
    }
    // A race drop-down without a chosen race (a random one) tells what it will be.
    for (int i : {0, 1, 2}) {
        auto* race = dynamic_cast<UI::NewDropDownListBox*>(setup->Slot(i)->FindNamedElement("ddLstChooseRace"));
        ASSERT_NE(race, nullptr);
        ASSERT_LT(race->ListBox()->GetSelectedIndex(), 0) << "slot " << i << " plays a random race";
        UI::InterfaceElement* unselected = race->GetUnselectedItem();
        ASSERT_NE(unselected, nullptr) << "the screen file gives the race drop-down a text for no choice";
        EXPECT_TRUE(FrontEndKit::Shown(unselected)) << i;
        auto* text = dynamic_cast<UI::NewTextLabel*>(unselected->FindNamedElement("itemText"));
        ASSERT_NE(text, nullptr);
        EXPECT_FALSE(setup->Slot(i)->UnselectedRaceText().empty());
        EXPECT_EQ(text->Text().GetText(), setup->Slot(i)->UnselectedRaceText()) << i;
    }
    ExpectPartsApart(setup);
    // Each heading over its column, above the first row, and clear of the Mute button.
    const Rect_i mute = FrontEndKit::ScreenRect(setup->FindNamedElement("btnSuppress"));
    const Rect_i first = FrontEndKit::ScreenRect(setup->Slot(0));
    const struct {
        const char* heading;
        const char* column;
        int slot;  // a row that shows the column
    } headings[] = {{"txtLblPLAYERHEAD", "frmPlayerInfoLocal", 0}, {"txtLblSLOTHEAD", "ddLstSlotControl", 1},
                    {"txtLblRACEHEAD", "ddLstChooseRace", 1},      {"txtLblTEAMHEAD", "ddLstChooseTeam", 1},
                    {"txtLblPOSHEAD", "ddLstChoosePos", 1},        {"txtLblPING", "txtLblpingpl1", 1},
                    {"txtLblOK", "btnPCheck", 1}};
    for (const auto& h : headings) {
        UI::InterfaceElement* heading = setup->FindNamedElement(h.heading);
        clear(heading, h.heading);
        UI::InterfaceElement* column = setup->Slot(h.slot)->FindNamedElement(h.column);
        ASSERT_TRUE(FrontEndKit::Shown(column)) << h.column << " of slot " << h.slot;
        if (heading == nullptr)
            continue;
        const Rect_i rect = FrontEndKit::ScreenRect(heading), under = FrontEndKit::ScreenRect(column);
        EXPECT_TRUE(rect.x < under.x + under.width && under.x < rect.x + rect.width)
            << h.heading << " " << FrontEndKit::Describe(rect) << " over " << h.column << " " << FrontEndKit::Describe(under);
        EXPECT_LE(rect.y + rect.height, first.y) << h.heading << " above the first row";
        EXPECT_FALSE(FrontEndKit::Overlap(rect, mute)) << h.heading << " " << FrontEndKit::Describe(rect) << " under Mute " << FrontEndKit::Describe(mute);
    }
    // The setup's chat panel beside the level's line and picture, not over them.
    const Rect_i panel = FrontEndKit::ScreenRect(setup->FindNamedElement("frmRootChatBox"));
    for (const char* name : {"txtLblLEVEL", "ddLstChooseMap", "frmMapThumbnail"}) {
        const Rect_i rect = FrontEndKit::ScreenRect(setup->FindNamedElement(name));
        EXPECT_FALSE(FrontEndKit::Overlap(rect, panel)) << name << " " << FrontEndKit::Describe(rect) << " under the chat panel " << FrontEndKit::Describe(panel);
    }
}

// The same with the demo's fonts at each window size from the fixture's 640 x 480 up: every part
// of the setup and of the chat window, their texts and the drop-downs' entries are drawn whole, and
// the setup's frame ends above the chat window.
TEST_F(SetupUnderChatWindow, EveryPartIsDrawnWholeAtEveryWindowSize)
{
    ASSERT_NO_FATAL_FAILURE(UseDemoFonts());
    UI::GameSetup* setup = HostUnderChatWindow(1);
    ASSERT_NE(setup, nullptr);
    Join(200, L"Ann");
    setup->Slot(2)->MakeCPUPlayer();
    setup->Update(16);
    UI::FEChatScreen* chat = UI::FEChatScreen::Find();
    ASSERT_NE(chat, nullptr);
    AtEachWindowSize(
        [&] {
            FrontEndKit::ExpectDrawnWhole(setup, 10);
            FrontEndKit::ExpectDrawnWhole(chat, 10);
            const Rect_i frame = FrontEndKit::ScreenRect(setup->FindNamedElement("m_frmSetup"));
            const Rect_i window = FrontEndKit::ScreenRect(chat->FindNamedElement("m_frmChatWindow"));
            EXPECT_FALSE(FrontEndKit::Overlap(frame, window)) << FrontEndKit::Describe(frame) << " over " << FrontEndKit::Describe(window);
        },
        UIKit::kW);
}

}  // namespace
