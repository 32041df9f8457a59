// prevel_netmatch's front-end mode (PrevelFrontEnd.h): the pieces the legacy program's multiplayer
// screens stand on, started as the application's start-up starts them, with the screens that lead
// to the setup screen replaced by what a player there would choose: host a game, or join the first
// one the lobby lists.
#include "tests/legacy/Source/Engine/Network/PrevelFrontEnd.h"

#include <strings.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Compat/Steam/steam_api.h"
#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/App/PlayerProfile.h"
#include "Source/Engine/App/PlayerProfileMan.h"
#include "Source/Engine/FrontEnd/GameSetup.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/FrontEnd/LobbySteam.h"
#include "Source/Engine/GameRulesLibrary.h"
#include "Source/Engine/LevelManager.h"
#include "Source/Engine/Menus/ErrorMessage.h"
#include "Source/Engine/Menus/MenuFactory.h"
#include "Source/Engine/Menus/Multiplayer/ConnectionAgent.h"
#include "Source/Engine/Menus/Multiplayer/MultiplayerConnect.h"
#include "Source/Engine/region.h"
#include "Source/Platform/PlatImpl.h"
#include "Source/UserInterface/Button.h"
#include "Source/UserInterface/Controls.h"
#include "Source/UserInterface/NewTextLabel.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "Source/UserInterface/StyleSheet.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "tests/Support/Net/SteamBrokerKit.h"
#include "tools/netmatch/FrontEndPasses.h"

namespace PrevelFrontEnd {

namespace {

using Clock = std::chrono::steady_clock;
using NetMatchFrontEnd::Narrow;
using NetMatchFrontEnd::Pass;

uint64_t gLobbyId = 0;
std::vector<Net::Message> gLeftovers;
// The application's lobby (the application object's record's, or this program's own without one).
Lobby* gLobby = nullptr;
std::unique_ptr<Lobby> gOwnLobby;
std::unique_ptr<SteamBrokerKit::User> gSteam;
bool gInterface = false;

void Say(const Request& request, const std::string& line)
{
    if (request.log != nullptr)
        request.log(line);
}

bool Expired(const Request& request) { return Clock::now() >= request.deadline; }

// The games the lobby lists, with their descriptions, in the order they come.
class Finder : public LobbyEvent {
public:
    void OnLobbyPlayerConnect(const wchar_t*, bool) override {}
    void OnLobbyPlayerDisconnect(const wchar_t*) override {}
    void OnLobbyPlayerChanged(const wchar_t*) override {}
    void OnLobbyChat(LobbyChatType, const wchar_t*, const wchar_t*) override {}
    void OnLobbyChatConnectResult(bool, unsigned long) override {}
    void OnLobbySessionAdded(const LobbySessionDesc& description, unsigned long long id) override { Note(description, id); }
    void OnLobbySessionAddedDirect(const LobbySessionDesc& description, unsigned long long id) override
    {
        Note(description, id);
    }
    void OnLobbySessionDeleted(unsigned long long) override {}
    void OnLobbySessionUpdated(unsigned long long) override {}
    void OnLobbyRoomAdded(unsigned long long) override {}
    void OnLobbyRoomJoinedResult(LobbyRoomType, bool) override {}
    void OnLobbyDisconnected(const wchar_t*) override {}

    // Only a game that says where to join counts.
    void Note(const LobbySessionDesc& description, unsigned long long id)
    {
        const wchar_t* url = description.FindParam("url");
        int port = 0;
        if (url == nullptr || url[0] == L'\0' || !description.FindIntParam("port", port) || port <= 0 || port > 65535)
            return;
        for (const auto& known : found)
            if (known.first == id)
                return;
        found.emplace_back(id, description);
    }

    std::vector<std::pair<unsigned long long, LobbySessionDesc>> found;
};

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

std::wstring Param(const LobbySessionDesc& description, const char* name)
{
    const wchar_t* value = description.FindParam(name);
    return value != nullptr ? value : L"";
}

// The text the error message box shows, empty while it is not on show.
std::string ShownError()
{
    UI::ErrorMessage* box = UI::ErrorMessage::GetScreen();
    if (box == nullptr || !box->IsActive())
        return "";
    auto* label = dynamic_cast<UI::NewTextLabel*>(box->FindNamedElement("m_lblErrorMessage"));
    return label != nullptr ? Narrow(label->Text().GetText()) : "?";
}

// What the application's start-up gives the multiplayer screens: the Steam client over the broker
// the environment names, the input and the regions, the interface with its style sheet and screen
// types, the rules catalogue, the texts, a profile of this player and the lobby.
bool StartInterface(const Request& request)
{
    gSteam = std::make_unique<SteamBrokerKit::User>();
    if (!gSteam->Join(request.user.c_str())) {
        Say(request, "ERROR no Steam client over the broker (QV_STEAM_BROKER)");
        return false;
    }
    InputImpl::startup();
    InputImpl::i()->initialize();
    if (!UI::StyleSheet::i()->Load("data:UI\\NewUI\\StyleSheet.lua", "DefaultStyleSheet") || !regStartup() ||
        !UI::NewUIScreenManager::Create()) {
        Say(request, "ERROR the interface cannot be started");
        return false;
    }
    gInterface = true;
    UI::MenuFactory::Install();
    GameRulesLibrary::Startup();
    Localizer::Initialize();
    Localizer::TxtLoad("data:locale\\English\\frontend.dat");
    if (!PlayerProfileMan::Instance()->Init() || !PlayerProfileMan::Instance()->ProfileCreate(Wide(request.user)) ||
        !PlayerProfileMan::Instance()->SetCurrentProfile(Wide(request.user))) {
        Say(request, "ERROR the profile '" + request.user + "' cannot be made");
        return false;
    }
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    for (const char* box : {"ErrorMessage", "WaitMessage"})
        screens->LoadScreen((std::string("data:UI\\NewUI\\") + box + ".lua").c_str(), box, box, true);
    screens->Flush();
    // The application's record is made when first asked for and makes its lobby the application's:
    // asked now, the lobby the screens hear is the one the game's start finds.
    if (AppObj* app = AppObj::Instance())
        app->GetLobby();
    gLobby = ApplicationLobby();
    if (gLobby == nullptr) {
        gOwnLobby = std::make_unique<Lobby>();
        gLobby = gOwnLobby.get();
        SetApplicationLobby(gLobby);
    }
    gLobby->SetNetwork(new LobbySteam());
    gLobby->Initialize();
    return true;
}

// Hosting as the create-game screen does: the rules, the session of the game name and password.
std::unique_ptr<Net::Session> Host(const Request& request)
{
    GameRulesLibrary* library = GameRulesLibrary::Instance();
    std::vector<const MD5Hash*> sets;
    if (library == nullptr || library->GetAllGameRuleSets(sets) == 0) {
        Say(request, "ERROR no multiplayer rules");
        return nullptr;
    }
    // The settings restarted for these rules bring their options.
    MultiplayerCommon::HostSetSettings(*sets.front());
    const std::wstring name = Wide(request.user);
    const std::wstring password = Wide(request.password);
    std::unique_ptr<Net::Session> session =
        MultiplayerConnect::HostServer((name + L"'s game").c_str(), password.c_str(), name.c_str(), true);
    if (session == nullptr)
        Say(request, "ERROR the game cannot be hosted: " + ShownError());
    return session;
}

// Joining as the lobby screen does: the list refreshed until a game shows, then the connection
// agent at the address its description gives.
std::unique_ptr<Net::Session> Join(const Request& request, bool& refused)
{
    Finder finder;
    gLobby->SetEventCallback(&finder);
    Clock::time_point nextRefresh{};
    while (finder.found.empty()) {
        if (Expired(request)) {
            gLobby->SetEventCallback(nullptr);
            Say(request, "ERROR no game was listed");
            return nullptr;
        }
        if (Clock::now() >= nextRefresh) {
            gLobby->SessionGetList();
            nextRefresh = Clock::now() + std::chrono::milliseconds(300);
        }
        Pass(0.01f);
        usleep(5000);
    }
    gLobby->SetEventCallback(nullptr);
    const auto& [id, description] = finder.found.front();
    gLobbyId = id;
    int port = 0;
    description.FindIntParam("port", port);
    Say(request, "LISTED " + std::to_string(id) + " map=" + Narrow(Param(description, "map")) + " players=" +
                     Narrow(Param(description, "numplayers")) + "/" + Narrow(Param(description, "maxplayers")));
    const std::wstring password = Wide(request.password);
    const std::wstring name = Wide(request.user);
    ConnectionAgent agent(Param(description, "url").c_str(), static_cast<unsigned short>(port), password.c_str(),
                          name.c_str());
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
        UI::NewUIScreenManager::i()->Flush();
        refused = true;
        Say(request, "REFUSED " + ShownError());
    }
    return session;
}

std::string SelectedText(UI::NewDropDownListBox* list)
{
    const UI::NewListBox* box = list != nullptr ? list->ListBox() : nullptr;
    const UI::ListBoxItem* item = box != nullptr ? box->GetListBoxItem(box->GetSelectedIndex()) : nullptr;
    return item != nullptr ? Narrow(item->Text().GetText()) : "";
}

// What the setup screen shows of the game: the slots' types within the level's players, the
// options' chosen values and the map, each as one log line.
std::vector<std::string> Shown(const UI::GameSetup& setup)
{
    std::string slots = "SLOTS";
    for (uint32_t i = 0; i < setup.MaxPlayers() && i < UI::GameSetup::kSlots; ++i)
        slots += " " + std::to_string(static_cast<int>(setup.Slot(static_cast<int>(i))->SlotType()));
    std::string options = "OPTIONS";
    for (UI::NewDropDownListBox* list : setup.OptionLists())
        options += " " + std::to_string(list->ListBox() != nullptr ? list->ListBox()->GetSelectedIndex() : -1);
    return {slots, options, "MAP " + SelectedText(setup.MapList())};
}

}  // namespace

uint64_t MatchLobby() { return gLobbyId; }

bool LoseLobby(const wchar_t* reason)
{
    LobbyEvent* receiver = gLobby != nullptr ? gLobby->GetEventCallback() : nullptr;
    if (receiver == nullptr)
        return false;
    receiver->OnLobbyDisconnected(reason);
    return true;
}

void LobbyPass()
{
    SteamAPI_RunCallbacks();
    if (gLobby != nullptr) {
        gLobby->Think();
        gLobby->Update();
    }
}

std::vector<Net::Message> TakeLeftovers() { return std::move(gLeftovers); }

void Stop()
{
    if (gLobby != nullptr) {
        gLobby->SetEventCallback(nullptr);
        gLobby->SetNetwork(nullptr);
        gLobby->Shutdown();
        if (gOwnLobby != nullptr) {
            SetApplicationLobby(nullptr);
            gOwnLobby.reset();
        }
        gLobby = nullptr;
    }
    if (gInterface) {
        UI::NewUIScreenManager::Destroy();
        GameRulesLibrary::Shutdown();
        regShutdown();
        UI::StyleSheet::Destroy();
        gInterface = false;
    }
    if (InputImpl::i() != nullptr) {
        InputImpl::i()->denitialize();
        InputImpl::shutdown();
    }
    PlayerProfileMan::Shutdown();
    gSteam.reset();
}

int SetUpMatch(const Request& request)
{
    if (!StartInterface(request))
        return 1;
    bool refused = false;
    std::unique_ptr<Net::Session> session = request.host ? Host(request) : Join(request, refused);
    if (session == nullptr)
        return refused ? 3 : 1;
    if (!request.host)
        Say(request, "LOBBY " + std::to_string(gLobbyId));

    UI::GameSetup* setup = NetMatchFrontEnd::LoadSetup(request.log);
    if (setup == nullptr)
        return 1;
    // The Steam lobby's game, entered from the lobby screen.
    setup->SetMultiplayerType(1);
    setup->SetPreviousScreen("LobbyScreen");
    setup->InitializeMultiplayer(session.release(), gLobbyId);
    UI::NewUIScreenManager* screens = UI::NewUIScreenManager::i();
    screens->ActivateScreen(setup, UI::ST_Replace);
    screens->Flush();
    if (request.host && !request.level.empty()) {
        // The host's choice in the map list, as a player makes it.
        UI::NewListBox* box = setup->MapList() != nullptr ? setup->MapList()->ListBox() : nullptr;
        for (int i = 0; box != nullptr && i < box->GetItemCount(); ++i) {
            const UI::ListBoxItem* item = box->GetListBoxItem(i);
            const LevelDesc* level = item != nullptr ? LevelManager::instance()->GetLevel(static_cast<int32_t>(item->m_customData)) : nullptr;
            if (level != nullptr && strcasecmp(request.level.c_str(), level->name) == 0)
                setup->MapList()->SelectItem(i);
        }
    }

    // Once the staging area read the start (the host's own at once, a joiner's in an update), the
    // screen's next update starts the game and destroys it: what it kept of later phases goes on
    // with the content download.
    const auto started = [](UI::GameSetup* screen) {
        if (screen->Staging() == nullptr || !screen->Staging()->started())
            return false;
        gLeftovers = screen->Staging()->TakeLeftovers();
        Pass(0.01f);
        return true;
    };
    std::vector<std::string> shown;
    std::string error;
    bool seated = false;
    uint32_t joined = 0;
    for (;;) {
        if (Expired(request)) {
            Say(request, "ERROR the game was not started in time");
            return 1;
        }
        Pass(0.01f);
        if (started(setup))
            break;
        // A message box shown over the setup is read and accepted, as the player would.
        const std::string now = ShownError();
        if (now != error && !now.empty()) {
            Say(request, "SEES " + now);
            UI::ErrorMessage::GetScreen()->Accept();
            screens->Flush();
        }
        error = now;
        if (!setup->IsActive()) {
            Say(request, "LEFT the game setup");
            return 3;
        }
        if (setup->Staging() == nullptr)
            continue;
        if (gLobbyId == 0 && gLobby->GetNetwork() != nullptr && gLobby->GetNetwork()->GetLobbyID() != 0) {
            gLobbyId = gLobby->GetNetwork()->GetLobbyID();
            Say(request, "LOBBY " + std::to_string(gLobbyId));
        }
        const std::vector<std::string> lines = Shown(*setup);
        for (size_t i = 0; i < lines.size(); ++i)
            if (i >= shown.size() || shown[i] != lines[i])
                Say(request, lines[i]);
        shown = lines;
        uint32_t humans = 0;
        for (int i = 0; i < UI::GameSetup::kSlots; ++i) {
            UI::PlayerSlotFrame* slot = setup->Slot(i);
            if (slot == nullptr || slot->SlotType() != UI::SS_Human || slot->GetPlayerSettings().playerId == 0)
                continue;
            ++humans;
            // Each player readies its own slot once it holds one, and again whenever the setup
            // released it.
            UI::NewButton* ready = slot->ReadyButton();
            if (!slot->IsLocal() || ready == nullptr || ready->IsPressed() || !ready->GetEnabled())
                continue;
            if (!seated) {
                seated = true;
                Say(request, "SETUPSLOT " + std::to_string(i));
            }
            // A team of its own first, as each player picks one (the start needs two teams).
            UI::NewDropDownListBox* team = slot->TeamList();
            if (team != nullptr && team->ListBox() != nullptr && team->ListBox()->GetSelectedIndex() != i)
                team->SelectItem(i);
            ready->SetPressed(true);
            for (UI::NewButton::ClickedCallback callback : ready->m_buttonClickedCallbacks)
                callback(ready);
        }
        if (humans != joined) {
            joined = humans;
            Say(request, "HUMANS " + std::to_string(humans));
        }
        const bool held = !request.holdFile.empty() && access(request.holdFile.c_str(), F_OK) != 0;
        if (request.host && !held && humans >= request.players && setup->StartButton() != nullptr &&
            setup->StartButton()->GetEnabled()) {
            UI::GameSetup::OnStartGameClicked(setup->StartButton());
            if (started(setup))
                break;
        }
        usleep(5000);
    }
    std::vector<uint8_t> agreed;
    setup->HostSettings().Write(agreed);
    Say(request, "MATCH " + std::to_string(gLobbyId));
    Say(request, "SETTINGS " + NetMatchFrontEnd::Hex(agreed.data(), agreed.size()));
    return 0;
}

}  // namespace PrevelFrontEnd
