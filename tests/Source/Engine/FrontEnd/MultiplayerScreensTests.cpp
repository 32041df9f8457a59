// The first multiplayer screens over the demo data's screen files, fixture rules and a profile of
// the test's own, with a scripted lobby back-end and a scripted Steam client: the connection type
// screen (when Steam may be chosen, the back-end and multiplayer type of each item, the chat name
// it needs, the lobby's events, the join from the command line), the create-game dialog (its rows
// for hosting and joining, the password rule, the callbacks, cancel) and the direct connection
// screen (hosting and joining by address, the hand-over to the game setup screen, a missing
// address screen).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/App/AppInit.h"
#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/FrontEnd/GameSetup.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/FrontEnd/LobbyLAN.h"
#include "Source/Engine/FrontEnd/LobbySteam.h"
#include "Source/Engine/FrontEnd/NewMainMenu.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/GameTypeInfo.h"
#include "Source/Engine/Menus/Multiplayer/ConnectionAgent.h"
#include "Source/Engine/Menus/Multiplayer/ConnectionTypeScreen.h"
#include "Source/Engine/Menus/Multiplayer/CreateGameScreen.h"
#include "Source/Engine/Menus/Multiplayer/DirectConnectionScreen.h"
#include "Source/Engine/Menus/Multiplayer/LobbyScreen.h"
#include "Source/Engine/Network/NetworkFuncs.h"
#include "Source/Engine/SessionHooks.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Platform/CmdLine.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/DropDownListBox.h"
#include "Source/UserInterface/ListBox.h"
#include "Source/UserInterface/LuaUserInterface.h"
#include "Source/UserInterface/NewText.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/TemplateControls.h"
#include "Source/UserInterface/TextInput.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Source/Engine/FrontEnd/FrontEndKit.h"
#include "tests/Source/UserInterface/UIKit.h"
#include "tests/Support/Net/LobbyTestKit.h"
#include "tests/Support/Net/LocalSession.h"
#include "tests/Support/Net/SteamLobbyWorld.h"
#include "tests/Support/RulesFixture.h"
#include "tests/Support/TestProgram.h"
#include "tests/Support/TestSupport.h"

namespace {

// Kept at file level because the output handler is a plain function with no object to store into.
// Reports add up until a test or SetUp clears them.
std::vector<std::string> g_reports;
// A report arrives in pieces, which are joined so that a search can match across their borders. A
// null piece counts as empty.
void CaptureReport(const char** pieces, uint32_t count, uint32_t)
{
    std::string text;
    for (uint32_t i = 0; i < count; ++i)
        text += pieces[i] != nullptr ? pieces[i] : "";
    g_reports.push_back(text);
}
// Searches for a part of the text in everything captured since the last clear. A test that needs
// to know which step caused a report has to clear g_reports before that step.
bool Reported(const std::string& text)
{
    for (const std::string& report : g_reports)
        if (report.find(text) != std::string::npos)
            return true;
    return false;
}

// A Steam client that starts or not and whose user is signed on or not.
class SignedOnWorld : public SteamLobbyKit::LobbyWorld {
public:
    // The result of NetworkFuncs::Startup follows this flag, so a test that changes it shuts the
    // network down and starts it again for the change to count.
    bool Init() override { return started; }
    bool BLoggedOn() override { return signedOn; }
    bool started = true;
    bool signedOn = true;
};

// The demo's screen files these screens work with.
const char* const kDemoFiles[] = {"GameSetup.lua",     "ErrorMessage.lua",     "WaitMessage.lua",      "UIStringTable.lua",
                                  "YesNoDialog.lua",   "NewMainMenu.lua",      "ConnectionType.lua",   "DirectConnection.lua",
                                  "CreateGameScreen.lua", "GameTypeInfo.lua",   "LobbyScreen.lua"};

// Builds the surroundings the multiplayer screens need: demo screen files, a level, three rule
// sets, a profile and a Steam client under the test's control. It also holds the helpers that
// find, click and read screens. Helpers that act on a screen flush before they return, so that a
// test can check the outcome at once.
class MultiplayerScreens : public FrontEndKit::Fixture {
protected:
    void SetUp() override
    {
        FrontEndKit::Fixture::SetUp();
        if (HasFatalFailure())
            return;
        StartApplication();
        // Cleared before the handler is added, so that reports of an earlier test cannot satisfy
        // this one.
        g_reports.clear();
        dbOutputHandlerAdd(&CaptureReport);
        for (const char* file : kDemoFiles)
            ASSERT_NO_FATAL_FAILURE(WriteDemoScreen(file));
        // The profile's defaults carry its chat name.
        Write("DefProfile/playercfg.lua", FrontEndKit::DemoData("DefProfile/playercfg.lua"));
        // One small level for two players, listed here and defined by the file written next.
        Write("LevelData/Multiplayer/test.levels",
              "Root = \"data:LevelData\\\\Multiplayer\"\nLevelList = { {Name = \"Zeta\", MaxPlayers = 2, Desc = \"Zulu\"} }\n");
        Write("LevelData/Multiplayer/Zeta.level", "maxPlayers = 2\nplayer = {}\n");
        ASSERT_NO_FATAL_FAILURE(StartProfiles());
        // Three rule sets in all: Skirmish here, Melee and Story below. Story is marked as
        // single-player, so that tests can check it is left out of the multiplayer choices.
        m_rules = std::make_unique<QvTest::RulesFixture>("GameRulesName = \"Skirmish\"\nGameSetupOptions = {}\n", "Skirmish");
        m_rules->Write("Scripts/Rules/Melee.lua", "GameRulesName = \"Melee\"\nGameSetupOptions = {}\n");
        m_rules->Write("Scripts/Rules/Story.lua", "GameRulesName = \"Story\"\nSinglePlayer = 1\nGameSetupOptions = {}\n");
        // Read after the two extra files are written, so that the catalogue includes them.
        m_rules->ReadCatalogue();
        GameSettings::Restart(m_rules->Rules(), true);
        // The scripted client has to be in place before the network starts, because Startup asks
        // it whether Steam is there. The network is shut down first so that it really starts anew.
        SteamStandIn::InstallBackend(&m_world);
        NetworkFuncs::Shutdown();
        NetworkFuncs::Startup();
        // The flag is global, so its old value is kept for TearDown. It is set because the Steam
        // item depends on it.
        m_archives = g_archivesLoaded;
        g_archivesLoaded = true;
        StartScreens();
        UI::LuaUserInterface::instance().Register(*m_lua);
        // Borrowed from the application. It stays null if SetUp ends early, which TearDown allows
        // for.
        m_lobby = AppObj::Instance()->GetLobby();
    }
    void TearDown() override
    {
        // Takes the back-end away while m_lobbyCalls and m_scriptedDeleted still exist, as a
        // scripted back-end holds pointers to both.
        if (m_lobby != nullptr)
            m_lobby->SetNetwork(nullptr);
        // Tests put in makers that capture their own local variables by reference, so these must
        // not outlive the test.
        ConnectionAgent::RestoreMakers();
        UI::LuaUserInterface::instance().DeRegister(*m_lua);
        StopScreens();
        g_archivesLoaded = m_archives;
        // The network stops before its Steam client is taken away, and starts again without it for
        // whatever runs next.
        NetworkFuncs::Shutdown();
        SteamStandIn::InstallBackend(nullptr);
        NetworkFuncs::Startup();
        // The settings were started from the rules of m_rules, so they are shut down before that
        // fixture is destroyed.
        GameSettings::Shutdown();
        m_rules.reset();
        StopProfiles();
        dbOutputHandlerRmv(&CaptureReport);
        FrontEndKit::Fixture::TearDown();
    }
    // The screens as the front end's map loads them (those of one map find each other).
    void LoadScreens(bool withAddressScreen = true)
    {
        // The screens are collected and loaded in a single call, since the direct connection
        // screen looks for IPConnect among those loaded with it.
        UI::NewUIScreenManager::ScreenMap map;
        auto add = [&map](const char* name, const char* file, const char* type) {
            map.push_back(UI::UIScreenInfo{std::string("data:UI\\NewUI\\") + file, false, type, name});
        };
        add("NewMainMenu", "NewMainMenu.lua", "MainMenu");
        add("GameSetup", "GameSetup.lua", "GameSetup");
        add("ErrorMessage", "ErrorMessage.lua", "ErrorMessage");
        add("WaitMessage", "WaitMessage.lua", "WaitMessage");
        add("GameTypeInfo", "GameTypeInfo.lua", "GameTypeInfo");
        add("LobbyScreen", "LobbyScreen.lua", "LobbyScreen");
        add("ConnectionType", "ConnectionType.lua", "ConnectionType");
        // Both entries come from DirectConnection.lua: the address box as a plain screen, the
        // connection screen as its own type. Leaving out the first is how a test gets a connection
        // screen that cannot be used.
        if (withAddressScreen)
            add("IPConnect", "DirectConnection.lua", "UIScreen");
        add("DirectConnection", "DirectConnection.lua", "DirectConnectionScreen");
        add("CreateGameScreen", "CreateGameScreen.lua", "CreateGameScreen");
        m->LoadScreenMap(map);
        m->Flush();
    }
    // The connection type screen as the main menu opens it.
    UI::ConnectionTypeScreen* OpenConnectionType()
    {
        // Gives null if the screen is not loaded. Opening it has an effect of its own that tests
        // depend on: the lobby's current back-end is removed, so a scripted one has to be
        // installed after this call if it is to survive.
        auto* screen = dynamic_cast<UI::ConnectionTypeScreen*>(m->FindScreen("ConnectionType", false));
        if (screen != nullptr) {
            m->ActivateScreen(screen, UI::ST_Replace);
            m->Flush();
        }
        return screen;
    }
    void Click(const char* screen, const char* element)
    {
        UI::NewUIScreen* s = m->FindScreen(screen, false);
        ASSERT_NE(s, nullptr) << screen;
        UI::InterfaceElement* e = s->FindNamedElement(element);
        ASSERT_NE(e, nullptr) << element;
        // Goes through the element's own click as a released left button, so the handler wired up
        // by the screen file is run and not called by hand.
        e->Click(Vector_2i{1, 1}, UI::MouseButton{UI::MB_LeftUp, 0});
        m->Flush();
    }
    // An item's accept as its click handler gets it.
    void Accept(const char* item)
    {
        UI::NewUIScreen* s = m->FindScreen("ConnectionType", false);
        ASSERT_NE(s, nullptr);
        UI::InterfaceElement* e = s->FindNamedElement(item);
        ASSERT_NE(e, nullptr) << item;
        UI::ConnectionTypeScreen::OnConnectionTypeAccept(e);
        m->Flush();
    }
    bool Active(const char* name) { return m->IsActive(name); }
    // The empty string means that the error box is not showing, even if it still holds an older
    // text. Tests compare with L"" to check that no error came up.
    std::wstring ErrorText()
    {
        UI::NewUIScreen* box = m->FindScreen("ErrorMessage", false);
        auto* label = box != nullptr ? dynamic_cast<UI::NewTextLabel*>(box->FindNamedElement("m_lblErrorMessage")) : nullptr;
        return label != nullptr && Active("ErrorMessage") ? label->Text().GetText() : L"";
    }
    // The box's OK, as the player clicks it.
    void AcceptError()
    {
        // The box has a wide and a normal OK button. The visible wide one is taken if there is
        // one, otherwise the normal one.
        UI::InterfaceElement* wide = Element("ErrorMessage", "m_btnAcceptWide");
        UI::InterfaceElement* button = wide != nullptr && wide->m_visible ? wide : Element("ErrorMessage", "m_btnAccept");
        ASSERT_NE(button, nullptr);
        UI::ErrorMessage::OnAcceptClicked(button);
        m->Flush();
    }
    UI::GameSetup* SetupScreen() { return UI::GameSetup::Find(); }
    // Needs a current profile, which SetUp provides. An empty name stands for a player who has not
    // chosen one.
    void SetChatName(const wchar_t* name) { PlayerProfileMan::Instance()->GetCurrentProfile()->SetChatName(name); }
    // A scripted back-end whose deletion the test sees.
    LobbyKit::ScriptedNetwork* InstallScripted()
    {
        // Reset before the new back-end is made, so that a flag left by an earlier one is not
        // taken for this one's deletion.
        m_scriptedDeleted = false;
        auto* network = new LobbyKit::ScriptedNetwork(&m_lobbyCalls, &m_scriptedDeleted);
        // The lobby deletes the back-end when it is replaced or removed, so the returned pointer
        // is good until then and the test must not delete it.
        m_lobby->SetNetwork(network);
        return network;
    }
    // Null when the screen or the element is missing, and also when the element is something other
    // than a text input.
    UI::NewTextInput* Input(const char* screen, const char* name)
    {
        UI::NewUIScreen* s = m->FindScreen(screen, false);
        return s != nullptr ? dynamic_cast<UI::NewTextInput*>(s->FindNamedElement(name)) : nullptr;
    }
    UI::InterfaceElement* Element(const char* screen, const char* name)
    {
        UI::NewUIScreen* s = m->FindScreen(screen, false);
        return s != nullptr ? s->FindNamedElement(name) : nullptr;
    }

    std::unique_ptr<QvTest::RulesFixture> m_rules;
    SignedOnWorld m_world;
    bool m_archives = false;
    Lobby* m_lobby = nullptr;
    // The scripted back-ends write their calls here by pointer, so the record can still be read
    // after the back-end itself is deleted.
    std::vector<std::string> m_lobbyCalls;
    bool m_scriptedDeleted = false;
};

// ---- the connection type screen ----

class ConnectionType : public MultiplayerScreens {};

TEST_F(ConnectionType, TheSteamItemIsOfferedOnlyWithSteamSignedOnAndTheStandardArchivesAlone)
{
    LoadScreens();
    struct Case {
        const char* what;
        bool started, signedOn, archives;
        const char* option;
        bool enabled;
        const char* logged;
    };
    // The first row has everything in place. The others spoil one condition at a time, so each
    // refusal and its logged reason belong to a single cause.
    const Case cases[] = {
        {"everything in place", true, true, true, nullptr, true, "ConnectionType: Steam offered"},
        {"Steam not started", false, true, true, nullptr, false, "ConnectionType: Steam not offered: Steam is not started"},
        {"not signed on", true, false, true, nullptr, false, "ConnectionType: Steam not offered: Steam is not signed on"},
        {"an archive missing", true, true, false, nullptr, false,
         "ConnectionType: Steam not offered: a standard archive is missing"},
        {"another data folder", true, true, true, "datapath", false, "ConnectionType: Steam not offered: datapath"},
        {"a mod folder", true, true, true, "moddatapath", false, "ConnectionType: Steam not offered: moddatapath"},
        {"a replacement archive", true, true, true, "overrideBigFile", false,
         "ConnectionType: Steam not offered: overrideBigFile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restarted for each row because whether Steam started is settled in Startup. Being signed
        // on, the archives and the options are set afterwards and take effect when the screen
        // opens.
        NetworkFuncs::Shutdown();
        m_world.started = c.started;
        ASSERT_EQ(NetworkFuncs::Startup(), c.started);
        m_world.signedOn = c.signedOn;
        g_archivesLoaded = c.archives;
        if (c.option != nullptr)
            CmdLine::Add(c.option, "x");
        // Installed just before the screen opens, so that its deletion can be put down to the
        // opening.
        InstallScripted();
        // Without this the reason logged for an earlier row could satisfy the check of this one.
        g_reports.clear();
        ASSERT_NE(OpenConnectionType(), nullptr);
        EXPECT_TRUE(Reported(c.logged)) << "the log says why";
        EXPECT_EQ(UI::ConnectionTypeScreen::SteamAvailable(), c.enabled);
        EXPECT_EQ(Element("ConnectionType", "m_itemSteam")->GetEnabled(), c.enabled);
        EXPECT_TRUE(Element("ConnectionType", "m_itemLAN")->GetEnabled()) << "the local network is always offered";
        EXPECT_TRUE(m_scriptedDeleted) << "coming to the screen removes the installed back-end";
        EXPECT_EQ(m_lobby->GetNetwork(), nullptr);
        // The command line is shared by all rows. An option left on it would refuse Steam in the
        // next row as well.
        if (c.option != nullptr)
            CmdLine::Remove(c.option);
        // Closed so that the next row enters the screen afresh, which is when the offer is worked
        // out.
        m->DeactivateScreen("ConnectionType");
        m->Flush();
    }
}

TEST_F(ConnectionType, EachItemSetsTheMultiplayerTypeAndOpensItsScreen)
{
    LoadScreens();
    // Stands for the back-end an item should leave in the lobby. None means that the lobby has
    // none at all, as for the direct connection.
    enum Backend { None, Lan, Steam };
    struct Case {
        const char* item;
        uint64_t value;
        int multiplayerType;
        Backend backend;
        const char* opens;
        // The lobby screen as the item leaves it: its mode, the room it shows and whether it joins
        // that room (the LAN lobby has only room 0; Steam keeps what the title room set).
        bool lan;
        int32_t room;
        bool joinRoom;
    };
    // The value stored in the item and the multiplayer type it sets are different numberings: the
    // values 0, 2 and 1 give the types 2, 1 and 3.
    const Case cases[] = {
        {"m_itemLAN", 0, 2, Lan, "LobbyScreen", true, 0, false},
        {"m_itemSteam", 2, 1, Steam, "LobbyScreen", false, 9, true},
        {"m_itemDirect", 1, 3, None, "DirectConnection", false, 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_NE(OpenConnectionType(), nullptr);
        UI::LobbyScreen* lobbyScreen = UI::LobbyScreen::Find();
        ASSERT_NE(lobbyScreen, nullptr);
        ASSERT_TRUE(lobbyScreen->IsUsable());
        // The lobby screen is first given values that differ from what the LAN item should leave.
        // Only then does LAN's room 0 without a join stand out from the room 9 with a join that
        // the other two items do not touch.
        lobbyScreen->SetPreviousScreen("");
        lobbyScreen->SetIsLanGame(false);
        lobbyScreen->SetRoomID(9);
        lobbyScreen->SetJoinRoom(true);
        EXPECT_EQ(Element("ConnectionType", c.item)->m_customData, c.value);
        Click("ConnectionType", c.item);
        EXPECT_EQ(SetupScreen()->GetConnectionType(), c.multiplayerType);
        // The three checks together settle the case: the back-end is a LAN one, a Steam one or
        // missing, and the row says which.
        EXPECT_EQ(dynamic_cast<LobbyLAN*>(m_lobby->GetNetwork()) != nullptr, c.backend == Lan);
        EXPECT_EQ(dynamic_cast<LobbySteam*>(m_lobby->GetNetwork()) != nullptr, c.backend == Steam);
        EXPECT_EQ(m_lobby->GetNetwork() == nullptr, c.backend == None);
        EXPECT_TRUE(Active(c.opens));
        EXPECT_FALSE(Active("ConnectionType")) << "the next screen takes its place";
        EXPECT_EQ(lobbyScreen->IsLanGame(), c.lan);
        EXPECT_EQ(lobbyScreen->RoomID(), c.room);
        EXPECT_EQ(lobbyScreen->JoinRoom(), c.joinRoom);
        if (c.backend != None) {
            // The direct connection does not pass through the lobby screen, so for it there is no
            // way back to check.
            EXPECT_EQ(m->FindScreen("LobbyScreen", false)->GetPreviousScreen(), "ConnectionType");
        }
        // The opened screen is closed so that the next row starts from the connection type screen
        // alone.
        m->DeactivateScreen(c.opens);
        m->Flush();
    }
}

TEST_F(ConnectionType, SteamConnectsTheLobbysChatUnderTheChatName)
{
    LoadScreens();
    SetChatName(L"Ada Prime");
    ASSERT_NE(OpenConnectionType(), nullptr);
    Click("ConnectionType", "m_itemSteam");
    ASSERT_NE(dynamic_cast<LobbySteam*>(m_lobby->GetNetwork()), nullptr);
    std::wstring player;
    // The name is asked of the lobby and not of the profile, which shows that it was passed on
    // when the back-end was connected.
    m_lobby->PlayerGetName(player);
    EXPECT_EQ(player, L"Ada Prime") << "the lobby's chat knows the player by the chat name";
    // Choosing the item by hand must not leave a lobby to join; that comes from the command line.
    EXPECT_EQ(m_lobby->GetLobbyToJoin(), 0u) << "no lobby is joined by itself";
}

TEST_F(ConnectionType, TheLocalNetworkAndSteamNeedAChatName)
{
    LoadScreens();
    struct Case {
        const char* item;
        const wchar_t* chatName;
        bool refused;
    };
    // The direct connection goes through with an empty name at this point. Its own screen asks for
    // the name later, when hosting or joining.
    const Case cases[] = {
        {"m_itemLAN", L"", true},     {"m_itemSteam", L"", true},     {"m_itemDirect", L"", false},
        {"m_itemLAN", L"Ada", false}, {"m_itemSteam", L"Ada", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.chatName[0] == L'\0' ? " without a chat name" : " with a chat name"));
        ASSERT_NE(OpenConnectionType(), nullptr);
        // Set to 0, which none of the items uses, so that a refusal shows as 0 and an accepted
        // choice as something else.
        SetupScreen()->SetConnectionType(0);
        SetChatName(c.chatName);
        // Installed after the screen is open, because opening it would delete the back-end at
        // once.
        InstallScripted();
        Click("ConnectionType", c.item);
        if (c.refused) {
            EXPECT_EQ(ErrorText(), L"Choose a chat name in the player setup first.");
            EXPECT_TRUE(Active("ConnectionType")) << "the player stays";
            EXPECT_FALSE(m_scriptedDeleted) << "no back-end installed";
            // The name is checked before anything is changed, so a refused choice leaves the
            // multiplayer type as it was.
            EXPECT_EQ(SetupScreen()->GetConnectionType(), 0);
            AcceptError();
        } else {
            EXPECT_EQ(ErrorText(), L"");
            EXPECT_FALSE(Active("ConnectionType"));
            EXPECT_NE(SetupScreen()->GetConnectionType(), 0);
        }
        // Which screen is open now depends on the row, so all that could be are closed.
        for (const char* screen : {"ConnectionType", "LobbyScreen", "DirectConnection"})
            m->DeactivateScreen(screen);
        m->Flush();
    }
}

TEST_F(ConnectionType, TheLocalNetworkChosenTwiceLeavesOneLanBackEnd)
{
    LoadScreens();
    ASSERT_NE(OpenConnectionType(), nullptr);
    // Put in after opening, so that the click and not the opening is what deletes it.
    InstallScripted();
    Click("ConnectionType", "m_itemLAN");
    // Used for the type check alone. The pointer is dead once the connection type screen is opened
    // again below.
    LobbyNetwork* first = m_lobby->GetNetwork();
    ASSERT_NE(dynamic_cast<LobbyLAN*>(first), nullptr);
    EXPECT_TRUE(m_scriptedDeleted) << "the earlier back-end went";
    // Back again (the lobby screen's Back), then the same choice.
    ASSERT_NE(OpenConnectionType(), nullptr);
    EXPECT_EQ(m_lobby->GetNetwork(), nullptr) << "returning here deleted the LAN back-end";
    Click("ConnectionType", "m_itemLAN");
    EXPECT_NE(dynamic_cast<LobbyLAN*>(m_lobby->GetNetwork()), nullptr);
    // Chosen twice without leaving: the second replaces the first.
    UI::ConnectionTypeScreen::OnConnectionTypeAccept(Element("ConnectionType", "m_itemLAN"));
    // The handler was called directly because the connection type screen had already given way to
    // the lobby screen, so a player's click could not reach it.
    EXPECT_NE(dynamic_cast<LobbyLAN*>(m_lobby->GetNetwork()), nullptr);
}

TEST_F(ConnectionType, AnUnknownValueOrNoGameSetupScreenDoesNothing)
{
    LoadScreens();
    ASSERT_NE(OpenConnectionType(), nullptr);
    InstallScripted();
    SetupScreen()->SetConnectionType(0);
    UI::InterfaceElement* lan = Element("ConnectionType", "m_itemLAN");
    // The items use 0, 1 and 2, so 7 matches no connection. It must be reported and change neither
    // the back-end nor the type.
    lan->m_customData = 7;
    UI::ConnectionTypeScreen::OnConnectionTypeAccept(lan);
    EXPECT_TRUE(Reported("unknown connection type index"));
    EXPECT_FALSE(m_scriptedDeleted);
    EXPECT_EQ(SetupScreen()->GetConnectionType(), 0);
    // Put back so that the second half of the test meets a valid item and stops for the missing
    // setup screen instead.
    lan->m_customData = 0;

    // The multiplayer type is kept by the game setup screen. Without that screen there is nowhere
    // to store the choice, so no item may go on to replace the back-end.
    m->UnloadScreen("GameSetup");
    m->Flush();
    ASSERT_EQ(UI::GameSetup::Find(), nullptr);
    for (const char* item : {"m_itemLAN", "m_itemSteam", "m_itemDirect"}) {
        SCOPED_TRACE(item);
        UI::ConnectionTypeScreen::OnConnectionTypeAccept(Element("ConnectionType", item));
        m->Flush();
        EXPECT_FALSE(m_scriptedDeleted);
        // The connection type screen has to stay as well, or the player would be left without a
        // screen.
        EXPECT_TRUE(Active("ConnectionType"));
    }
    UI::ConnectionTypeScreen::JoinSteamLobbyDirect(77);
    EXPECT_FALSE(m_scriptedDeleted) << "a join from the command line needs the setup screen too";
    EXPECT_EQ(m_lobby->GetLobbyToJoin(), 0u);
}

TEST_F(ConnectionType, AJoinFromTheCommandLineGoesThroughTheSteamLobbyWorldwide)
{
    LoadScreens();
    struct Case {
        const wchar_t* chatName;
        bool joins;
    };
    // The case without a name runs first and leaves the Steam lobby untouched, so what the second
    // case finds is its own doing.
    for (const Case& c : {Case{L"", false}, Case{L"Ada", true}}) {
        SCOPED_TRACE(c.joins ? "with a chat name" : "without a chat name");
        SetChatName(c.chatName);
        InstallScripted();
        m_lobby->SetLobbyToJoin(0);
        // Starts at 2, so that the change to 3 by an accepted join can be told from a filter that
        // was left alone.
        UI::LobbyScreen::Find()->SetDistanceFilter(2);
        UI::ConnectionTypeScreen::JoinSteamLobbyDirect(4242);
        m->Flush();
        EXPECT_EQ(m_scriptedDeleted, c.joins);
        EXPECT_EQ(dynamic_cast<LobbySteam*>(m_lobby->GetNetwork()) != nullptr, c.joins);
        // The lobby number is kept for the back-end to join once it is connected. It stays at the
        // 0 set above if the join is refused.
        EXPECT_EQ(m_lobby->GetLobbyToJoin(), c.joins ? 4242u : 0u);
        EXPECT_EQ(UI::LobbyScreen::Find()->View().Filter().Distance(), c.joins ? 3 : 2) << "worldwide";
        EXPECT_EQ(Active("LobbyScreen"), c.joins);
        if (c.joins) {
            EXPECT_EQ(SetupScreen()->GetConnectionType(), 1);
            // The player did not come through the connection type screen, yet Back from the lobby
            // leads there as if he had.
            EXPECT_EQ(m->FindScreen("LobbyScreen", false)->GetPreviousScreen(), "ConnectionType");
        }
    }
}

TEST_F(ConnectionType, TheLobbysAnswersEnterTheTitleRoomOrLeadBack)
{
    LoadScreens();
    // The screen object is kept and its lobby callbacks are called by hand below, in place of a
    // back-end that would report these events.
    UI::ConnectionTypeScreen* screen = OpenConnectionType();
    ASSERT_NE(screen, nullptr);

    // Connected: on to the title room, on top.
    screen->OnLobbyChatConnectResult(true, 0);
    m->Flush();
    EXPECT_FALSE(Active("ConnectionType"));
    // LoadScreens loads no title room, so the request for it is seen in the log and not as an
    // active screen.
    EXPECT_TRUE(Reported("LobbyTitleRoom")) << "the title room is asked for by name";

    // Refused: the back-end goes and the player reads why.
    OpenConnectionType();
    // Each answer gets a back-end of its own after the screen is opened, so that the answer is
    // what deletes it.
    InstallScripted();
    screen->OnLobbyChatConnectResult(false, 0);
    m->Flush();
    EXPECT_TRUE(m_scriptedDeleted);
    EXPECT_EQ(ErrorText(), L"Unable to connect to the lobby.");
    AcceptError();
    // After a refusal the player can choose again here, unlike after the disconnection below,
    // which ends in the main menu.
    EXPECT_TRUE(Active("ConnectionType"));

    // Disconnected: the reason, then the main menu.
    InstallScripted();
    screen->OnLobbyDisconnected(L"cable");
    m->Flush();
    EXPECT_TRUE(m_scriptedDeleted);
    // The reason given by the back-end stands on a line of its own below the fixed text.
    EXPECT_EQ(ErrorText(), L"Disconnected from the lobby:\ncable");
    AcceptError();
    EXPECT_FALSE(Active("ConnectionType"));
    EXPECT_TRUE(Active("NewMainMenu"));
    // The box's accept went with it: the next message leads nowhere.
    OpenConnectionType();
    // A second message with no callbacks. If the one from the disconnection were still attached,
    // accepting this box would lead to the main menu again.
    UI::ErrorMessage::Show(L"other", 3, nullptr, nullptr);
    m->Flush();
    AcceptError();
    EXPECT_TRUE(Active("ConnectionType"));

    // A lobby to join came back: the lobby screen joins it at the address it announced.
    LobbyKit::ScriptedNetwork* network = InstallScripted();
    LobbySessionDesc announced;
    announced.SetParam("name", L"Bob's game");
    announced.SetParam("url", L"10.0.0.9");
    announced.SetParam("port", L"6112");
    // Filed under the number that is passed to OnLobbyToJoinReturned below, so the join finds this
    // name, address and port.
    network->sessions[99] = announced;
    std::vector<std::string> asked;
    // Stands in for the connection over the local network: it notes the address it was asked for
    // and returns no session. The join then ends without one, which is enough to check where it
    // went.
    ConnectionAgent::Makers().lan = [&](const Net::Authentication&, const wchar_t* address, uint16_t port, const wchar_t*,
                                        const Net::DP8PlayerDescription&) -> std::unique_ptr<Net::Session> {
        asked.push_back(LobbyKit::Narrow(address) + ":" + std::to_string(port));
        return nullptr;
    };
    ASSERT_NE(UI::LobbyScreen::Find(), nullptr);
    EXPECT_FALSE(UI::LobbyScreen::Find()->Joining());
    screen->OnLobbyToJoinReturned(99);
    EXPECT_TRUE(UI::LobbyScreen::Find()->Joining()) << "an agent connects to lobby 99";
    // The join needs several frames. The deadline bounds the loop, so a join that does not end
    // makes the test go on and not hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (UI::LobbyScreen::Find()->Joining() && std::chrono::steady_clock::now() < deadline) {
        UI::LobbyScreen::Find()->Update(16);
        m->Flush();
    }
    EXPECT_EQ(asked, std::vector<std::string>{"10.0.0.9:6112"});
    EXPECT_TRUE(Reported("ConnectionTypeScreen::OnLobbyToJoinReturned - 99"));
}

TEST_F(ConnectionType, TheMainMenusMultiplayerButtonLeadsHere)
{
    LoadScreens();
    m->ActivateScreen("NewMainMenu", UI::ST_Replace);
    m->Flush();
    // The button has to be enabled first, or the click might have no effect.
    UI::NewMainMenu::EnableMultiplayerButton(true);
    Click("NewMainMenu", "btnMultiplayer");
    EXPECT_TRUE(Active("ConnectionType"));
    EXPECT_FALSE(Active("NewMainMenu")) << "in place of the main menu";
}

// ---- the create-game dialog ----

class CreateGame : public MultiplayerScreens {
protected:
    void SetUp() override
    {
        MultiplayerScreens::SetUp();
        LoadScreens();
        // The record is static because the dialog takes plain functions as callbacks, so it has to
        // be emptied for each test.
        s_accepted.clear();
    }
    static UI::CreateGameScreen* Dialog() { return UI::CreateGameScreen::Find(); }
    // Notes whether it was given an element, as "host 1" or "host 0", and then disconnects the
    // dialog's callbacks, including those added by others.
    static void Host(UI::InterfaceElement* root)
    {
        s_accepted.push_back("host " + std::to_string(root != nullptr));
        Dialog()->DisconnectSlots();
    }
    static void Join(UI::InterfaceElement*)
    {
        s_accepted.push_back("join");
        Dialog()->DisconnectSlots();
    }
    // Unlike Host and Join it leaves the callbacks connected, so one that follows it is still
    // called.
    static void Other(UI::InterfaceElement*) { s_accepted.push_back("other"); }
    void Type(const char* name, const wchar_t* text)
    {
        UI::NewTextInput* input = Input("CreateGameScreen", name);
        ASSERT_NE(input, nullptr) << name;
        // Sets the text directly, so it works on a field whatever its enabled state. What the
        // dialog makes of a disabled field is up to the test.
        input->SetText(text, false);
    }
    void UsePassword(bool on)
    {
        auto* check = dynamic_cast<UI::NewButton*>(Element("CreateGameScreen", "checkUsePass"));
        ASSERT_NE(check, nullptr);
        // A click turns the box over, so it is made only when the state differs from the wanted
        // one. The check after it catches a click that did nothing.
        if (check->IsPressed() != on)
            Click("CreateGameScreen", "checkUsePass");
        ASSERT_EQ(check->IsPressed(), on);
    }
    std::vector<std::wstring> RulesTexts()
    {
        std::vector<std::wstring> texts;
        auto* list = dynamic_cast<UI::NewDropDownListBox*>(Element("CreateGameScreen", "ddLstChooseGameType"));
        for (UI::ListBoxItem* item : list->ListBox()->Items())
            texts.push_back(item->m_customDataWString);
        return texts;
    }
    static std::vector<std::string> s_accepted;
};
std::vector<std::string> CreateGame::s_accepted;

TEST_F(CreateGame, HostingAndJoiningShowTheRowsEachNeeds)
{
    struct Row {
        const char* name;
        bool visible;
        // An int so that it can hold a third value: true and false become 1 and 0 and are
        // compared, while -1 skips the comparison.
        int enabled;  // -1: not looked at (a hidden row)
    };
    struct Case {
        const char* what;
        bool create;
        const wchar_t* gameType;
        const wchar_t* title;
        std::vector<Row> rows;
    };
    // When hosting, the password rows are visible but disabled until the box is ticked. When
    // joining, the password can be typed at once and the confirmation is hidden. The rules rows
    // appear for a join if the rules are known; an empty name means they are not.
    const Case cases[] = {
        {"hosting", true, nullptr, L"Host a game",
         {{"txtGameName", true, true},
          {"labelGameInfo", true, true},
          {"btnGameInfo", true, true},
          {"ddLstChooseGameType", true, true},
          {"checkUsePass", true, true},
          {"txtPassword", true, false},
          {"labelPassword", true, false},
          {"txtConfirmPassword", true, false},
          {"labelConfirmPassword", true, false}}},
        {"joining a game of known rules", false, L"Melee", L"Join a game",
         {{"txtGameName", true, false},
          {"labelGameInfo", true, true},
          {"btnGameInfo", true, true},
          {"ddLstChooseGameType", true, false},
          {"checkUsePass", false, -1},
          {"txtPassword", true, true},
          {"labelPassword", true, true},
          {"txtConfirmPassword", false, false},
          {"labelConfirmPassword", false, false}}},
        {"joining a game of unknown rules", false, L"", L"Join a game",
         {{"txtGameName", true, false},
          {"labelGameInfo", false, -1},
          {"btnGameInfo", false, -1},
          {"ddLstChooseGameType", false, -1},
          {"checkUsePass", false, -1},
          {"txtPassword", true, true},
          {"txtConfirmPassword", false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.create)
            UI::CreateGameScreen::ShowCreate(L"Ada's game", &Host, "DirectConnection");
        else
            UI::CreateGameScreen::ShowJoin(L"Bob's game", c.gameType, &Join, "LobbyScreen");
        m->Flush();
        ASSERT_TRUE(Active("CreateGameScreen"));
        EXPECT_EQ(Dialog()->IsCreateMode(), c.create);
        auto* window = dynamic_cast<UI::NXWindow*>(Element("CreateGameScreen", "m_frmDialogWindow"));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(std::wstring(window->GetTitleText()), c.title);
        EXPECT_EQ(Dialog()->GetGameName(), c.create ? L"Ada's game" : L"Bob's game");
        for (const Row& row : c.rows) {
            UI::InterfaceElement* element = Element("CreateGameScreen", row.name);
            ASSERT_NE(element, nullptr) << row.name;
            EXPECT_EQ(element->m_visible, row.visible) << row.name;
            // Hidden rows given as false are still checked, so the confirmation of a join must be
            // disabled and not merely out of sight.
            if (row.enabled >= 0) {
                EXPECT_EQ(element->GetEnabled(), row.enabled != 0) << row.name;
            }
        }
        // The order of the conditions matters: the game type of the hosting case is null and must
        // not be read.
        if (!c.create && c.gameType[0] != L'\0') {
            // For a join the list is reduced to the one set of the game, so the player sees the
            // rules without having a choice.
            EXPECT_EQ(RulesTexts(), std::vector<std::wstring>{c.gameType});
            EXPECT_EQ(Dialog()->GetGameRules(), c.gameType);
        }
        // Cancelling also drops the callback of this case, so that it does not pile up for the
        // next one.
        UI::CreateGameScreen::OnCancelClicked(nullptr);
        m->Flush();
    }
}

TEST_F(CreateGame, TheRulesListOffersTheMultiplayerRuleSetsAgainAfterAJoin)
{
    // Read before any dialog is shown, so this is the list as loading the screen filled it. It is
    // the reference for the comparison after the join.
    const std::vector<std::wstring> sets = RulesTexts();
    // The catalogue holds Skirmish, Melee and Story. Story is single-player, which leaves two.
    ASSERT_EQ(sets.size(), 2u) << "the single-player rules are not offered";
    EXPECT_NE(std::find(sets.begin(), sets.end(), L"Melee"), sets.end());
    EXPECT_NE(std::find(sets.begin(), sets.end(), L"Skirmish"), sets.end());
    EXPECT_EQ(Dialog()->GetGameRules(), sets.front()) << "the first is chosen";

    // The join replaces the list with "Melee" alone. Opening for hosting afterwards has to build
    // the full list again.
    UI::CreateGameScreen::ShowJoin(L"Bob's game", L"Melee", &Join, "LobbyScreen");
    UI::CreateGameScreen::OnCancelClicked(nullptr);
    UI::CreateGameScreen::ShowCreate(nullptr, &Host, "DirectConnection");
    m->Flush();
    EXPECT_EQ(RulesTexts(), sets) << "a join's one entry does not stay";
    EXPECT_EQ(Dialog()->GetGameName(), L"") << "no name proposed";

    // The information button describes the chosen rules.
    UI::CreateGameScreen::OnGameTypeInfoClicked(nullptr);
    m->Flush();
    EXPECT_TRUE(Active("GameTypeInfo"));
}

TEST_F(CreateGame, ThePasswordAndItsConfirmationAreComparedWithoutLetterCase)
{
    struct Case {
        const char* what;
        bool usePassword;
        const wchar_t* password;
        const wchar_t* confirmation;
        bool accepted;
        const wchar_t* passwordAfter;
    };
    // "Secret" and "sECRET" count as equal, and the password is kept as typed in the first field.
    // With the box unticked the two texts are neither compared nor used: "typed" and "other" are
    // accepted, and the password reads as empty.
    const Case cases[] = {
        {"the same", true, L"Secret", L"Secret", true, L"Secret"},
        {"differing in case only", true, L"Secret", L"sECRET", true, L"Secret"},
        {"differing", true, L"Secret", L"Secret1", false, L""},
        {"differing in one letter", true, L"abc", L"abd", false, L""},
        {"unchecked, whatever was typed", false, L"typed", L"other", true, L""},
        {"checked and empty", true, L"", L"", true, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s_accepted.clear();
        UI::CreateGameScreen::ShowCreate(L"Game", &Host, "DirectConnection");
        m->Flush();
        // Ticked while the texts are typed and set to the state of the case afterwards, so that
        // the unticked case really has two differing texts in its fields.
        UsePassword(true);
        Type("txtPassword", c.password);
        Type("txtConfirmPassword", c.confirmation);
        UsePassword(c.usePassword);
        Click("CreateGameScreen", "btnAccept");
        // On a mismatch the callback must not be reached at all, so the count is 0 and not just
        // the dialog still open.
        EXPECT_EQ(s_accepted.size(), c.accepted ? 1u : 0u);
        // Empty after a mismatch, since the dialog clears the fields.
        EXPECT_EQ(Dialog()->GetPassword(), c.passwordAfter);
        EXPECT_EQ(Active("CreateGameScreen"), !c.accepted) << "a mismatch keeps the dialog open";
        if (!c.accepted) {
            EXPECT_EQ(ErrorText(), L"The two passwords differ. Type the password twice.");
            EXPECT_EQ(Input("CreateGameScreen", "txtConfirmPassword")->GetRealText(), L"") << "both cleared";
            AcceptError();
            // The refused case leaves its dialog open and its callback connected, and both have to
            // go before the next case.
            UI::CreateGameScreen::OnCancelClicked(nullptr);
            m->Flush();
        }
    }
}

TEST_F(CreateGame, AJoinTakesThePasswordWithoutAConfirmation)
{
    // The empty rules name makes this a join to a game whose rules are not known. The password
    // works the same way.
    UI::CreateGameScreen::ShowJoin(L"Bob's game", L"", &Join, "LobbyScreen");
    m->Flush();
    Type("txtPassword", L"Open Sesame");
    Click("CreateGameScreen", "btnAccept");
    EXPECT_EQ(s_accepted, std::vector<std::string>{"join"});
    // The password can still be read after the dialog has closed, which is what callers that start
    // the connection later depend on.
    EXPECT_EQ(Dialog()->GetPassword(), L"Open Sesame");
    EXPECT_FALSE(Active("CreateGameScreen"));
}

TEST_F(CreateGame, EachAcceptCallsItsCallbacksOnceInOrderWithTheRoot)
{
    // Each opening adds its callback to those already there. Other, Host and Host again give two
    // calls, "other" and "host 1", as the repeated one is not called twice.
    UI::CreateGameScreen::ShowCreate(L"Game", &Other, "DirectConnection");
    UI::CreateGameScreen::ShowCreate(L"Game", &Host, "DirectConnection");
    UI::CreateGameScreen::ShowCreate(L"Game", &Host, "DirectConnection");
    m->Flush();
    Click("CreateGameScreen", "btnAccept");
    EXPECT_EQ(s_accepted, (std::vector<std::string>{"other", "host 1"})) << "in the order added, each once";
    s_accepted.clear();
    // Host disconnected everything in the accept before, so Join is the only one left to be
    // called, and Other does not return.
    UI::CreateGameScreen::ShowCreate(L"Game", &Join, "DirectConnection");
    Click("CreateGameScreen", "btnAccept");
    EXPECT_EQ(s_accepted, std::vector<std::string>{"join"}) << "the host's callback disconnected them all";
}

TEST_F(CreateGame, CancelReturnsToTheLastCallerAndForgetsItsCallback)
{
    m->ActivateScreen("DirectConnection", UI::ST_Replace);
    m->Flush();
    // The dialog is opened twice by different callers without being closed. The second call
    // decides the return screen, while both callbacks are connected until the cancel.
    UI::CreateGameScreen::ShowCreate(L"Game", &Host, "ConnectionType");
    UI::CreateGameScreen::ShowJoin(L"Game", L"", &Join, "DirectConnection");
    m->Flush();
    EXPECT_EQ(Dialog()->ReturnScreen(), "DirectConnection");
    // Taken off the screen first, so that finding it active afterwards shows that the cancel
    // brought it back.
    m->DeactivateScreen("DirectConnection");
    Click("CreateGameScreen", "btnCancel");
    EXPECT_FALSE(Active("CreateGameScreen"));
    EXPECT_TRUE(Active("DirectConnection")) << "the screen of the last call";
    EXPECT_FALSE(Active("ConnectionType"));
    EXPECT_TRUE(s_accepted.empty());

    // A new opening after the cancel. Had Host and Join stayed connected, they would appear in the
    // record next to "other".
    UI::CreateGameScreen::ShowCreate(L"Game", &Other, "DirectConnection");
    Click("CreateGameScreen", "btnAccept");
    EXPECT_EQ(s_accepted, std::vector<std::string>{"other"}) << "the cancelled openers are not called";
}

// ---- the direct connection screen ----

class DirectConnection : public MultiplayerScreens {
protected:
    void SetUp() override
    {
        MultiplayerScreens::SetUp();
        // Installed on top of the base fixture, and for the same reason taken out before the base
        // is torn down.
        SessionHooks::InstallApplication();
    }
    void TearDown() override
    {
        SessionHooks::UninstallApplication();
        MultiplayerScreens::TearDown();
    }
    UI::DirectConnectionScreen* Open()
    {
        // Loads the complete set of screens itself, so a test that calls this must not load them
        // first.
        LoadScreens();
        auto* screen = UI::DirectConnectionScreen::Find();
        if (screen != nullptr) {
            m->ActivateScreen(screen, UI::ST_Replace);
            m->Flush();
        }
        return screen;
    }
    // Runs the screens' frames until the agent is done (generous: the agent decides at once here).
    bool RunUntilAgentDone(UI::DirectConnectionScreen* screen)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The agent moves on in the screen's Update, which is called by hand here. The screen
        // drops the agent when it is done, so a null agent is the sign to stop; false means that
        // the time ran out.
        while (screen->Agent() != nullptr && std::chrono::steady_clock::now() < deadline) {
            screen->Update(16);
            m->Flush();
        }
        return screen->Agent() == nullptr;
    }
    void TypeAddress(const wchar_t* address)
    {
        // The address field belongs to the IPConnect screen, which has to be loaded but need not
        // be open.
        UI::NewTextInput* input = Input("IPConnect", "m_txtInput");
        ASSERT_NE(input, nullptr);
        input->SetText(address, false);
    }

    QvNet::VirtualClock m_clock;
    // Makes the sessions that tests return from their maker, joined to a host without any real
    // network.
    QvNet::Hub m_hub;
};

TEST_F(DirectConnection, HostingAsksForTheGameAndEndsInTheSessionLayersErrorHere)
{
    UI::DirectConnectionScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->IsUsable());
    // The chat name is needed before the click: without it the dialog does not open, as the next
    // test shows.
    SetChatName(L"Ada");
    Click("DirectConnection", "m_btnHost");
    ASSERT_TRUE(Active("CreateGameScreen"));
    EXPECT_TRUE(UI::CreateGameScreen::Find()->IsCreateMode());
    EXPECT_EQ(UI::CreateGameScreen::Find()->GetGameName(), L"Ada") << "the chat name proposed";
    Click("CreateGameScreen", "btnAccept");
    EXPECT_FALSE(Active("CreateGameScreen"));
    // The test does not fix the wording, which belongs to the session layer. What matters is that
    // the player sees a message and stays on this screen.
    EXPECT_NE(ErrorText(), L"") << "the session layer cannot host here and says so";
    EXPECT_FALSE(Active("GameSetup"));
    EXPECT_TRUE(Active("DirectConnection"));
}

TEST_F(DirectConnection, HostingNeedsAChatNameAndAGameName)
{
    UI::DirectConnectionScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    SetChatName(L"");
    Click("DirectConnection", "m_btnHost");
    EXPECT_FALSE(Active("CreateGameScreen")) << "no chat name, no dialog";
    // The same click now works, so the name was the one thing that stopped it.
    SetChatName(L"Ada");
    Click("DirectConnection", "m_btnHost");
    ASSERT_TRUE(Active("CreateGameScreen"));
    // Removes the proposed name. Accepting still closes in on the callback, but no session is
    // tried, and so no error appears either.
    Input("CreateGameScreen", "txtGameName")->SetText(L"", false);
    Click("CreateGameScreen", "btnAccept");
    EXPECT_EQ(ErrorText(), L"") << "an unnamed game is not hosted";
    EXPECT_TRUE(Active("DirectConnection"));
}

TEST_F(DirectConnection, JoiningByAddressAsksForThePasswordAndEndsInTheSessionLayersErrorHere)
{
    UI::DirectConnectionScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    SetChatName(L"Ada");
    Click("DirectConnection", "m_btnJoin");
    ASSERT_TRUE(Active("IPConnect"));
    TypeAddress(L"10.0.0.1");
    Click("IPConnect", "m_btnConnect");
    // The address is kept by the screen while the password dialog is open and is used when that
    // dialog is accepted.
    EXPECT_EQ(screen->Address(), L"10.0.0.1");
    ASSERT_TRUE(Active("CreateGameScreen"));
    EXPECT_FALSE(UI::CreateGameScreen::Find()->IsCreateMode());
    // Nothing is known about a game reached by its address, so the dialog gets a fixed text in
    // place of a game name, and an empty rules name hides the rules.
    EXPECT_EQ(UI::CreateGameScreen::Find()->GetGameName(), L"Game at this address");
    EXPECT_FALSE(Element("CreateGameScreen", "btnGameInfo")->m_visible) << "the rules are not known";
    Click("CreateGameScreen", "btnAccept");
    // Hosting ends within the click, but joining leaves an agent behind that needs frames to
    // finish, so the error is looked for after it is done.
    ASSERT_NE(screen->Agent(), nullptr) << "an agent connects";
    ASSERT_TRUE(RunUntilAgentDone(screen));
    EXPECT_NE(ErrorText(), L"") << "the session layer cannot join here and says so";
    EXPECT_FALSE(Active("GameSetup"));
}

TEST_F(DirectConnection, AnEmptyAddressStillStartsAnAgentAndLeavingDeletesIt)
{
    UI::DirectConnectionScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    SetChatName(L"Ada");
    TypeAddress(L"");
    // The accept handler is called directly, so the address screen does not have to be opened for
    // it.
    UI::DirectConnectionScreen::OnIPAccept(nullptr);
    m->Flush();
    Click("CreateGameScreen", "btnAccept");
    // An empty address is not refused by this screen; it is passed on to the agent as it is.
    EXPECT_NE(screen->Agent(), nullptr);
    EXPECT_EQ(screen->Address(), L"");
    // No frame is run in between, so the agent is still at work when the screen is left.
    m->DeactivateScreen("DirectConnection");
    m->Flush();
    EXPECT_EQ(screen->Agent(), nullptr) << "leaving gives the connection up";

    SetChatName(L"");
    // DoJoinGame checks the chat name itself, so a call that does not come from the button is held
    // back too.
    screen->DoJoinGame(L"");
    EXPECT_EQ(screen->Agent(), nullptr) << "no chat name, no agent";
}

TEST_F(DirectConnection, AJoinedSessionGoesToTheGameSetupWhoseBackLeadsToTheConnectionType)
{
    UI::DirectConnectionScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    SetChatName(L"Ann");
    // The peer to be joined. It is held in a local variable so that it stays in the hub until the
    // test ends.
    std::unique_ptr<QvNet::LocalSession> host = m_hub.AddPeer(100, L"Host");
    std::vector<std::string> asked;
    // Takes the place of the real connection: it notes all it was given and returns a peer of the
    // hub, which the agent then treats as the joined session.
    ConnectionAgent::Makers().lan = [&](const Net::Authentication&, const wchar_t* address, uint16_t port, const wchar_t* password,
                                        const Net::DP8PlayerDescription& player) -> std::unique_ptr<Net::Session> {
        asked.push_back(LobbyKit::Narrow(address) + ":" + std::to_string(port) + " " + LobbyKit::Narrow(password) + " " +
                        LobbyKit::Narrow(player.name.c_str()));
        return m_hub.AddPeer(200, L"Ann");
    };
    // The host's port from the command line: no search for it.
    CmdLine::Add("port", "2300");
    TypeAddress(L"192.168.1.5");
    Click("IPConnect", "m_btnConnect");
    Input("CreateGameScreen", "txtPassword")->SetText(L"pw", false);
    Click("CreateGameScreen", "btnAccept");
    ASSERT_TRUE(RunUntilAgentDone(screen));
    // Address and port, password, then the player's name, in the order the maker writes them. The
    // port is the 2300 from the command line, and the name is the chat name.
    EXPECT_EQ(asked, std::vector<std::string>{"192.168.1.5:2300 pw Ann"});
    EXPECT_EQ(ErrorText(), L"");
    EXPECT_TRUE(Active("GameSetup"));
    EXPECT_FALSE(Active("DirectConnection"));
    // Back from the game setup leads past the direct connection screen, to the choice of
    // connection.
    EXPECT_EQ(SetupScreen()->GetPreviousScreen(), "ConnectionType");
    EXPECT_NE(SetupScreen()->Staging(), nullptr) << "the staging area took the session";
}

TEST_F(DirectConnection, AMissingAddressScreenLeavesOnlyTheseScreensUnusable)
{
    // Taken before loading, because the count runs on over the whole program and only the
    // difference belongs to this test.
    const uint32_t fatals = dbFatalReportCount();
    {
        // Announces that a fatal report is meant to come. The block ends right after the loading,
        // so a fatal report later in the test is not covered by it.
        QvTest::FatalReportsExpected expected;
        LoadScreens(false);
    }
    UI::DirectConnectionScreen* screen = UI::DirectConnectionScreen::Find();
    ASSERT_NE(screen, nullptr) << "the screen is there, unusable";
    EXPECT_FALSE(screen->IsUsable());
    ASSERT_EQ(dbFatalReportCount(), fatals + 1);
    char text[256] = "";
    // Reports are numbered from 1, so the new one has the old count plus one: after 0 earlier
    // reports it is number 1.
    ASSERT_TRUE(dbFatalReportText(fatals + 1, text, sizeof text));
    EXPECT_NE(std::string(text).find("DirectConnection and IPConnect screens not found"), std::string::npos);
    m->ActivateScreen(screen, UI::ST_Replace);
    m->Flush();
    SetChatName(L"Ada");
    // The unusable screen can still be opened and its button clicked. The handlers themselves have
    // to notice and do nothing, although the chat name is set.
    Click("DirectConnection", "m_btnHost");
    UI::DirectConnectionScreen::OnIPAccept(nullptr);
    m->Flush();
    EXPECT_FALSE(Active("CreateGameScreen")) << "neither host nor join";
    // The third way in, past both buttons, must not start an agent either.
    screen->DoJoinGame(L"");
    EXPECT_EQ(screen->Agent(), nullptr);
    // The other screens go on.
    ASSERT_NE(OpenConnectionType(), nullptr);
    Click("ConnectionType", "m_itemLAN");
    EXPECT_TRUE(Active("LobbyScreen"));
}

// ---- the lobby screen's join, to the game setup ----

class LobbyScreenJoin : public DirectConnection {};

TEST_F(LobbyScreenJoin, AGameJoinedFromTheListEndsInTheGameSetupWhoseBackLeadsToTheList)
{
    LoadScreens();
    LobbyKit::ScriptedNetwork* network = InstallScripted();
    LobbySessionDesc announced;
    announced.SetParam("name", L"Bob's game");
    announced.SetParam("url", L"192.168.1.5");
    announced.SetParam("port", L"2300");
    // Filed under number 3, which JoinGameDirectly is given below to find the address.
    network->sessions[3] = announced;
    UI::LobbyScreen::Show(true);
    m->Flush();
    UI::LobbyScreen* screen = UI::LobbyScreen::Find();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(Active("LobbyScreen"));
    std::unique_ptr<QvNet::LocalSession> host = m_hub.AddPeer(100, L"Host");
    std::vector<std::string> asked;
    // The same recording maker as for the direct connection, again returning a hub peer as the
    // joined session.
    ConnectionAgent::Makers().lan = [&](const Net::Authentication&, const wchar_t* address, uint16_t port, const wchar_t* password,
                                        const Net::DP8PlayerDescription& player) -> std::unique_ptr<Net::Session> {
        asked.push_back(LobbyKit::Narrow(address) + ":" + std::to_string(port) + " " + LobbyKit::Narrow(password) + " " +
                        LobbyKit::Narrow(player.name.c_str()));
        return m_hub.AddPeer(200, L"me");
    };
    // Opening the lobby screen has already made calls to the back-end. Clearing them leaves the
    // calls of the join for the checks at the end.
    m_lobbyCalls.clear();
    screen->JoinGameDirectly(3);
    ASSERT_TRUE(screen->Joining());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (screen->Joining() && std::chrono::steady_clock::now() < deadline) {
        // The joining agent is moved on by the screen's Update, as on the direct connection
        // screen, with the deadline as the limit.
        screen->Update(16);
        m->Flush();
    }
    EXPECT_FALSE(screen->Joining());
    EXPECT_EQ(asked, std::vector<std::string>{"192.168.1.5:2300  me"}) << "the announced address, no password";
    EXPECT_EQ(ErrorText(), L"");
    EXPECT_TRUE(Active("GameSetup"));
    EXPECT_FALSE(Active("LobbyScreen"));
    // Here Back leads to the list the game was chosen from and not to the connection type, as it
    // does after a direct connection.
    EXPECT_EQ(SetupScreen()->GetPreviousScreen(), "LobbyScreen");
    EXPECT_NE(SetupScreen()->Staging(), nullptr) << "the staging area took the session";
    // Compares the start of each recorded call, as the calls carry their arguments after the name.
    const auto called = [&](const std::string& prefix) {
        return std::any_of(m_lobbyCalls.begin(), m_lobbyCalls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    };
    // Joining has to tell the lobby as well as the session: the list stops being refreshed, the
    // join is announced and the player's room changes.
    EXPECT_TRUE(called("SessionListStop"));
    EXPECT_TRUE(called("SessionJoin"));
    EXPECT_TRUE(called("PlayerSetViewingRoom 2")) << "the player is in a game's room now";
}

}  // namespace
