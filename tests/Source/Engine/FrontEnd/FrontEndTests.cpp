// The front end without a device: the screen factory's classes, the screen maps of the interface
// settings, the screen decisions on entering the menus and on coming back from a game, the main
// menu, the profile screens (typing through the screen manager's text callback of core input),
// the loading screen's titles and progress, and the scripted front end playing test scripts.
// Screens are the demo data's files copied into the test's data folder; profiles live in a
// documents folder of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/FrontEnd/GameResult.h"
#include "Source/Engine/FrontEnd/GameSetup.h"
#include "Source/Camera/CameraControl.h"
#include "Source/Engine/FrontEnd/InputScript.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/FrontEnd/LobbySteam.h"
#include "Source/Engine/FrontEnd/LoadingScreenRenderer.h"
#include "Source/Engine/FrontEnd/NewMainMenu.h"
#include "Source/Engine/FrontEnd/ScriptedFE.h"
#include "Source/Engine/FrontEnd/SpaghettiFrontEnd.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/Menus/Multiplayer/GameFilter.h"
#include "Source/Engine/Menus/Multiplayer/LobbyScreen.h"
#include "Source/Engine/Menus/Multiplayer/LobbyTitleRoom.h"
#include "Source/Engine/Menus/Developer/DeveloperScreens.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "Source/Engine/Menus/MenuSupport.h"
#include "Source/Engine/Menus/Multiplayer/ConnectionTypeScreen.h"
#include "Source/Engine/Menus/Multiplayer/CreateGameScreen.h"
#include "Source/Engine/Menus/Multiplayer/DirectConnectionScreen.h"
#include "Source/Engine/Menus/OptionsScreen.h"
#include "Source/Engine/Menus/ProfileScreens.h"
#include "Source/Engine/Menus/PlayerSetup.h"
#include "Source/Engine/Menus/Statistics.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/mainScreen.h"
#include "Source/Engine/region.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Platform/CoreInput.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/Platform/PlatInterfaces.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/Graphic.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/ProgressBar.h"
#include "Source/UserInterface/ScreenFactory.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/TextInput.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Video/VideoInterface.h"
#include "tests/Support/Net/LobbyTestKit.h"
#include "tests/Source/UserInterface/UIKit.h"
#include "VRK3/Private/VRK.SDL.h"
#include "tests/Support/FakeWindow.h"
#include "tests/Support/RulesFixture.h"
#include "tests/Support/ScopedOption.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"
#include "tests/Support/TwoLevels.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

std::string RepositoryData(const char* relative)
{
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/data/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string WindowsForm(std::string path)
{
    for (char& c : path)
        c = c == '/' ? '\\' : c;
    return path;
}

// Diagnostics and stand-in calls of one test.
std::vector<std::string> g_reports;
std::vector<std::string> g_calls;
void CaptureReport(const char** pieces, uint32_t count, uint32_t) { g_reports.push_back(count > 0 ? pieces[0] : ""); }
void RecordCall(const char* call, uint32_t id) { g_calls.push_back(std::string(call) + "(" + std::to_string(id) + ")"); }

bool Reported(const std::string& text)
{
    for (const std::string& report : g_reports)
        if (report.find(text) != std::string::npos)
            return true;
    return false;
}

int CallCount(const std::string& prefix)
{
    int count = 0;
    for (const std::string& call : g_calls)
        count += call.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

// The front-end screen files of the demo data.
const char* const kScreenFiles[] = {"Background.lua", "NewMainMenu.lua", "NewProfile.lua", "UserProfile.lua",
                                    "GameSetup.lua",  "LoadingScreen.lua", "ErrorMessage.lua", "YesNoDialog.lua",
                                    "UIStringTable.lua", "StatisticsScreen.lua", "stats.lua", "PlayerSetup.lua",
                                    "EmblemSelect.lua", "GameTypeInfo.lua", "GameInfoScreen.lua",
                                    "LobbyScreen.lua", "LobbyTitleRoom.lua", "GameFilterScreen.lua",
                                    "ConnectionType.lua", "DirectConnection.lua", "CreateGameScreen.lua"};

class FrontEndFixture : public UIKit::Fixture {
protected:
    static void SetUpTestSuite() { VRK::SDL::Init(); }
    static void TearDownTestSuite() { VRK::SDL::Quit(); }
    void SetUp() override
    {
        UIKit::Fixture::SetUp();
        CoreInput::startup();
        CoreInput::i()->Update(true);
        CoreInput::i()->RegionCBSet(&Region::CoreEvent);
        ASSERT_TRUE(regStartup());
        AppObj::Initialize();
        // The statistics screen reads the game's statistics through the facade, as in the program.
        StatLogging::Initialize();
        CmdLine::Shutdown();
        g_reports.clear();
        g_calls.clear();
        dbOutputHandlerAdd(&CaptureReport);
        StandIn::setSink(&RecordCall);
        for (const char* file : kScreenFiles) {
            const std::string text = RepositoryData((std::string("ui/newui/") + file).c_str());
            ASSERT_FALSE(text.empty()) << file;
            Write(std::string("UI/NewUI/") + file, text);
        }
        PlayerProfileMan::s_profilesFolder = WindowsForm(m_documents / "Profiles");
        ASSERT_TRUE(PlayerProfileMan::Instance()->Init());
        UI::MenuFactory::Install();
        UI::NewUIScreenManager::Create();
        m = UI::NewUIScreenManager::i();
        UI::StringTable::Create();
        AppObj::Instance()->GetGameResult() = GameResult{};
        gEnabledMultiplayerButton = false;
    }
    void TearDown() override
    {
        ScriptedFE::shutdown();
        UI::StringTable::Destroy();
        UI::NewUIScreenManager::Destroy();
        UI::g_screenHooks = UI::ScreenHooks{};
        PlayerProfileMan::Shutdown();
        PlayerProfileMan::s_profilesFolder = PlayerProfileMan::kDefaultProfilesFolder;
        SpaghettiFrontEnd::ms_mapAppScreens.clear();
        SpaghettiFrontEnd::ms_mapGameScreens.clear();
        SpaghettiFrontEnd::ms_mapTransScreens.clear();
        Campaign::Instance()->m_campaignName.clear();
        Campaign::Instance()->m_currentMission = 0;
        Campaign::Instance()->m_levelCount = 0;
        StandIn::setSink(nullptr);
        dbOutputHandlerRmv(&CaptureReport);
        CmdLine::Shutdown();
        regShutdown();
        CoreInput::shutdown();
        UIKit::Fixture::TearDown();
    }
    // The demo data's interface settings with only the front end's map (the in-game screens are
    // not copied).
    void WriteSettings()
    {
        Write("UI/NewUI/UISettings.lua", RepositoryData("ui/newui/UISettings.lua"));
    }
    UI::NewUIScreen* Screen(const char* name) { return m->FindScreen(name, false); }
    bool Active(const char* name) { return m->IsActive(name); }
    UI::NewButton* Button(UI::NewUIScreen& screen, const char* name)
    {
        auto* button = dynamic_cast<UI::NewButton*>(screen.FindNamedElement(name));
        EXPECT_NE(button, nullptr) << name;
        return button;
    }
    void Press(const char* screen, const char* name)
    {
        UI::NewUIScreen* s = Screen(screen);
        ASSERT_NE(s, nullptr) << screen;
        if (UI::NewButton* button = Button(*s, name))
            button->Click(Vector_2i{1, 1}, UI::MouseButton{UI::MB_LeftUp, 0});
        m->Flush();
    }
    // Types as the keyboard does: character messages through core input, which hands them to
    // the element that has the text focus.
    static void Type(const std::wstring& text)
    {
        for (wchar_t c : text) {
            ASSERT_TRUE(InputScriptPost::Post(0x102, static_cast<unsigned long long>(c), InputScriptPost::CharLParam(c)));
            CoreInput::i()->Update(true);
        }
    }
    std::wstring CurrentProfile()
    {
        const PlayerProfile* current = PlayerProfileMan::Instance()->GetCurrentProfile();
        return current != nullptr ? current->GetPlayerName() : L"";
    }
    std::wstring ErrorText()
    {
        UI::NewUIScreen* box = Screen("ErrorMessage");
        auto* label = box != nullptr ? dynamic_cast<UI::NewTextLabel*>(box->FindNamedElement("m_lblErrorMessage")) : nullptr;
        return label != nullptr && Active("ErrorMessage") ? label->Text().GetText() : L"";
    }
    // The front end's start as the application's entry makes it.
    void StartFrontEnd(FrontEnd::FEStartupCode code)
    {
        SpaghettiFrontEnd::StartupFrontend(code);
        m->Flush();
    }

    QvTest::FakeWindow m_window{UIKit::kW, UIKit::kH};
    QvTest::TempDir m_documents;
    UI::NewUIScreenManager* m = nullptr;
};

// ---- the screen factory ----

class ScreenFactory : public FrontEndFixture {};

TEST_F(ScreenFactory, TypeNamesChooseTheClassExactly)
{
    struct Case {
        const char* type;
        const char* option;  // given on the command line for the case
        bool made;
        const std::type_info* cls;
        const char* warning;
    };
    const Case cases[] = {
        {"", nullptr, true, &typeid(UI::NewUIScreen), nullptr},
        {"UIScreen", nullptr, true, &typeid(UI::NewUIScreen), nullptr},
        {"uiscreen", nullptr, false, nullptr, "Unknown UIScreen type uiscreen in screen Probe"},
        {"Nonsense", nullptr, false, nullptr, "Unknown UIScreen type Nonsense in screen Probe"},
        {"MainMenu", nullptr, true, &typeid(UI::NewMainMenu), nullptr},
        {"NewMainMenu", nullptr, false, nullptr, "Unknown UIScreen type NewMainMenu"},
        {"NewProfile", nullptr, true, &typeid(UI::NewProfile), nullptr},
        {"UserProfile", nullptr, true, &typeid(UI::UserProfile), nullptr},
        {"GameSetup", nullptr, true, &typeid(UI::GameSetup), nullptr},
        {"Statistics", nullptr, true, &typeid(UI::Statistics), nullptr},
        {"ErrorMessage", nullptr, true, &typeid(UI::ErrorMessage), nullptr},
        {"TransientScreen", nullptr, true, &typeid(UI::TransientScreen), nullptr},
        {"BetaPopupScreen", nullptr, true, &typeid(UI::TransientScreen), nullptr},
        {"GameBalanceScreen", nullptr, false, nullptr, nullptr},
        {"GameBalanceScreen", "balance", true, &typeid(UI::GameBalanceScreen), nullptr},
        {"DeveloperScreen", nullptr, false, nullptr, nullptr},
        {"DeveloperScreen", "developer", true, &typeid(UI::DeveloperScreen), nullptr},
        {"LobbyScreen", nullptr, true, &typeid(UI::LobbyScreen), nullptr},
        {"LobbyTitleRoom", nullptr, true, &typeid(UI::LobbyTitleRoom), nullptr},
        {"GameFilterScreen", nullptr, true, &typeid(UI::GameFilterScreen), nullptr},
        {"ConnectionType", nullptr, true, &typeid(UI::ConnectionTypeScreen), nullptr},
        {"DirectConnectionScreen", nullptr, true, &typeid(UI::DirectConnectionScreen), nullptr},
        {"CreateGameScreen", nullptr, true, &typeid(UI::CreateGameScreen), nullptr},
        {"FEGameOptions", nullptr, true, &typeid(UI::FEGameOptions), nullptr},
        {"InGameOptions", nullptr, true, &typeid(UI::InGameOptions), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.option != nullptr ? std::string(" with ") + c.option : ""));
        if (c.option != nullptr)
            CmdLine::Add(c.option, "");
        g_reports.clear();
        std::unique_ptr<UI::NewUIScreen> screen(UI::MenuFactory::CreateMenu("", "Probe", c.type, true));
        if (c.option != nullptr)
            CmdLine::Remove(c.option);
        ASSERT_EQ(screen != nullptr, c.made);
        if (screen) {
            EXPECT_EQ(typeid(*screen), *c.cls);
            EXPECT_EQ(screen->GetName(), "Probe");
            EXPECT_TRUE(Reported("filename does not exist for screen Probe")) << "an empty file name is traced";
        }
        if (c.warning != nullptr) {
            EXPECT_TRUE(Reported(c.warning));
        } else if (!c.made) {
            EXPECT_TRUE(g_reports.empty()) << "developer screens go silently";
        }
    }
}

TEST_F(ScreenFactory, AScreenIsLoadedFromItsSectionAndARegisteredRowJoinsTheTable)
{
    std::unique_ptr<UI::NewUIScreen> menu(
        UI::MenuFactory::CreateMenu("data:UI\\NewUI\\NewMainMenu.lua", "NewMainMenu", "MainMenu", true));
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu->FindNamedElement("btnPlayerVsCPU"), nullptr);
    EXPECT_EQ(UI::MenuFactory::CreateMenu("data:UI\\NewUI\\Missing.lua", "Missing", "MainMenu", true), nullptr)
        << "a file that does not load gives nothing";

    // Another subsystem's screen class joins by its type name.
    UI::MenuFactory::Register("TestScreen", [](const char* name) -> UI::NewUIScreen* { return new UI::TransientScreen(name); });
    std::unique_ptr<UI::NewUIScreen> made(UI::MenuFactory::CreateMenu("", "Joined", "TestScreen", false));
    UI::MenuFactory::Unregister("TestScreen");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(typeid(*made), typeid(UI::TransientScreen));
    EXPECT_EQ(UI::MenuFactory::CreateMenu("", "Gone", "TestScreen", false), nullptr);
}

// ---- the screen maps ----

TEST_F(ScreenFactory, ScreenMapsReadEntriesUpToTheFirstGap)
{
    Write("UI/NewUI/UISettings.lua",
          "FrontEndScreens = {\n"
          "  { name = 'First', filename = 'data:a.lua', type = 'MainMenu', activated = 1 },\n"
          "  'not a table',\n"
          "  { name = 'NoFile', type = 'UIScreen' },\n"
          "  { name = 'Fourth', filename = 'data:b.lua' };\n"
          "  [6] = { name = 'AfterTheGap', filename = 'data:c.lua' },\n"
          "}\n"
          "TransientScreens = { { name = 'LoadingScreen', filename = 'data:l.lua' } }\n");
    SpaghettiFrontEnd::LoadScreenMaps();
    std::vector<std::string> names;
    for (const UI::UIScreenInfo& info : SpaghettiFrontEnd::ms_mapAppScreens)
        names.push_back(info.name + ":" + info.type + ":" + (info.activated ? "1" : "0"));
    EXPECT_EQ(names, (std::vector<std::string>{"First:MainMenu:1", "Fourth:UIScreen:0"}));
    EXPECT_TRUE(Reported("3")) << "the entry without a file is warned by its key";
    EXPECT_TRUE(SpaghettiFrontEnd::ms_mapGameScreens.empty()) << "a missing section leaves its map empty";
    EXPECT_EQ(SpaghettiFrontEnd::ms_mapTransScreens.size(), 1u);

    // A broken or missing file changes nothing; the program goes on.
    Write("UI/NewUI/UISettings.lua", "FrontEndScreens = { { name = ");
    SpaghettiFrontEnd::LoadScreenMaps();
    EXPECT_EQ(SpaghettiFrontEnd::ms_mapAppScreens.size(), 2u);
    EXPECT_TRUE(Reported("UISettings.lua does not load"));
}

TEST_F(ScreenFactory, WithoutInterfaceSettingsNoScreenLoadsAndTheFrontEndRunsOn)
{
    StartFrontEnd(FrontEnd::FESC_AppStart);
    EXPECT_TRUE(m->LoadedScreens().empty());
    EXPECT_TRUE(Reported("UISettings.lua does not load"));
}

// ---- the screen decisions ----

class FrontEndFlow : public FrontEndFixture {
protected:
    void SetUp() override
    {
        FrontEndFixture::SetUp();
        WriteSettings();
    }
};

TEST_F(FrontEndFlow, AFirstStartAsksForAProfileWithoutCancelAndThenShowsTheMainMenu)
{
    StartFrontEnd(FrontEnd::FESC_AppStart);
    EXPECT_TRUE(Active("Background"));
    ASSERT_TRUE(Active("NewProfile"));
    EXPECT_FALSE(Active("NewMainMenu")) << "the name box replaced the top screen";
    UI::NewUIScreen* box = Screen("NewProfile");
    EXPECT_FALSE(box->FindNamedElement("m_btnCancel")->m_visible) << "no cancel on a first run";
    EXPECT_EQ(CallCount("UI::Animatic::StartAnimatic"), 1) << "the intro plays";

    // The proposal is the box's base name with the first free number; the player types over it.
    auto* input = dynamic_cast<UI::NewTextInput*>(box->FindNamedElement("m_txtProfileName"));
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->GetRealText(), L"Commander1");
    input->ClearInput();
    Type(L"Ada");
    EXPECT_EQ(input->GetRealText(), L"Ada");
    Press("NewProfile", "m_btnCreateNew");
    EXPECT_EQ(CurrentProfile(), L"Ada");
    EXPECT_FALSE(Active("NewProfile"));
    EXPECT_TRUE(Active("NewMainMenu"));
    EXPECT_TRUE(Active("Background"));
}

// The demo map's lobby screens load closed, each as its own class and the lobby screen usable (its
// file has both game colours).
TEST_F(FrontEndFlow, TheDemoMapLoadsTheLobbyScreensClosed)
{
    StartFrontEnd(FrontEnd::FESC_AppStart);
    const struct {
        const char* name;
        bool (*made)(UI::NewUIScreen*);
    } screens[] = {
        {"LobbyScreen", [](UI::NewUIScreen* s) { return dynamic_cast<UI::LobbyScreen*>(s) != nullptr; }},
        {"LobbyTitleRoom", [](UI::NewUIScreen* s) { return dynamic_cast<UI::LobbyTitleRoom*>(s) != nullptr; }},
        {"GameFilterScreen", [](UI::NewUIScreen* s) { return dynamic_cast<UI::GameFilterScreen*>(s) != nullptr; }},
    };
    for (const auto& c : screens) {
        UI::NewUIScreen* screen = Screen(c.name);
        ASSERT_NE(screen, nullptr) << c.name;
        EXPECT_TRUE(c.made(screen)) << c.name;
        EXPECT_FALSE(Active(c.name)) << c.name;
    }
    auto* lobby = dynamic_cast<UI::LobbyScreen*>(Screen("LobbyScreen"));
    ASSERT_NE(lobby, nullptr);
    EXPECT_TRUE(lobby->IsUsable());
    EXPECT_NE(lobby->FindNamedElement("tableGames"), nullptr);
    EXPECT_NE(Screen("GameFilterScreen")->FindNamedElement("btnAccept"), nullptr);
}

TEST_F(FrontEndFlow, WithProfilesButNoneCurrentTheFirstBecomesCurrentSilently)
{
    ASSERT_TRUE(PlayerProfileMan::Instance()->ProfileCreate(L"Bea"));
    ASSERT_TRUE(PlayerProfileMan::Instance()->ProfileCreate(L"Ada"));
    PlayerProfileMan::Instance()->SetCurrentProfile(nullptr);
    StartFrontEnd(FrontEnd::FESC_AppStart);
    EXPECT_EQ(CurrentProfile(), PlayerProfileMan::Instance()->ProfileGetAt(0));
    EXPECT_FALSE(Active("NewProfile"));
    EXPECT_TRUE(Active("NewMainMenu"));
}

TEST_F(FrontEndFlow, AJoinFromTheCommandLineSkipsTheIntro)
{
    // The profile's defaults give it its chat name, which the join needs.
    Write("DefProfile/playercfg.lua", RepositoryData("DefProfile/playercfg.lua"));
    ASSERT_TRUE(PlayerProfileMan::Instance()->ProfileCreate(L"Ada"));
    CmdLine::Add("connect_lobby", "12345");
    StartFrontEnd(FrontEnd::FESC_AppStart);
    EXPECT_EQ(CallCount("UI::Animatic::StartAnimatic"), 0);
    // The Steam lobby back-end goes in and remembers the lobby for the lobby screen to join.
    Lobby* lobby = AppObj::Instance()->GetLobby();
    EXPECT_NE(dynamic_cast<LobbySteam*>(lobby->GetNetwork()), nullptr);
    EXPECT_EQ(lobby->GetLobbyToJoin(), 12345u);
    // The lobby screen lists Steam games worldwide, where the remembered lobby is.
    auto* lobbyScreen = dynamic_cast<UI::LobbyScreen*>(Screen("LobbyScreen"));
    ASSERT_NE(lobbyScreen, nullptr);
    EXPECT_TRUE(Active("LobbyScreen"));
    EXPECT_FALSE(lobbyScreen->IsLanGame());
    EXPECT_EQ(lobbyScreen->View().Filter().Distance(), 3);
    lobby->SetNetwork(nullptr);
    lobby->SetLobbyToJoin(0);
    EXPECT_FALSE(SpaghettiFrontEnd::g_skipIntroMovie) << "the start consumes the flag";
}

TEST_F(FrontEndFlow, TheResultOfTheLastGameChoosesTheScreens)
{
    struct Case {
        const char* what;
        int32_t reason, rules, multiplayerType;
        bool success;
        const char* campaign;
        bool mainMenu, stats;
        int rubric;  // -1: not looked at
        const wchar_t* message;
        int chatDisconnects, resumes;
    };
    const Case cases[] = {
        {"left through the menu", GameResult::GR_InGame, 1, 0, false, "", true, false, -1, nullptr, 0, 0},
        {"a multiplayer game left", GameResult::GR_InGame, 2, 1, false, "", true, false, -1, nullptr, 1, 0},
        {"lobby lost", GameResult::GR_LobbyLost, 2, 1, false, "", true, false, -1, L"The host left.", 1, 0},
        {"failed to start", GameResult::GR_FailedToStart, 1, 0, false, "", true, false, -1, L"#3652", 0, 0},
        {"load failed", GameResult::GR_LoadFailed, 1, 0, false, "", true, false, -1, L"#1146", 0, 0},
        {"skirmish over", GameResult::GR_Ended, 1, 0, false, "", false, true, 0, nullptr, 0, 0},
        {"internet game over", GameResult::GR_Ended, 2, 1, false, "", false, true, 3, nullptr, 0, 0},
        {"LAN game over", GameResult::GR_Ended, 2, 2, false, "", false, true, 2, nullptr, 0, 0},
        {"direct game over", GameResult::GR_Ended, 2, 3, false, "", false, true, 4, nullptr, 0, 0},
        {"other multiplayer type keeps the rubric", GameResult::GR_Ended, 2, 7, false, "", false, true, 9, nullptr, 0,
         0},
        {"won campaign mission", GameResult::GR_Ended, 0, 0, true, "main", false, false, -1, nullptr, 0, 1},
        {"lost campaign mission", GameResult::GR_Ended, 0, 0, false, "main", true, false, -1, nullptr, 0, 0},
        {"won tutorial mission", GameResult::GR_Ended, 0, 0, true, "tutorial", true, false, -1, nullptr, 0, 0},
        {"no game type", GameResult::GR_Ended, 5, 0, false, "", true, false, -1, nullptr, 0, 0},
        {"another reason", 4, 1, 0, false, "", false, false, -1, nullptr, 0, 0},
    };
    ASSERT_TRUE(PlayerProfileMan::Instance()->ProfileCreate(L"Ada"));
    // The lobby's back-end records what the front end asks of it (static: it may outlive a
    // failed case).
    static std::vector<std::string> s_lobbyCalls;
    AppObj::Instance()->GetLobby()->SetNetwork(new LobbyKit::ScriptedNetwork(&s_lobbyCalls));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s_lobbyCalls.clear();
        g_calls.clear();
        g_reports.clear();
        GameResult& result = AppObj::Instance()->GetGameResult();
        result = GameResult{};
        result.resultCode = c.reason;
        result.rulesFormat = c.rules;
        result.multiplayerType = c.multiplayerType;
        result.scenarioSuccess = c.success;
        if (c.reason == GameResult::GR_LobbyLost)
            result.message = c.message;
        Campaign::Instance()->m_campaignName = c.campaign;
        Campaign::Instance()->m_currentMission = 1;
        Campaign::Instance()->m_levelCount = 3;
        SpaghettiFrontEnd::LoadScreenMaps();
        StartFrontEnd(FrontEnd::FESC_FromGame);
        if (auto* stats = dynamic_cast<UI::Statistics*>(Screen("Stats")); stats != nullptr && c.rubric == 9) {
            // The rubric an earlier screen set stays: set one, go through the decision again.
            SpaghettiFrontEnd::ShutdownFrontend(FrontEnd::FESD_ToGame);
            StartFrontEnd(FrontEnd::FESC_FromGame);
        }
        EXPECT_EQ(Active("NewMainMenu"), c.mainMenu);
        EXPECT_EQ(Active("Stats"), c.stats);
        EXPECT_EQ(Active("Background"), c.mainMenu || c.stats);
        if (c.stats) {
            auto* stats = dynamic_cast<UI::Statistics*>(Screen("Stats"));
            ASSERT_NE(stats, nullptr);
            if (c.rubric != 9) {
                EXPECT_EQ(stats->GetLastGameRubric(), c.rubric);
            } else {
                EXPECT_EQ(stats->GetLastGameRubric(), -1) << "a fresh screen's rubric is left alone";
            }
        }
        if (c.message != nullptr && c.message[0] != L'#') {
            EXPECT_EQ(ErrorText(), c.message);
        } else if (c.message != nullptr) {
            // The localised text of that number: a saved game that did not load, a game that did
            // not start.
            EXPECT_FALSE(ErrorText().empty());
            EXPECT_EQ(ErrorText(), Localizer::GetString(static_cast<int32_t>(std::wcstol(c.message + 1, nullptr, 10))));
        } else {
            EXPECT_TRUE(ErrorText().empty());
        }
        EXPECT_EQ(std::count(s_lobbyCalls.begin(), s_lobbyCalls.end(), "ChatDisconnect"), c.chatDisconnects);
        EXPECT_EQ(CallCount("Campaign::ResumeCampaign"), c.resumes);
        if (std::string(c.what) == "no game type") {
            EXPECT_TRUE(Reported("FELogic_GameOver: Error: No game type specified."));
        }
        SpaghettiFrontEnd::ShutdownFrontend(FrontEnd::FESD_AppEnd);
    }
    AppObj::Instance()->GetLobby()->SetNetwork(nullptr);
}

TEST_F(FrontEndFlow, TheStatisticsScreenLeadsToTheMainMenu)
{
    AppObj::Instance()->GetGameResult().resultCode = GameResult::GR_Ended;
    AppObj::Instance()->GetGameResult().rulesFormat = 1;
    SpaghettiFrontEnd::LoadScreenMaps();
    StartFrontEnd(FrontEnd::FESC_FromGame);
    ASSERT_TRUE(Active("Stats"));
    Screen("Stats")->NextScreen(UI::ST_Replace);
    m->Flush();
    EXPECT_TRUE(Active("NewMainMenu"));
}

TEST_F(FrontEndFlow, LeavingTheFrontEndUnloadsItsScreens)
{
    StartFrontEnd(FrontEnd::FESC_AppStart);
    ASSERT_NE(Screen("NewMainMenu"), nullptr);
    SpaghettiFrontEnd::ShutdownFrontend(FrontEnd::FESD_ToGame);
    EXPECT_EQ(Screen("NewMainMenu"), nullptr);
    EXPECT_EQ(Screen("Background"), nullptr);
}

TEST_F(FrontEndFlow, TheInGameEntryLoadsTheGameScreensAndShowsTheFlaggedOnes)
{
    Write("UI/NewUI/Plain.lua", "Hud = { [1] = { type = 'Frame', name = 'm_frame', width = 10, height = 10 } }\n"
                                "Menu = { [1] = { type = 'Frame', name = 'm_frame', width = 10, height = 10 } }\n");
    SpaghettiFrontEnd::ms_mapGameScreens = {{"data:UI\\NewUI\\Plain.lua", true, "UIScreen", "Hud"},
                                            {"data:UI\\NewUI\\Plain.lua", false, "UIScreen", "Menu"}};
    EXPECT_TRUE(SpaghettiFrontEnd::StartupInGameFrontend());
    m->Flush();
    EXPECT_TRUE(Active("Hud"));
    EXPECT_NE(Screen("Menu"), nullptr);
    EXPECT_FALSE(Active("Menu"));
    EXPECT_TRUE(SpaghettiFrontEnd::ShutdownInGameFrontend());
    EXPECT_EQ(Screen("Hud"), nullptr);
}

// The game makes its main region hidden and disabled; the in-game front end shows it and lets it
// take input, along with loading the game's screens. Without a main region it only loads them.
TEST_F(FrontEndFlow, TheInGameEntryShowsAndEnablesTheMainRegion)
{
    Write("UI/NewUI/Plain.lua", "Hud = { [1] = { type = 'Frame', name = 'm_frame', width = 10, height = 10 } }\n");
    SpaghettiFrontEnd::ms_mapGameScreens = {{"data:UI\\NewUI\\Plain.lua", true, "UIScreen", "Hud"}};
    ASSERT_EQ(MainScreen::MainRegion(), nullptr);
    EXPECT_TRUE(SpaghettiFrontEnd::StartupInGameFrontend()) << "no main region: the screens alone";
    m->Flush();
    EXPECT_TRUE(Active("Hud"));
    EXPECT_TRUE(SpaghettiFrontEnd::ShutdownInGameFrontend());

    ASSERT_TRUE(MainScreen::Initialize());
    region* main = MainScreen::MainRegion();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->flags & RF_Visible, 0u);
    EXPECT_NE(main->flags & RF_Disabled, 0u);
    EXPECT_TRUE(SpaghettiFrontEnd::StartupInGameFrontend());
    m->Flush();
    EXPECT_NE(main->flags & RF_Visible, 0u);
    EXPECT_EQ(main->flags & RF_Disabled, 0u);
    EXPECT_TRUE(Active("Hud"));
    EXPECT_TRUE(SpaghettiFrontEnd::ShutdownInGameFrontend());
    EXPECT_TRUE(MainScreen::Denitialize());
    EXPECT_EQ(MainScreen::MainRegion(), nullptr);
}

// ---- the main menu ----

class MainMenu : public FrontEndFixture {
protected:
    UI::NewMainMenu* Load()
    {
        m->LoadScreen("data:UI\\NewUI\\NewMainMenu.lua", "NewMainMenu", "MainMenu", true);
        m->Flush();
        return dynamic_cast<UI::NewMainMenu*>(Screen("NewMainMenu"));
    }
};

TEST_F(MainMenu, VersionButtonsAndTheMultiplayerSwitch)
{
    UI::NewMainMenu* menu = Load();
    ASSERT_NE(menu, nullptr);
    auto* version = dynamic_cast<UI::NewTextLabel*>(menu->FindNamedElement("lblVersion"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->Text().GetText(), L"Version 2.1");
    EXPECT_FALSE(menu->FindNamedElement("lblBuildNumber")->m_visible);
    for (const char* name : {"btnCampaign", "btnTutorial", "btnExtra"})
        EXPECT_FALSE(menu->FindNamedElement(name)->m_visible) << name << ": the catalogue has none";
    EXPECT_TRUE(menu->FindNamedElement("btnPlayerVsCPU")->m_visible);
    EXPECT_FALSE(menu->FindNamedElement("btnMultiplayer")->GetEnabled()) << "until the main loop's first pass";
    UI::NewMainMenu::EnableMultiplayerButton(true);
    EXPECT_TRUE(menu->FindNamedElement("btnMultiplayer")->GetEnabled());

    // Loaded after the first pass, the button starts enabled.
    m->UnloadScreen(menu);
    m->Flush();
    gEnabledMultiplayerButton = true;
    menu = Load();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->FindNamedElement("btnMultiplayer")->GetEnabled());
}

TEST_F(MainMenu, AVersionTextOfTheDataFormatsOnlyNumbers)
{
    for (const auto& [text, want] : std::vector<std::pair<std::string, std::wstring>>{
             {"v%d.%d", L"v2.1"}, {"%03d-%i %%", L"002-1 %"}, {"%s and %d", L"%s and 2"}, {"plain", L"plain"}}) {
        SCOPED_TRACE(text);
        std::string file = RepositoryData("ui/newui/NewMainMenu.lua");
        const size_t at = file.find("\"Version %d.%d\"");
        ASSERT_NE(at, std::string::npos);
        file.replace(at, std::string("\"Version %d.%d\"").size(), "\"" + text + "\"");
        Write("UI/NewUI/NewMainMenu.lua", file);
        UI::NewMainMenu* menu = Load();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(dynamic_cast<UI::NewTextLabel*>(menu->FindNamedElement("lblVersion"))->Text().GetText(), want);
        m->UnloadScreen(menu);
        m->Flush();
    }
}

TEST_F(MainMenu, CancelAsksToQuitAndPlayerVersusComputerOpensTheSetup)
{
    UI::NewMainMenu* menu = Load();
    ASSERT_NE(menu, nullptr);
    // The question the yes/no dialog shows, empty while it is not up.
    const auto question = [&]() -> std::wstring {
        UI::NewUIScreen* dialog = Active("YesNoDialog") ? Screen("YesNoDialog") : nullptr;
        auto* label = dialog != nullptr ? dynamic_cast<UI::NewTextLabel*>(dialog->FindNamedElement("m_lblMessage")) : nullptr;
        return label != nullptr ? std::wstring(label->Text().GetText()) : std::wstring();
    };
    menu->OnUINavAccept();
    m->Flush();
    EXPECT_EQ(question(), L"") << "accept does nothing here";
    menu->OnUINavCancel();
    m->Flush();
    EXPECT_EQ(question(), L"Quit the game?");
    m->DeactivateScreen(Screen("YesNoDialog"));
    m->Flush();

    // Without the question in the string table nothing happens.
    UI::StringTable::Destroy();
    menu->OnUINavCancel();
    m->Flush();
    EXPECT_EQ(question(), L"");

    m->LoadScreen("data:UI\\NewUI\\GameSetup.lua", "GameSetup", "GameSetup", true);
    m->ActivateScreen(menu, UI::ST_Add);
    m->Flush();
    Press("NewMainMenu", "btnPlayerVsCPU");
    EXPECT_TRUE(Active("GameSetup"));
    EXPECT_FALSE(Active("NewMainMenu")) << "the setup replaced the menu";
}

// ---- the profile screens ----

class ProfileScreens : public FrontEndFixture {
protected:
    void SetUp() override
    {
        FrontEndFixture::SetUp();
        s_persona = nullptr;
        UI::NewProfile::s_personaName = [] { return s_persona; };
    }
    void TearDown() override
    {
        UI::NewProfile::s_personaName = nullptr;
        FrontEndFixture::TearDown();
    }
    void LoadBoth()
    {
        m->LoadScreen("data:UI\\NewUI\\ErrorMessage.lua", "ErrorMessage", "ErrorMessage", true);
        m->LoadScreen("data:UI\\NewUI\\UserProfile.lua", "UserProfile", "UserProfile", true);
        m->LoadScreen("data:UI\\NewUI\\NewProfile.lua", "NewProfile", "NewProfile", true);
        m->LoadScreen("data:UI\\NewUI\\NewMainMenu.lua", "NewMainMenu", "MainMenu", true);
        m->Flush();
    }
    std::vector<std::wstring> ListedNames()
    {
        std::vector<std::wstring> names;
        auto* list = dynamic_cast<UI::NewListBox*>(Screen("UserProfile")->FindNamedElement("m_listProfiles"));
        for (UI::ListBoxItem* item : list->Items())
            names.push_back(dynamic_cast<UI::TextListBoxItem*>(item)->Text().GetText());
        return names;
    }
    void Select(const std::wstring& name)
    {
        auto* list = dynamic_cast<UI::NewListBox*>(Screen("UserProfile")->FindNamedElement("m_listProfiles"));
        for (UI::ListBoxItem* item : list->Items())
            if (dynamic_cast<UI::TextListBoxItem*>(item)->Text().GetText() == name)
                list->SelectItem(item->m_index);
    }
    // The running input script's passes (at most `passes`), each through core input, the region
    // tree and the screens.
    void PlayScript(int passes)
    {
        for (int pass = 0; pass < passes && InputScript::IsActive(); ++pass) {
            InputScript::Tick();
            CoreInput::i()->Update(true);
            regUpdate(0.016f);
            m->Flush();
        }
    }
    // The player setup of a new profile's own player, shown, its colour hue 300, saturation 40,
    // value 200; null when it did not load.
    UI::PlayerSetup* OpenColourSetup()
    {
        if (!PlayerProfileMan::Instance()->ProfileCreate(L"Ada") || !MenuSupport::SetCurrentProfile(L"Ada"))
            return nullptr;
        m->LoadScreen("data:UI\\NewUI\\PlayerSetup.lua", "PlayerSetup", "PlayerSetup", true);
        m->Flush();
        auto* setup = dynamic_cast<UI::PlayerSetup*>(Screen("PlayerSetup"));
        if (setup == nullptr)
            return nullptr;
        setup->SetPlayerToSetup(true, -1);
        m->ActivateScreen(setup, UI::ST_Add);
        m->Flush();
        setup->SetTeamColorHSV(300, 40, 200, true);
        return setup;
    }
    static const char* s_persona;
};
const char* ProfileScreens::s_persona = nullptr;

// The list's setup button opens the player setup over the list for the selected profile's own
// player, its chat name editable; cancel closes it and the list is there again.
TEST_F(ProfileScreens, TheSetupButtonOpensThePlayerSetupOfTheSelectedProfileOverTheList)
{
    for (const wchar_t* name : {L"Ada", L"Bea"})
        ASSERT_TRUE(PlayerProfileMan::Instance()->ProfileCreate(name));
    ASSERT_TRUE(MenuSupport::SetCurrentProfile(L"Bea"));
    LoadBoth();
    m->LoadScreen("data:UI\\NewUI\\PlayerSetup.lua", "PlayerSetup", "PlayerSetup", true);
    m->Flush();
    auto* setup = dynamic_cast<UI::PlayerSetup*>(Screen("PlayerSetup"));
    ASSERT_NE(setup, nullptr);
    setup->SetPlayerToSetup(false, 3);
    setup->EnableChatNameTextInput(false);
    m->ActivateScreen("UserProfile", UI::ST_Replace);
    m->Flush();
    Select(L"Ada");
    Press("UserProfile", "m_btnPlayerSetup");
    EXPECT_EQ(CurrentProfile(), L"Ada");
    ASSERT_TRUE(Active("PlayerSetup"));
    EXPECT_TRUE(Active("UserProfile")) << "opened on top of the list";
    EXPECT_EQ(setup->Target(), -1) << "the profile's own player";
    EXPECT_TRUE(setup->FindNamedElement("chatname")->GetEnabled());
    EXPECT_TRUE(setup->FindNamedElement("restoreDefaults")->m_visible);
    Press("PlayerSetup", "m_btnCancel");
    EXPECT_FALSE(Active("PlayerSetup"));
    EXPECT_TRUE(Active("UserProfile"));
}

// A drag on the colour field and the value bar through core input and the region tree: the press
// picks the field's middle, moves beyond its top-left and bottom-right corners keep the drag and
// pick the clamped corners (hue 0 at full saturation, hue 1535 at none), the release ends it, and
// a later move picks nothing. The value bar likewise: above its top 255, below its bottom 0.
TEST_F(ProfileScreens, DraggingOnTheColourFieldAndTheValueBarPicksUntilTheRelease)
{
    UI::PlayerSetup* setup = OpenColourSetup();
    ASSERT_NE(setup, nullptr);
    const auto post = [&](unsigned message, unsigned long long buttons, int x, int y) {
        const long long point = static_cast<long long>(uint32_t(uint16_t(int16_t(x))) | (uint32_t(uint16_t(int16_t(y))) << 16));
        ASSERT_TRUE(InputScriptPost::Post(message, buttons, point));
        CoreInput::i()->Update(true);
        regUpdate(0.016f);
        m->Flush();
    };
    enum : unsigned { MOVE = 0x200, DOWN = 0x201, UP = 0x202 };
    const Rect_i field = setup->FindNamedElement("colorpicker")->CalcAbsoluteRectPixels();
    const int cx = field.x + field.width / 2, cy = field.y + field.height / 2;
    post(MOVE, 0, cx, cy);
    post(DOWN, 1, cx, cy);
    EXPECT_GT(setup->Current().h, 600) << "the press picks the field's middle";
    EXPECT_LT(setup->Current().h, 900);
    EXPECT_GT(setup->Current().s, 100);
    EXPECT_LT(setup->Current().s, 160);
    EXPECT_EQ(setup->Current().v, 200) << "the field leaves the value alone";
    post(MOVE, 1, field.x - 40, field.y - 40);
    EXPECT_EQ(setup->Current().h, 0) << "the drag goes on outside the field: its top-left corner";
    EXPECT_EQ(setup->Current().s, 255);
    post(MOVE, 1, field.x + field.width + 40, field.y + field.height + 40);
    EXPECT_EQ(setup->Current().h, 1535) << "and its bottom-right corner";
    EXPECT_EQ(setup->Current().s, 0);
    post(UP, 0, field.x + field.width + 40, field.y + field.height + 40);
    post(MOVE, 0, field.x + field.width / 2, field.y + field.height / 2);
    EXPECT_EQ(setup->Current().h, 1535) << "no pick after the release";
    int r = -1, g = -1, b = -1;
    setup->GetTeamColor(r, g, b);
    EXPECT_EQ(r, 200) << "the last pick (no saturation, value 200) reached the team colour";
    EXPECT_EQ(g, 200);
    EXPECT_EQ(b, 200);

    const Rect_i bar = setup->FindNamedElement("greyscale")->CalcAbsoluteRectPixels();
    post(MOVE, 0, bar.x + bar.width / 2, bar.y + bar.height / 2);
    post(DOWN, 1, bar.x + bar.width / 2, bar.y + bar.height / 2);
    EXPECT_GT(setup->Current().v, 90) << "the press picks the bar's middle";
    EXPECT_LT(setup->Current().v, 160);
    post(MOVE, 1, bar.x + bar.width / 2, bar.y - 30);
    EXPECT_EQ(setup->Current().v, 255) << "above the bar: its top";
    post(MOVE, 1, bar.x + bar.width / 2, bar.y + bar.height + 30);
    EXPECT_EQ(setup->Current().v, 0) << "below the bar: its bottom";
    EXPECT_EQ(setup->Current().h, 1535) << "the bar leaves hue and saturation alone";
    post(UP, 0, bar.x + bar.width / 2, bar.y + bar.height + 30);
    post(MOVE, 0, bar.x + bar.width / 2, bar.y + 2);
    EXPECT_EQ(setup->Current().v, 0) << "no pick after the release";
}

TEST_F(ProfileScreens, TheProposedNameIsTheFirstFreeOne)
{
    PlayerProfileMan* profiles = PlayerProfileMan::Instance();
    for (const wchar_t* name : {L"P", L"P1", L"Commander1"})
        ASSERT_TRUE(profiles->ProfileCreate(name));
    struct Case {
        const char* persona;
        const wchar_t* base;
        const wchar_t* want;
    };
    const Case cases[] = {
        {"P", L"Commander", L"P2"},
        {"Q", L"Commander", L"Q"},
        {nullptr, L"Commander", L"Commander2"},
        {"", L"Rookie", L"Rookie1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.persona != nullptr ? c.persona : "no persona");
        EXPECT_EQ(UI::NewProfile::ProposeName(c.persona, c.base), c.want);
    }
}

// The numbered search stops at 2013: with every name up to it taken, that last one is proposed
// although a profile already has it; with one free below, that one. The profiles are folders with
// their name files, written here and read as the program's start reads them.
TEST_F(ProfileScreens, TheNumberedSearchGivesUpAt2013)
{
    const std::string root = m_documents / "Many";
    for (int j = 1; j <= 2013; ++j) {
        std::string bytes = "\xFF\xFE";
        for (wchar_t c : L"R" + std::to_wstring(j)) {
            bytes.push_back(static_cast<char>(c & 0xFF));
            bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
        }
        QvTest::WriteFile(root + "/Profile" + std::to_string(j) + "/name.dat", bytes);
    }
    PlayerProfileMan::s_profilesFolder = WindowsForm(root);
    // Each case takes one more profile away from the folder before it is read again.
    const struct {
        int removed;  // the number of the profile taken away (0: none)
        const wchar_t* want;
    } cases[] = {
        {0, L"R2013"},     // all taken: gives up on the last, taken one
        {2013, L"R2013"},  // the last try is free
        {2012, L"R2012"},  // a gap below the end
        {2, L"R2"},        // the first gap counts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removed);
        if (c.removed != 0)
            std::filesystem::remove_all(root + "/Profile" + std::to_string(c.removed));
        PlayerProfileMan* profiles = PlayerProfileMan::Instance();
        ASSERT_TRUE(profiles->Init());
        ASSERT_TRUE(profiles->ProfileExists(L"R1"));
        EXPECT_EQ(profiles->ProfileExists(L"R2013"), c.removed == 0);
        EXPECT_EQ(UI::NewProfile::ProposeName(nullptr, L"R"), c.want);
        EXPECT_EQ(UI::NewProfile::ProposeName("", L"R"), c.want) << "an empty persona name is none";
    }
}

TEST_F(ProfileScreens, ANameTakenInAnotherCaseIsRefusedAndTheBoxStillCloses)
{
    LoadBoth();
    ASSERT_TRUE(PlayerProfileMan::Instance()->ProfileCreate(L"Ada"));
    s_persona = "ada";
    auto* box = UI::NewProfile::Find();
    ASSERT_NE(box, nullptr);
    m->ActivateScreen(box, UI::ST_Add);
    m->Flush();
    auto* input = dynamic_cast<UI::NewTextInput*>(box->FindNamedElement("m_txtProfileName"));
    EXPECT_EQ(input->GetRealText(), L"ada1") << "the persona's name is taken in another case";
    input->ClearInput();
    Type(L"ADA");
    Press("NewProfile", "m_btnCreateNew");
    EXPECT_EQ(ErrorText(), L"A profile of that name exists already.");
    EXPECT_FALSE(Active("NewProfile"));
    EXPECT_EQ(PlayerProfileMan::Instance()->ProfileGetCount(), 1u);

    // Nothing but blanks stays in the box with its message.
    UI::ErrorMessage::GetScreen()->Accept();
    m->ActivateScreen(box, UI::ST_Add);
    m->Flush();
    input->ClearInput();
    Type(L"   ");
    Press("NewProfile", "m_btnCreateNew");
    EXPECT_EQ(ErrorText(), L"A profile name needs at least one letter.");
    EXPECT_TRUE(Active("NewProfile"));
}

TEST_F(ProfileScreens, TheListCreatesAcceptsAndCancelsBackToTheProfileOfItsActivation)
{
    for (const wchar_t* name : {L"Ada", L"Bea"})
        ASSERT_TRUE(PlayerProfileMan::Instance()->ProfileCreate(name));
    ASSERT_TRUE(MenuSupport::SetCurrentProfile(L"Bea"));
    LoadBoth();
    m->ActivateScreen("UserProfile", UI::ST_Add);
    m->Flush();
    EXPECT_EQ(ListedNames(), (std::vector<std::wstring>{L"Ada", L"Bea"}));

    // Another profile selected (and made current by the list) is undone by cancel.
    Select(L"Ada");
    ASSERT_TRUE(dynamic_cast<UI::UserProfile*>(Screen("UserProfile"))->SelectCurrentProfile());
    EXPECT_EQ(CurrentProfile(), L"Ada");
    Press("UserProfile", "m_btnCancel");
    EXPECT_EQ(CurrentProfile(), L"Bea");
    EXPECT_FALSE(Active("UserProfile"));
    EXPECT_TRUE(Active("NewMainMenu")) << "the list's previous screen";

    // Create: the box with its cancel, and back to the list with the new name in it. (The list
    // comes up in place of the main menu, as a menu opens it.)
    m->ActivateScreen("UserProfile", UI::ST_Replace);
    m->Flush();
    Press("UserProfile", "m_btnCreateNew");
    ASSERT_TRUE(Active("NewProfile"));
    EXPECT_TRUE(Screen("NewProfile")->FindNamedElement("m_btnCancel")->m_visible);
    auto* input = dynamic_cast<UI::NewTextInput*>(Screen("NewProfile")->FindNamedElement("m_txtProfileName"));
    input->ClearInput();
    Type(L"Cy");
    Press("NewProfile", "m_btnCreateNew");
    EXPECT_EQ(CurrentProfile(), L"Cy");
    EXPECT_EQ(ListedNames(), (std::vector<std::wstring>{L"Ada", L"Bea", L"Cy"}));
    EXPECT_TRUE(Active("UserProfile"));

    // Cancel in the box creates nothing.
    Press("UserProfile", "m_btnCreateNew");
    Press("NewProfile", "m_btnCancel");
    EXPECT_FALSE(Active("NewProfile"));
    EXPECT_EQ(PlayerProfileMan::Instance()->ProfileGetCount(), 3u);

    // Accept makes the selected profile current.
    Select(L"Ada");
    Press("UserProfile", "m_btnAccept");
    EXPECT_EQ(CurrentProfile(), L"Ada");
    EXPECT_FALSE(Active("UserProfile"));
}

// The demo's way through the name box, played by the input script: a click on the field through
// core input and the region tree focuses it, Backspace clears the proposal, the typed name and a
// click on the create button make the profile; steps naming unknown screens or elements are traced
// and skipped.
TEST_F(ProfileScreens, TheInputScriptTypesANameAndClicksThroughCoreInput)
{
    LoadBoth();
    m->ActivateScreen("NewProfile", UI::ST_Add);
    m->Flush();
    ASSERT_TRUE(InputScript::Load("-- a first run\n"
                                  "click NoSuchScreen m_btn\n"
                                  "wait NewProfile\n"
                                  "click NewProfile m_txtProfileName\n"
                                  "key BACK 16\n"
                                  "type Bo\n"
                                  "click NewProfile m_noSuchButton\n"
                                  "click NewProfile m_btnCreateNew\n"));
    PlayScript(500);
    EXPECT_FALSE(InputScript::IsActive()) << "the script ran to its end";
    EXPECT_EQ(CurrentProfile(), L"Bo");
    EXPECT_FALSE(Active("NewProfile"));
    EXPECT_TRUE(Reported("InputScript: line 2: no element m_btn of an active screen NoSuchScreen to click; skipped"));
    EXPECT_TRUE(Reported("InputScript: line 7: no element m_noSuchButton of an active screen NewProfile"));
    EXPECT_EQ(InputScript::StepsFailed(), 2) << "the two unknown names, nothing else";
    EXPECT_TRUE(Reported("InputScript: done, 2 step(s) failed"));
    InputScript::Stop();
}

// A script can wait for an element: the step holds while the element is disabled, goes on once
// it is enabled and shown, and gives up (traced, counted as failed) after the wait limit for an
// element that never shows; the screenshot step asks the main loop for the game's screenshot.
TEST_F(ProfileScreens, TheInputScriptWaitsForAnElementAndAsksForTheScreenshot)
{
    LoadBoth();
    m->ActivateScreen("NewProfile", UI::ST_Add);
    m->Flush();
    UI::InterfaceElement* create = Screen("NewProfile")->FindNamedElement("m_btnCreateNew");
    ASSERT_NE(create, nullptr);
    create->SetEnabled(false);
    setenv("QV_INPUT_WAIT", "50", 1);
    g_bTakeScreenshot = false;
    ASSERT_TRUE(InputScript::Load("wait NewProfile m_btnCreateNew\nscreenshot\nwait NewProfile m_noSuchButton\n"));
    const auto play = [&](int passes) {
        for (int pass = 0; pass < passes && InputScript::IsActive(); ++pass)
            InputScript::Tick();
    };
    play(20);
    EXPECT_EQ(InputScript::StepsLeft(), 3u) << "a disabled button is waited for";
    EXPECT_FALSE(g_bTakeScreenshot);
    create->SetEnabled(true);
    play(2);
    EXPECT_TRUE(Reported("InputScript: line 1: element m_btnCreateNew of screen NewProfile is shown"));
    EXPECT_TRUE(g_bTakeScreenshot) << "the screenshot is asked for";
    EXPECT_TRUE(Reported("InputScript: line 2: screenshot"));
    play(100);
    EXPECT_FALSE(InputScript::IsActive());
    EXPECT_TRUE(Reported("InputScript: line 3: element m_noSuchButton of screen NewProfile was not shown after 50 passes; going on"));
    EXPECT_EQ(InputScript::StepsFailed(), 1);
    unsetenv("QV_INPUT_WAIT");
    g_bTakeScreenshot = false;
    InputScript::Stop();
}

// The input script's pointer steps as a person's mouse: a point, a press there, points while the
// button is held (the drag) and the release, through core input and the region tree, over the
// colour field: the drag picks its top-left corner outside it, nothing is picked after the
// release. A press before any point, an unknown button and a point that is not a pixel are traced
// and skipped.
TEST_F(ProfileScreens, TheInputScriptsPointerStepsPressDragAndReleaseThroughCoreInput)
{
    UI::PlayerSetup* setup = OpenColourSetup();
    ASSERT_NE(setup, nullptr);
    const Rect_i field = setup->FindNamedElement("colorpicker")->CalcAbsoluteRectPixels();
    const std::string middle = std::to_string(field.x + field.width / 2) + " " + std::to_string(field.y + field.height / 2);
    const std::string outside = std::to_string(std::max(0, field.x - 40)) + " " + std::to_string(std::max(0, field.y - 40));
    ASSERT_TRUE(InputScript::Load("press left\npoint " + middle + "\npress left\npoint " + outside +
                                  "\nrelease left\npoint " + middle + "\npress thumb\npoint -3 x\n"));
    PlayScript(100);
    EXPECT_FALSE(InputScript::IsActive()) << "the script ran to its end";
    EXPECT_EQ(setup->Current().h, 0) << "the drag went on outside the field to its top-left corner";
    EXPECT_EQ(setup->Current().s, 255) << "and nothing was picked after the release";
    EXPECT_TRUE(Reported("InputScript: line 1: press before any point; skipped"));
    EXPECT_TRUE(Reported("InputScript: line 3: press left at " +
                         std::to_string(field.x + field.width / 2) + "," + std::to_string(field.y + field.height / 2)));
    EXPECT_TRUE(Reported("InputScript: line 7: no button \"thumb\" to press; skipped"));
    EXPECT_TRUE(Reported("InputScript: line 8: no window pixel \"-3 x\" to point at; skipped"));
    EXPECT_EQ(InputScript::StepsFailed(), 3);
    InputScript::Stop();
}

// ---- the loading screen ----

class LoadingScreen : public FrontEndFixture {
protected:
    void SetUp() override
    {
        FrontEndFixture::SetUp();
        SpaghettiFrontEnd::ms_mapTransScreens = {{"data:UI\\NewUI\\LoadingScreen.lua", false, "UIScreen", "LoadingScreen"}};
    }
    UI::NewTextLabel* Label(const char* name)
    {
        return dynamic_cast<UI::NewTextLabel*>(Screen("LoadingScreen")->FindNamedElement(name));
    }
};

TEST_F(LoadingScreen, TitlesShowOrHideAndTheBarCountsTheModulesBetweenTheEnds)
{
    SpaghettiFrontEnd::ShowLoadingScreen(nullptr, L"Mission one", nullptr);
    ASSERT_TRUE(Active("LoadingScreen"));
    EXPECT_TRUE(Label("titleLabel1")->m_visible);
    EXPECT_EQ(Label("titleLabel1")->Text().GetText(), L"Mission one");
    EXPECT_FALSE(Label("titleLabel2")->m_visible);
    ASSERT_NE(LoadingScreenRenderer::ms_progress, nullptr);

    struct Case {
        int done, total, value, maximum;
    };
    for (const Case& c : {Case{2, 4, 0, 0}, Case{12, 24, 10, 20}, Case{24, 24, 20, 20}, Case{1, 2, 0, 0}}) {
        SCOPED_TRACE(c.done);
        LoadingScreenRenderer::UpdateCallback(c.done, c.total, L"Ships");
        EXPECT_EQ(LoadingScreenRenderer::ms_progress->GetProgress(), c.value);
        EXPECT_EQ(LoadingScreenRenderer::ms_progress->m_max, c.maximum);
        EXPECT_EQ(LoadingScreenRenderer::ms_progress->Text().GetText(), L"Ships");
    }

    LoadingScreenRenderer::HideScreen();
    m->Flush();
    EXPECT_FALSE(Active("LoadingScreen"));
    EXPECT_EQ(LoadingScreenRenderer::ms_progress, nullptr);
    EXPECT_EQ(LoadingScreenRenderer::ms_titleLabel1, nullptr);
    EXPECT_FALSE(Label("titleLabel1")->m_visible);
    EXPECT_TRUE(Label("titleLabel1")->Text().GetText().empty());

    // Without titles only the picture's path counts; nothing without the screen.
    SpaghettiFrontEnd::ShowLoadingScreen(nullptr, nullptr, nullptr);
    EXPECT_TRUE(Active("LoadingScreen"));
    LoadingScreenRenderer::HideScreen();
    SpaghettiFrontEnd::UnloadTransitionScreens();
    LoadingScreenRenderer::ShowScreenWithTitle(nullptr, L"x", L"y");
    LoadingScreenRenderer::UpdateCallback(3, 10, L"none");
    EXPECT_EQ(Screen("LoadingScreen"), nullptr);
}

// A movie player that plays nothing; the factory below makes them and notes the files asked for.
class StillVideo : public Video {
public:
    int Open(LuaConfig&, void*, int) override { return 0; }
    int Open(const char*, void*, int, float) override { return 0; }
    bool Play(uint8_t*, bool, bool, bool, bool) override { return true; }
    int GetFrame(uint32_t, int* frame) override
    {
        if (frame != nullptr)
            *frame = 0;
        return 0;
    }
    void Draw(UI::InterfaceElement*, const Rect_i&, const Rect_i&) override { ++s_draws; }
    void Stop() override {}
    void Close() override {}
    int GetFrameSize(int& width, int& height) override
    {
        width = 8;
        height = 8;
        return 0;
    }
    int GetFPS(float& fps) override
    {
        fps = 10.0f;
        return 0;
    }
    int GetNumFrames(int& frames) override
    {
        frames = 1;
        return 0;
    }
    // The times any of them was drawn.
    static int s_draws;
};
int StillVideo::s_draws = 0;

class StillMovies : public VideoInterface {
public:
    Video* CreateVideo(const char* path, void*, int, float) override
    {
        opened.push_back(path != nullptr ? path : "");
        return new StillVideo;
    }
    Video* CreateVideo(LuaConfig&, void*, int) override { return new StillVideo; }
    void SetMovieVolume(float) override {}
    bool Initialize() override { return true; }
    bool DeInitialize() override { return true; }
    std::vector<std::string> opened;
};

// The level's path gives the background "bgImage" its picture: the ".dds" beside the level when
// there is one, else the ".tga" (nothing found: the screen file's background stays); when the
// element holds a movie, the ".webm" of that path replaces it, and the interface is drawn during
// the loading from then until the screen hides.
TEST_F(LoadingScreen, TheLevelsPathGivesTheBackgroundItsPictureOrItsMovie)
{
    StillMovies movies;
    VideoInterface* const previousMovies = VideoInterface::ms_instance;
    VideoInterface::ms_instance = &movies;
    const std::string original = RepositoryData("ui/newui/LoadingScreen.lua");
    const std::string picture = "BackgroundGraphic = { texture = 'data:UI/NewUI/Plain.tga' }, ";
    const std::string movie = "BackgroundVideo = { filenameV = 'data:movies/plain.webm' }, ";
    TextureKit::Dds dds;
    dds.data.assign(4 * 4 * 4, 0x80);
    const struct {
        const char* what;
        const char* level;    // the level's file name without its extension (each its own, so
                              // that no picture comes from the texture cache of another case)
        const char* element;  // what "bgImage" holds in the screen file
        bool dds, tga, webm;  // the files beside the level
        const char* want;     // the background's picture ("" the screen file's), or the movie opened
    } cases[] = {
        {"both pictures", "Rocks", "picture", true, true, false, "data:LevelData\\Test\\Rocks.dds"},
        {"the Targa picture alone", "Ice", "picture", false, true, false, "data:LevelData\\Test\\Ice.tga"},
        {"the DirectDraw picture alone", "Dust", "picture", true, false, false, "data:LevelData\\Test\\Dust.dds"},
        {"no picture", "Void", "picture", false, false, false, ""},
        {"a movie in the element", "Nebula", "movie", true, true, true, "Nebula.webm"},
    };
    WriteBytes("UI/NewUI/Plain.tga", TextureKit::SolidTga(4, 4, 1, 2, 3, 255));
    Write("movies/plain.webm", "a movie the test's player does not read");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = Path("LevelData/Test");
        std::filesystem::remove_all(folder);
        const std::string stem = std::string("LevelData/Test/") + c.level;
        Write(stem + ".level", "-- a level\n");
        if (c.dds)
            WriteBytes(stem + ".dds", dds.bytes());
        if (c.tga)
            WriteBytes(stem + ".tga", TextureKit::SolidTga(4, 4, 200, 100, 50, 255));
        if (c.webm)
            Write(stem + ".webm", "the level's movie");
        std::string screen = original;
        const size_t at = screen.find("name = \"bgImage\",");
        ASSERT_NE(at, std::string::npos);
        screen.insert(at, std::string(c.element) == "movie" ? movie : picture);
        Write("UI/NewUI/LoadingScreen.lua", screen);
        SpaghettiFrontEnd::UnloadTransitionScreens();
        movies.opened.clear();
        MenuSupport::SetUpdateDuringLoading(false);

        const std::string level = std::string("data:LevelData\\Test\\") + c.level + ".level";
        const int drawsBefore = StillVideo::s_draws;
        SpaghettiFrontEnd::ShowLoadingScreen(level.c_str(), nullptr, nullptr);
        ASSERT_TRUE(Active("LoadingScreen"));
        UI::InterfaceElement* background = Screen("LoadingScreen")->FindNamedElement("bgImage");
        ASSERT_NE(background, nullptr);
        if (std::string(c.element) == "movie") {
            ASSERT_EQ(movies.opened.size(), 1u);
            const std::string& opened = movies.opened[0];
            ASSERT_GE(opened.size(), std::strlen(c.want));
            EXPECT_EQ(opened.substr(opened.size() - std::strlen(c.want)), c.want) << opened;
            EXPECT_NE(background->GetBackgroundVideo(), nullptr);
            EXPECT_TRUE(MenuSupport::g_bUpdateDuringLoading) << "the movie plays on while the game loads";
            // A frame is drawn at once after the screen shows and after every step of the bar.
            const int drawsShown = StillVideo::s_draws;
            EXPECT_GT(drawsShown, drawsBefore);
            LoadingScreenRenderer::UpdateCallback(12, 24, L"Ships");
            EXPECT_GT(StillVideo::s_draws, drawsShown);
        } else {
            EXPECT_TRUE(movies.opened.empty());
            ASSERT_NE(background->m_backgroundGraphic, nullptr);
            const std::string name = background->m_backgroundGraphic->GetName();
            if (c.want[0] != '\0') {
                EXPECT_EQ(name, c.want);
            } else {
                EXPECT_EQ(name.find(c.level), std::string::npos) << name;
            }
            EXPECT_FALSE(MenuSupport::g_bUpdateDuringLoading) << "a picture needs no drawing during the loading";
        }
        LoadingScreenRenderer::HideScreen();
        m->Flush();
        EXPECT_FALSE(Active("LoadingScreen"));
        EXPECT_FALSE(MenuSupport::g_bUpdateDuringLoading);
    }
    SpaghettiFrontEnd::UnloadTransitionScreens();
    VideoInterface::ms_instance = previousMovies;
}

// ---- the scripted front end ----

class ScriptedFrontEnd : public FrontEndFixture {
protected:
    void SetUp() override
    {
        FrontEndFixture::SetUp();
        gPlatSpawn();
        MainInterface::i()->processMessages();
    }
    void TearDown() override
    {
        MainInterface::i()->processMessages();
        gPlatDestroy();
        FrontEndFixture::TearDown();
    }
    // Starts the scripted front end on the script text, as the option "Init" names it (a path
    // that the program reads after "..\").
    void Start(const std::string& script, bool write = true)
    {
        const std::string path = m_documents / "script.lua";
        if (write)
            QvTest::WriteFile(path, script);
        const std::string relative =
            std::filesystem::relative(path, std::filesystem::current_path().parent_path()).string();
        ScriptedFE::startup(WindowsForm(relative).c_str());
        StartFrontEnd(FrontEnd::FESC_AppStart);
    }
    static bool QuitPosted() { return !MainInterface::i()->processMessages(); }
    double Number(const char* name)
    {
        double value = 0;
        EXPECT_TRUE(Lua().GetNumber(name, value)) << name;
        return value;
    }
    LuaConfig& Lua() { return ScriptedFE::i()->GetLua(); }
};

// No menu loads, yet the screen maps are read: the games the script starts build their in-game and
// loading screens from them.
TEST_F(ScriptedFrontEnd, AGameIsChosenConnectedAndRequested)
{
    WriteSettings();
    Start("calls = ''\n"
          "function SCRIPT_Before() calls = calls .. 'B'; return 1 end\n"
          "function SCRIPT_Connect() calls = calls .. 'C' end\n"
          "function SCRIPT_GameStart() calls = calls .. 'S' end\n"
          "function SCRIPT_After() calls = calls .. 'A'; return 0 end\n");
    ASSERT_TRUE(ScriptedFE::isActive());
    EXPECT_EQ(CurrentProfile(), L"ScriptedFE") << "made when there is no profile";
    EXPECT_EQ(ScriptedFE::i()->GetScriptState(), ScriptedFE::SS_GameStarted);
    EXPECT_EQ(AppObj::Instance()->GetPendingRequest(), AppObj::Request_StartGame);
    EXPECT_TRUE(m->LoadedScreens().empty()) << "no menus";
    EXPECT_FALSE(SpaghettiFrontEnd::ms_mapGameScreens.empty()) << "the game's screens are known";
    EXPECT_FALSE(SpaghettiFrontEnd::ms_mapTransScreens.empty()) << "and the loading screen's";
    EXPECT_TRUE(Reported("GAME -- Beginning FE"));
    EXPECT_FALSE(QuitPosted());

    AppObj::Instance()->Request(AppObj::Request_None);
    SpaghettiFrontEnd::ShutdownFrontend(FrontEnd::FESD_ToGame);
    EXPECT_TRUE(Reported("GAME -- Ending FE"));
    StartFrontEnd(FrontEnd::FESC_FromGame);
    EXPECT_EQ(ScriptedFE::i()->GetScriptState(), ScriptedFE::SS_After);
    EXPECT_TRUE(QuitPosted()) << "SCRIPT_After said no more";
}

TEST_F(ScriptedFrontEnd, TheStateHoldsTheLibrariesConstantsAndNineteenFunctions)
{
    Start("names = { 'GetMPScenarioCount', 'GetMPScenarioName', 'SetSkirmishLevel', 'SetSkirmishLoad',\n"
          "  'SetCampaignLevel', 'SetCampaignLevelIndex', 'SetCampaignLoad', 'SetRecordedGame', 'GetPlayerLocalIndex',\n"
          "  'GetPlayerCount', 'SetPlayerToHuman', 'SetPlayerToAI', 'SetPlayerTeam', 'SetPlayerColour',\n"
          "  'SetPlayerName', 'SetPlayerRaceID', 'SetPlayerReady', 'SetGameType', 'SetGameOption' }\n"
          "bound = 0\n"
          "for i = 1, getn(names) do if type(getglobal(names[i])) == 'function' then bound = bound + 1 end end\n"
          "hasExit = (type(exit) == 'function') and 1 or 0\n"
          "libs = ((type(strlen) == 'function') and 1 or 0) + ((type(sqrt) == 'function') and 1 or 0)"
          " + ((type(openfile) == 'function') and 1 or 0)\n"
          "constants = PT_HUMAN * 1000 + PT_AI * 100 + PT_MISSING * 10 + PT_CLOSED\n"
          "pastTheEnd = GetMPScenarioName(100000)\n"
          "SetSkirmishLevel('anything'); SetPlayerColour(0, 3); SetPlayerReady(0)\n"
          "function SCRIPT_Before() return 0 end\n");
    EXPECT_EQ(Number("bound"), 19);
    EXPECT_EQ(Number("hasExit"), 0);
    EXPECT_EQ(Number("libs"), 3);
    EXPECT_EQ(Number("constants"), 123);
    std::string past = "x";
    EXPECT_TRUE(Lua().GetString("pastTheEnd", past));
    EXPECT_EQ(past, "");
}

// Three calls take their arguments and change nothing: neither the game settings (level, slot
// count, every slot with its colours) nor the setup the script stands in (its state, the level
// catalogue, the application's pending request). They are made while the script loads and again
// from SCRIPT_Before, with a skirmish already set up on a level the catalogue also offers under
// another name. An argument of the wrong type is refused by the binding as for every native
// function: the script fails, and still nothing changes.
TEST_F(ScriptedFrontEnd, TheLevelColourAndReadyCallsChangeNothing)
{
    QvTest::WriteTwoLevels([this](const std::string& path, const std::string& text) { Write(path, text); });
    LevelManager::Shutdown();
    const QvTest::RulesFixture rules("GameRulesName = \"Skirmish\"\nGameSetupOptions = {}\n", "Skirmish");
    LevelManager* levels = LevelManager::instance();
    ASSERT_EQ(levels->GetLevelCount(), 2u);
    struct Case {
        const char* call;  // taken: the script runs on
        const char* wrong; // an argument of the wrong type: the script's error
    };
    const Case cases[] = {
        {"SetSkirmishLevel('Alpha'); SetSkirmishLevel(GetMPScenarioName(1)); SetSkirmishLevel('NoSuchField')",
         "SetSkirmishLevel(nil)"},
        {"SetPlayerColour(0, 3); SetPlayerColour(1, 7); SetPlayerColour(9, -1)", "SetPlayerColour(0, {})"},
        {"SetPlayerReady(0); SetPlayerReady(1); SetPlayerReady(9)", "SetPlayerReady(nil)"},
    };
    for (const Case& c : cases) {
        for (const bool wrong : {false, true}) {
            const std::string calls = wrong ? c.wrong : c.call;
            SCOPED_TRACE(calls);
            g_reports.clear();
            GameSettings::Restart(rules.Rules(), true);
            GameSettings* settings = GameSettings::Instance();
            ASSERT_NE(settings, nullptr);
            settings->setLevel(*levels->GetLevel(levels->FindLevel("Zeta"), false));
            settings->setMaxPlayers(2);
            settings->addPlayer(0, 0, GameSettings::PST_Human, L"Ann");
            settings->setPlayerTeam(1, 1);
            std::vector<uint8_t> before(GameSettings::kImageSize), after(GameSettings::kImageSize);
            settings->writeImage(before.data());
            AppObj::Instance()->Request(AppObj::Request_None);

            Start(calls + "\nreached = 1\n"
                  "function SCRIPT_Before() " + calls + "; before = 1; return 0 end\n");
            ASSERT_EQ(GameSettings::Instance(), settings) << "the settings are not made anew";
            settings->writeImage(after.data());
            EXPECT_EQ(before, after) << "the game settings' image";
            LevelDesc* level = settings->getLevelDesc(false);
            ASSERT_NE(level, nullptr);
            EXPECT_EQ(level->name, "zeta");
            EXPECT_EQ(settings->getMaxPlayers(), 2u);
            EXPECT_EQ(levels->GetLevelCount(), 2u);
            EXPECT_EQ(AppObj::Instance()->GetPendingRequest(), AppObj::Request_None) << "no game is started";
            EXPECT_TRUE(QuitPosted());
            double reached = 0;
            double ranBefore = 0;
            EXPECT_EQ(Lua().GetNumber("reached", reached), !wrong);
            EXPECT_EQ(Lua().GetNumber("before", ranBefore), !wrong);
            EXPECT_EQ(Reported("FE -- (script error) failed to initialize"), wrong);
            EXPECT_EQ(ScriptedFE::i()->GetScriptState(), ScriptedFE::SS_Before);
            ScriptedFE::shutdown();
        }
    }
    GameSettings::Shutdown();
    LevelManager::Shutdown();
}

TEST_F(ScriptedFrontEnd, EndingsAndFailures)
{
    struct Case {
        const char* what;
        const char* script;
        bool write;
        const char* trace;
        bool request;
        const char* notReached;
    };
    const Case cases[] = {
        {"no more games", "function SCRIPT_Before() return 0 end\n function SCRIPT_Connect() connected = 1 end\n", true,
         nullptr, false, "connected"},
        {"a failing choice", "function SCRIPT_Before() error('broken') end\n", true, "'SCRIPT_Before' failure", false,
         nullptr},
        {"a failing connection", "function SCRIPT_Before() return 1 end\n function SCRIPT_Connect() error('x') end\n",
         true, "'SCRIPT_Connect' failure", false, nullptr},
        {"a missing script", "", false, "FE -- (script error) failed to initialize", false, nullptr},
        {"a script that raises", "error('at load')\n", true, "FE -- (script error) failed to initialize", false,
         nullptr},
        {"a failing game start is ignored",
         "function SCRIPT_Before() return 1 end\n function SCRIPT_Connect() end\n"
         " function SCRIPT_GameStart() error('ignored') end\n",
         true, nullptr, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_reports.clear();
        std::filesystem::remove(m_documents / "script.lua");
        AppObj::Instance()->Request(AppObj::Request_None);
        Start(c.script, c.write);
        EXPECT_EQ(QuitPosted(), !c.request);
        EXPECT_EQ(AppObj::Instance()->GetPendingRequest() == AppObj::Request_StartGame, c.request);
        if (c.trace != nullptr) {
            EXPECT_TRUE(Reported(c.trace));
            if (std::string(c.trace).find("failure") != std::string::npos) {
                EXPECT_TRUE(Reported(ScriptedFE::i()->GetScriptPath())) << "the trace names the script";
            }
        }
        if (c.notReached != nullptr) {
            double value = 0;
            EXPECT_FALSE(Lua().GetNumber(c.notReached, value));
        }
        ScriptedFE::shutdown();
    }
}

// A saved game loaded by the script is the game: no new one is connected or started. A file that
// does not load leaves no game to come back from, so the run ends after the trace naming the file
// and the script.
TEST_F(ScriptedFrontEnd, ASavedGameLoadedByTheScriptSkipsTheNewGameAndOneThatDoesNotLoadEndsTheRun)
{
    for (const char* load : {"SetSkirmishLoad", "SetCampaignLoad"}) {
        SCOPED_TRACE(load);
        g_reports.clear();
        AppObj::Instance()->Request(AppObj::Request_None);
        {
            // The save layer reports the file as a damaged save.
            QvTest::FatalReportsExpected damaged;
            Start(std::string("function SCRIPT_Before() ") + load +
                  "('nosuch.sav') return 1 end\n"
                  "function SCRIPT_Connect() connected = 1 end\n"
                  "function SCRIPT_GameStart() started = 1 end\n");
        }
        EXPECT_TRUE(Reported("FE -- (script error) the saved game nosuch.sav did not load"));
        EXPECT_TRUE(Reported(ScriptedFE::i()->GetScriptPath())) << "the trace names the script";
        EXPECT_TRUE(QuitPosted());
        EXPECT_NE(AppObj::Instance()->GetPendingRequest(), AppObj::Request_StartGame);
        double value = 0;
        EXPECT_FALSE(Lua().GetNumber("connected", value));
        EXPECT_FALSE(Lua().GetNumber("started", value));
        ScriptedFE::shutdown();
    }
}

}  // namespace
