// netmatch's front-end mode (FrontEndMode.h): the pieces the program's multiplayer screens stand on,
// started the way the application's start-up starts them, with the screens that lead into the
// lobby replaced by what a player there would choose: host a game, or join the first one listed.
#include "tools/netmatch/FrontEndMode.h"
#include "tools/netmatch/FrontEndPasses.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Compat/Steam/steam_api.h"
#include "Source/Engine/Alliance.h"
#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/ChatScreen.h"
#include "Source/Engine/DiplomacyScreen.h"
#include "Source/Engine/NewTaskbar.h"
#include "Source/Engine/Network/ChatMsg.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/TextInput.h"
#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/FrontEnd/GameSetup.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/FrontEnd/LobbySteam.h"
#include "Source/Engine/GameOptions.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/MD5Order.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/Menus/Multiplayer/ConnectionAgent.h"
#include "Source/Engine/Menus/Multiplayer/MultiplayerConnect.h"
#include "Source/Engine/Race.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/region.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/Platform/CoreInput.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StringTable.h"
#include "Source/UserInterface/StyleSheet.h"
#include "VRK3/Private/VRK.SDL.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace NetMatchFrontEnd {

namespace {

using Clock = std::chrono::steady_clock;

uint64_t gLobby = 0;

void Say(const Request& request, const std::string& line)
{
    if (request.log != nullptr)
        request.log(line);
}

// The lobbies the list reports, in the order they come.
class Finder : public LobbyEventIgnore {
public:
    void OnLobbySessionAddedDirect(const LobbySessionDesc&, unsigned long long id) override
    {
        for (unsigned long long known : found)
            if (known == id)
                return;
        found.push_back(id);
    }
    std::vector<unsigned long long> found;
};

bool Expired(const Request& request) { return Clock::now() >= request.deadline; }

// What the application's start-up gives the multiplayer screens: an input layer and regions, the
// application object with its lobby, the interface with its Lua state, screen types and string
// table, the rules catalogue, the level catalogue and the races.
bool StartInterface(const Request& request)
{
    // Headless: the window system is SDL's offscreen driver (a caller may have chosen another).
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    VRK::SDL::Init();
    CoreInput::startup();
    CoreInput::i()->RegionCBSet(&Region::CoreEvent);
    if (!regStartup() || !AppObj::Initialize()) {
        Say(request, "ERROR the application object cannot be made");
        return false;
    }
    AppObj::Instance()->Request(AppObj::Request_None);
    UI::SetGlobalLuaState(&AppObj::Instance()->GetGlobalLuaState());
    UI::MenuFactory::Install();
    if (!UI::StartupUserInterface()) {
        Say(request, "ERROR the interface cannot be started");
        return false;
    }
    UI::NewUIScreenManager::i()->SetWindowSize(1280, 1024);
    UI::StringTable::Create();
    GameRulesLibrary::Startup();
    Race::Reset();
    Race::ReFilter("", "", nullptr, nullptr);
    AppObj::Instance()->GetLobby()->Initialize();
    return true;
}

// The rules the host plays: the file named, or the catalogue's first.
bool ChooseRules(const Request& request, MD5Hash& rules)
{
    GameRulesLibrary* library = GameRulesLibrary::Instance();
    if (library == nullptr)
        return false;
    if (!request.rules.empty()) {
        const MD5Hash* named = library->GetGuid(request.rules.c_str());
        if (named == nullptr) {
            Say(request, "ERROR no rules named '" + request.rules + "'");
            return false;
        }
        rules = *named;
        return true;
    }
    std::vector<const MD5Hash*> sets;
    library->GetAllGameRuleSets(sets);
    if (sets.empty()) {
        Say(request, "ERROR no rules in data:Scripts\\Rules");
        return false;
    }
    rules = *sets.front();
    return true;
}

// Hosting as the create-game screen does: the rules chosen, the level preferred, the session.
std::unique_ptr<Net::Session> Host(const Request& request, const std::wstring& name)
{
    MD5Hash rules;
    if (!ChooseRules(request, rules))
        return nullptr;
    MultiplayerCommon::HostSetSettings(rules);
    if (GameOptions::i() == nullptr || MD5Compare(GameOptions::i()->GetRules(), rules) != 0)
        GameOptions::Reload(rules, -1.0f);
    if (PlayerProfile* profile = PlayerProfileMan::Instance()->GetCurrentProfile()) {
        // The level the setup opens with is the profile's last multiplayer level.
        LevelManager* levels = LevelManager::instance();
        levels->SetMode(LevelDesc::Multiplayer);
        const uint32_t index = request.level.empty() ? 0u : levels->FindLevel(request.level.c_str());
        if (LevelDesc* level = index < levels->GetLevelCount() ? levels->GetLevel(index, false) : nullptr)
            profile->SetLastMPLevel(level->hash);
        else
            Say(request, "ERROR no multiplayer level '" + request.level + "'");
    }
    // The session is made on the back-end's current lobby (none yet); the setup screen's first
    // publication of the game makes the Steam lobby players find.
    Lobby* lobby = AppObj::Instance()->GetLobby();
    return MultiplayerConnect::HostSteamServer(name.c_str(), L"", name.c_str(), CSteamID(lobby->GetNetwork()->GetLobbyID()), true);
}

// Joining as the lobby screen does: the list refreshed until a game shows, then the connection
// agent on the first.
std::unique_ptr<Net::Session> Join(const Request& request, const std::wstring& name, bool& refused)
{
    Lobby* lobby = AppObj::Instance()->GetLobby();
    Finder finder;
    lobby->SetEventCallback(&finder);
    Clock::time_point nextRefresh{};
    while (finder.found.empty()) {
        if (Expired(request)) {
            lobby->SetEventCallback(nullptr);
            Say(request, "ERROR no game was listed");
            return nullptr;
        }
        if (Clock::now() >= nextRefresh) {
            lobby->SessionGetList(true, 3);
            nextRefresh = Clock::now() + std::chrono::milliseconds(300);
        }
        Pass(0.01f);
        usleep(5000);
    }
    lobby->SetEventCallback(nullptr);
    gLobby = finder.found.front();
    ConnectionAgent agent(CSteamID(gLobby), L"", name.c_str(), false);
    Clock::time_point last = Clock::now();
    for (;;) {
        const Clock::time_point now = Clock::now();
        const auto elapsed = static_cast<unsigned int>(std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count());
        last = now;
        if (agent.Update(elapsed))
            break;
        if (Expired(request)) {
            Say(request, "ERROR the connection did not finish");
            return nullptr;
        }
        Pass(0.01f);
        usleep(5000);
    }
    std::unique_ptr<Net::Session> session = agent.GetResult();
    if (session == nullptr) {
        refused = true;
        Say(request, "REFUSED " + Narrow(agent.GetFailure()));
    }
    return session;
}

int LocalSlot(const UI::GameSetup& setup)
{
    const unsigned long long self = setup.GetLocalPlayerID();
    for (int i = 0; i < UI::GameSetup::kSlots; ++i)
        if (self != 0 && setup.Slot(i) != nullptr && setup.Slot(i)->Type() == UI::SS_Human && setup.Slot(i)->PlayerId() == self)
            return i;
    return -1;
}

}  // namespace

uint64_t MatchLobby() { return gLobby; }

namespace {

// What the screens showed last, so that only changes are logged.
int gLastFlash = 0;
bool gRequestShown[UI::DiplomacyScreen::kMaxPlayers] = {};
bool gAllied[8][8] = {};
bool gAccepting = false;
// A line to type into the chat screen once it shows.
std::string gPendingLine;

UI::NewUIScreen* LoadGameScreen(const char* file, const char* name, const char* type, bool activate)
{
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    UI::NewUIScreen* screen = screens->LoadScreen((std::string("data:UI\\NewUI\\") + file).c_str(), name, type, true);
    screens->Flush();
    if (screen != nullptr && activate) {
        screens->ActivateScreen(screen, UI::ST_Add);
        screens->Flush();
    }
    return screen;
}

}  // namespace

bool StartGameScreens(void (*log)(const std::string& line))
{
    // The chat and diplomacy texts (line formats, button labels) of the data folder's tables.
    Localizer::Initialize();
    for (const char* table : {"data:Locale\\English\\sensors.dat", "data:Locale\\English\\diplomacy.dat"})
        if (!Localizer::TxtLoad(table) && log != nullptr)
            log(std::string("TRACE the text table ") + table + " does not load; its lines stay empty");
    ChatMsg::installChatScreenService();
    const bool loaded = LoadGameScreen("NewTaskbar.lua", "NewTaskbar", "NewTaskbar", true) != nullptr &&
                        LoadGameScreen("ChatScreen.lua", "ChatFloating", "UIScreen", true) != nullptr &&
                        LoadGameScreen("ChatScreen.lua", "ChatScreen", "ChatScreen", false) != nullptr &&
                        LoadGameScreen("DiplomacyScreen.lua", "DiplomacyScreen", "DiplomacyScreen", true) != nullptr;
    if (!loaded || UI::NewTaskbar::ms_taskbar == nullptr || UI::ChatScreen::ms_screen == nullptr || UI::DiplomacyScreen::ms_screen == nullptr) {
        if (log != nullptr)
            log("ERROR the taskbar, chat or diplomacy screen does not load");
        return false;
    }
    return true;
}

void GameScreensPass(uint32_t frame, float seconds, void (*log)(const std::string& line))
{
    if (UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i())
        screens->UpdateFunction(seconds);
    const std::string at = std::to_string(frame);
    UI::ChatScreen* chatScreen = UI::ChatScreen::ms_screen;
    if (!gPendingLine.empty() && chatScreen != nullptr && chatScreen->IsActive())
        if (auto* input = dynamic_cast<UI::DestinationTextInput*>(chatScreen->FindNamedElement("chatInput"))) {
            input->SetText(std::wstring(gPendingLine.begin(), gPendingLine.end()).c_str(), false);
            input->OnAccept();
            if (log != nullptr)
                log("TYPED " + at + " " + gPendingLine);
            gPendingLine.clear();
        }
    if (UI::NewTaskbar::ms_taskbar != nullptr)
        if (UI::NewButton* chat = UI::NewTaskbar::ms_taskbar->menuButton(UI::NewTaskbar::TB_Chat)) {
            const int flash = static_cast<int>(chat->m_flashCount);
            if (flash != gLastFlash && flash > 0 && log != nullptr)
                log("FLASH " + at + " " + std::to_string(flash));
            gLastFlash = flash;
        }
    if (UI::DiplomacyScreen* diplomacy = UI::DiplomacyScreen::ms_screen) {
        for (int i = 0; i < UI::DiplomacyScreen::kMaxPlayers; ++i) {
            const bool shown = diplomacy->m_requested[i];
            if (shown && !gRequestShown[i]) {
                if (log != nullptr)
                    log("REQUESTED " + at + " " + std::to_string(i));
                if (gAccepting) {
                    // As a player would: the requesting player chosen, then "Accept alliance".
                    diplomacy->SelectPlayer(i);
                    UI::DiplomacyScreen::OnRequestAlliance(nullptr);
                    if (log != nullptr)
                        log("ACCEPTED " + at + " " + std::to_string(i));
                }
            }
            gRequestShown[i] = shown;
        }
    }
}

void NoteAlliances(uint32_t frame, void (*log)(const std::string& line))
{
    if (Alliance::instance() == nullptr)
        return;
    const std::string at = std::to_string(frame);
    for (int a = 0; a < 8; ++a)
        for (int b = a + 1; b < 8; ++b) {
            const bool allied = Alliance::isAllied(a, b) && Alliance::isAllied(b, a);
            if (allied != gAllied[a][b] && log != nullptr)
                log("ALLIED " + at + " " + std::to_string(a) + " " + std::to_string(b) + (allied ? " 1" : " 0"));
            gAllied[a][b] = allied;
        }
}

bool ScreenOrder(const std::string& kind, const std::string& text, const std::vector<std::string>& words)
{
    if (kind == "whisper") {
        UI::ChatScreen* chat = UI::ChatScreen::ms_screen;
        const size_t space = text.find(' ');
        if (chat == nullptr || space == std::string::npos)
            return false;
        // The chat key opens the screen; the line is typed once it shows (its destination names
        // are filled by its updates while it is open).
        if (!chat->IsActive())
            UI::ChatScreen::Toggle();
        gPendingLine = "/" + text.substr(0, space) + ">" + text.substr(space + 1);
        return true;
    }
    if (kind == "requestalliance") {
        UI::DiplomacyScreen* diplomacy = UI::DiplomacyScreen::ms_screen;
        if (diplomacy == nullptr || words.empty())
            return false;
        diplomacy->SelectPlayer(std::atoi(words[0].c_str()));
        UI::DiplomacyScreen::OnRequestAlliance(nullptr);
        return true;
    }
    if (kind == "acceptalliance") {
        gAccepting = true;
        return true;
    }
    return false;
}

int SetUpMatch(const Request& request)
{
    if (!StartInterface(request))
        return 1;
    Lobby* lobby = AppObj::Instance()->GetLobby();
    lobby->SetNetwork(new LobbySteam());
    const std::wstring name(request.user.begin(), request.user.end());
    bool refused = false;
    std::unique_ptr<Net::Session> session = request.host ? Host(request, name) : Join(request, name, refused);
    if (session == nullptr)
        return refused ? 3 : 1;
    if (!request.host)
        Say(request, "LOBBY " + std::to_string(gLobby));

    UI::GameSetup* setup = LoadSetup(request.log);
    if (setup == nullptr)
        return 1;
    setup->SetConnectionType(1);
    setup->InitializeMultiplayer(std::move(session), gLobby);
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    screens->ActivateScreen(setup, UI::ST_Replace);
    screens->Flush();

    // Each player readies its own slot once it has one; the host starts when every player it
    // waits for holds a slot and the start button allows it.
    AppObj* app = AppObj::Instance();
    // The host settings as the staging area last held them: sent by the host, received by a peer.
    uint8_t agreed[StagingArea::HostSettings::kSize] = {};
    bool seated = false;
    int joined = 0;
    while (app->GetPendingRequest() != AppObj::Request_StartGame) {
        if (Expired(request)) {
            Say(request, "ERROR the game was not started in time");
            return 1;
        }
        if (!setup->IsActive() && setup->Staging() == nullptr) {
            Say(request, "REFUSED the game setup was left");
            return 3;
        }
        Pass(0.01f);
        if (gLobby == 0 && lobby->GetNetwork() != nullptr && lobby->GetNetwork()->GetLobbyID() != 0) {
            gLobby = lobby->GetNetwork()->GetLobbyID();
            Say(request, "LOBBY " + std::to_string(gLobby));
        }
        if (setup->Staging() == nullptr)
            continue;
        // Ready again whenever the setup released it (a peer does when the host's level changes).
        const int local = LocalSlot(*setup);
        if (local >= 0 && !setup->Slot(local)->ReadyPressed())
            setup->Slot(local)->SetReadyState(true);
        if (local >= 0 && !seated) {
            seated = true;
            Say(request, "SETUPSLOT " + std::to_string(local));
        }
        int humans = 0;
        for (int i = 0; i < UI::GameSetup::kSlots; ++i)
            humans += setup->Slot(i) != nullptr && setup->Slot(i)->Type() == UI::SS_Human && setup->Slot(i)->PlayerId() != 0;
        if (humans != joined) {
            joined = humans;
            Say(request, "HUMANS " + std::to_string(humans));
        }
        setup->Staging()->hostSettings().ToBytes(agreed);
        const bool held = !request.holdFile.empty() && access(request.holdFile.c_str(), F_OK) != 0;
        if (request.host && !held && humans >= request.players && setup->StartEnabled() && !setup->Staging()->startAnnounced())
            setup->StartGame();
        usleep(5000);
    }
    Say(request, "MATCH " + std::to_string(gLobby));
    Say(request, "SETTINGS " + Hex(agreed, sizeof agreed));
    app->Request(AppObj::Request_None);
    return 0;
}

}  // namespace NetMatchFrontEnd
