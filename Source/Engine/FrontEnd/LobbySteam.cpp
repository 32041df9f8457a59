/*
 * Connects the lobby to Steam through a SteamPeer: outgoing calls turn wide text into the peer's
 * byte strings and are forwarded, and answers are converted back. What the peer reports arrives at
 * the nested dispatcher, which hands it directly to the lobby, the chat screen or the application,
 * so no message queue is used. A listing runs in two stages steered by m_listState, first the
 * games and then the chat rooms. Operations tolerate a missing peer by doing nothing or giving a
 * neutral answer, and the dispatcher likewise tolerates a missing lobby or screen.
 */
#include "Source/Engine/FrontEnd/LobbySteam.h"

#include <cstring>

#include "Source/Engine/App/AppObj.h"
#include "Source/Engine/FrontEnd/Lobby.h"
#include "Source/Engine/Menus/Multiplayer/MultiplayerConnect.h"
#include "Source/Engine/Network/NetworkFuncs.h"
#include "Source/NetworkSession/source/NetDescriptions.h"
#include "Source/Platform/CmdLine.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace {

std::wstring Wide(const char* text) { return text != nullptr ? NetworkFuncs::StringSteamToQV2(text) : std::wstring(); }

// The user's Steam name as an own copy. A null answer becomes the empty string, which the member
// callbacks below treat as "name not known".
std::string PersonaName(unsigned long long user)
{
    const char* name = NetworkFuncs::GetFriendPersonaName(CSteamID(user));
    return name != nullptr ? name : "";
}

}  // namespace

// ---- the dispatcher ----

void LobbySteam::Dispatch::OnClearServerList()
{
    if (Lobby* lobby = m_owner.TheLobby())
        lobby->ClearSessions();
}

void LobbySteam::Dispatch::OnServerAdded(unsigned long long id)
{
    if (Lobby* lobby = m_owner.TheLobby())
        lobby->SessionAdded(id);
}

// An update takes the same path as a new session, so SessionAdded has to cope with an id it has
// already been given.
void LobbySteam::Dispatch::OnServerUpdated(unsigned long long id)
{
    if (Lobby* lobby = m_owner.TheLobby())
        lobby->SessionAdded(id);
}

void LobbySteam::Dispatch::OnServerListFinished()
{
    // The game lobbies are in; the chat rooms of the front-end chat follow, worldwide.
    if (m_owner.m_listState != List_Games)
        return;
    // The state moves on before the second request is made. When that request finishes in turn,
    // the test above finds List_Complete and returns; otherwise each finished list would request
    // the rooms again.
    m_owner.m_listState = List_Complete;
    if (m_owner.m_peer != nullptr)
        m_owner.m_peer->SessionGetList(3, 0);
}

void LobbySteam::Dispatch::OnChatRoomAdded(unsigned long long id)
{
    if (Lobby* lobby = m_owner.TheLobby())
        lobby->ChatRoomUpdated(id);
}

// Without a chat screen the connection is ignored entirely: no member list is requested and the
// status stays as it was. Only the host of the room sets status 2.
void LobbySteam::Dispatch::OnChatRoomConnected(unsigned long long id, const char* name, bool hosted)
{
    UI::FEChatScreen* chat = UI::FEChatScreen::Find();
    if (chat == nullptr)
        return;
    chat->JoinChatChannel(Wide(name).c_str(), id, hosted);
    if (m_owner.m_peer != nullptr)
        m_owner.m_peer->PlayerUpdateList(id);
    if (hosted)
        UI::FEChatScreen::ChangePlayerStatus(2, UI::ChatUI::PlayerStatus_Set);
}

void LobbySteam::Dispatch::OnLobbyDataUpdated(unsigned long long lobby, unsigned long long member, const wchar_t* memberName)
{
    if (UI::FEChatScreen* chat = UI::FEChatScreen::Find())
        chat->LobbyDataUpdated(lobby, member, memberName);
}

void LobbySteam::Dispatch::OnChat(SteamLobbyChatType type, unsigned long long id, unsigned long long user, const char* userName,
                                  const char* text, bool)
{
    // Type 1 is a whisper and every other type is shown as a channel line. The converted texts are
    // temporaries that live until the call returns, so a receiver that wants to keep them must
    // copy them.
    if (Lobby* lobby = m_owner.TheLobby())
        lobby->ChatReceiveMessage(static_cast<int>(type) == 1 ? LobbyChat_Whisper : LobbyChat_Channel, id, user, Wide(userName).c_str(),
                                  Wide(text).c_str());
}

// The application and the lobby are told independently, the application first; either one may be
// absent.
void LobbySteam::Dispatch::OnLobbyEntryReturned(unsigned long long id)
{
    if (AppObj* app = AppObj::Instance())
        app->LobbyDataReturned(id);
    if (Lobby* lobby = m_owner.TheLobby())
        lobby->LobbyEntryReturned(id);
}

void LobbySteam::Dispatch::OnLobbyMemberJoined(unsigned long long lobby, unsigned long long user)
{
    UI::FEChatScreen* chat = UI::FEChatScreen::Find();
    if (chat == nullptr)
        return;
    const std::string name = PersonaName(user);
    if (name.empty())
        return;
    const char* status = NetworkFuncs::GetLobbyMemberData(CSteamID(lobby), CSteamID(user), "status");
    // The status travels as decimal text in the member's lobby data: "2" gives 2, while missing
    // data or text without leading digits gives 0.
    const unsigned long value = status != nullptr ? std::strtoul(status, nullptr, 10) : 0;
    chat->AddPlayerToChannel(lobby, user, Wide(name.c_str()).c_str(), static_cast<uint32_t>(value));
}

void LobbySteam::Dispatch::OnLobbyMemberLeft(unsigned long long lobby, unsigned long long user)
{
    UI::FEChatScreen* chat = UI::FEChatScreen::Find();
    if (chat != nullptr && !PersonaName(user).empty())
        chat->RemovePlayerFromChannel(lobby, user);
}

// ---- the back-end ----

LobbySteam::LobbySteam(Lobby* lobby) : m_lobby(lobby), m_dispatch(*this), m_peer(std::make_unique<SteamPeer>())
{
    m_peer->Initialize(nullptr, nullptr, &m_dispatch);
    Net::Authentication authentication;
    MultiplayerConnect::FillAuthentication(authentication);
    for (const Net::Authentication::Hash& hash : authentication.GetHashes()) {
        char text[33];
        hash.GetHashString(text, sizeof text);
        m_peer->AddArchiveHash(text);
    }
    for (const std::wstring& name : authentication.GetNames())
        m_peer->AddArchiveName(NetworkFuncs::StringQV2ToSteam(name.c_str()).c_str());
    m_peer->SetArchiveMods(CmdLine::GetModList());
    m_chatStatus = 2;
}

LobbySteam::~LobbySteam() = default;

// The lobby given at construction wins, and the application's lobby is the fallback. The result
// can still be null, which is why the callbacks test it.
Lobby* LobbySteam::TheLobby() const
{
    return m_lobby != nullptr ? m_lobby : ApplicationLobby();
}

void LobbySteam::ToSteam(const LobbySessionDesc& description, SteamLobbySessionDesc& out)
{
    out.Clear();
    for (unsigned long i = 0; i < description.GetParamCount(); ++i) {
        const char* name = description.GetName(i);
        const wchar_t* value = description.GetValue(i);
        // Chosen game options stay local. The comparison covers exactly four characters, so "opt_"
        // followed by anything is dropped, while a name such as "option" is published.
        if (name == nullptr || name[0] == '\0' || value == nullptr || std::strncmp(name, "opt_", 4) == 0)
            continue;
        out.SetParam(name, NetworkFuncs::StringQV2ToSteam(value).c_str());
    }
}

// Events reach the lobby through the dispatcher, so there is never a message to fetch; the
// caller's message is still reset to type 0 without data, as the interface demands.
bool LobbySteam::NextMessage(BufferMessage& message)
{
    message = BufferMessage();
    return false;
}

void LobbySteam::SessionList(bool, int distance)
{
    if (m_peer == nullptr)
        return;
    m_distance = distance;
    // Set before the request, so that OnServerListFinished recognises the end of the games stage
    // even if the peer reports it from within the call. Calling SessionList again restarts both
    // stages.
    m_listState = List_Games;
    m_peer->SessionGetList(distance, 1);
}

void LobbySteam::SessionJoin(const wchar_t* name)
{
    if (m_peer != nullptr)
        m_peer->SessionJoin(NetworkFuncs::StringQV2ToSteam(name != nullptr ? name : L"").c_str());
}

// The session itself is not consulted: what gets published comes from the description alone, so
// its keys must be complete before this call.
void LobbySteam::SessionHost(const LobbySessionDesc& description, Net::Session*)
{
    if (m_peer == nullptr)
        return;
    SteamLobbySessionDesc settings;
    ToSteam(description, settings);
    m_peer->SessionHost(settings);
}

void LobbySteam::SessionChangeSettings(const LobbySessionDesc& description, Net::Session*)
{
    if (m_peer == nullptr)
        return;
    SteamLobbySessionDesc settings;
    ToSteam(description, settings);
    m_peer->SessionChangeSettings(settings);
}

void LobbySteam::SessionCancel()
{
    if (m_peer != nullptr)
        m_peer->SessionCancel();
}

void LobbySteam::SessionStarted()
{
    if (m_peer != nullptr)
        m_peer->SessionStart();
}

bool LobbySteam::SessionGetDescription(unsigned long long id, LobbySessionDesc& description) const
{
    SteamLobbySessionDesc listed;
    if (m_peer == nullptr || !m_peer->SessionGetDesc(id, listed))
        return false;
    // Cleared only once the peer has answered, so a failed lookup leaves the caller's description
    // untouched. SetParam replaces by name: if a key were listed twice, the later value would
    // stand at the first one's position.
    description.Clear();
    for (unsigned long i = 0; i < listed.GetParamCount(); ++i) {
        const char* name = listed.GetName(i);
        const char* value = listed.GetValue(i);
        if (name != nullptr && name[0] != '\0' && value != nullptr)
            description.SetParam(name, Wide(value).c_str());
    }
    return true;
}

bool LobbySteam::SessionUpdate(unsigned long long id) const { return m_peer != nullptr && m_peer->SessionUpdate(id); }

void LobbySteam::PlayerUpdateList(unsigned long long lobby)
{
    if (m_peer != nullptr)
        m_peer->PlayerUpdateList(lobby);
}

void LobbySteam::PlayerGetList(std::vector<std::wstring>& names)
{
    names.clear();
    if (m_peer == nullptr)
        return;
    std::vector<std::string> members;
    m_peer->PlayerGetList(members);
    for (const std::string& member : members)
        names.push_back(Wide(member.c_str()));
}

bool LobbySteam::PlayerGetDescription(const wchar_t* name, LobbyPlayerDesc& description)
{
    SteamLobbyPlayerDesc member;
    if (m_peer == nullptr || !m_peer->PlayerGetDesc(NetworkFuncs::StringQV2ToSteam(name != nullptr ? name : L"").c_str(), member))
        return false;
    description.name = Wide(member.name.c_str());
    description.secondText = Wide(member.secondName.c_str());
    // Here the status is only the member's flag as 1 or 0, not the number that PlayerSetStatus
    // takes.
    description.status = member.flag ? 1 : 0;
    return true;
}

void LobbySteam::PlayerGetName(std::wstring& name)
{
    if (m_peer != nullptr) {
        name = Wide(m_peer->PlayerGetName());
        return;
    }
    // Without a peer the name is a localized text. The buffer starts out empty, so the name is
    // empty if the conversion writes nothing.
    wchar_t text[256] = L"";
    Localizer::ConvertLocIDToLocalized("$2564", text, 256);
    name = text;
}

void LobbySteam::PlayerSetPlaying(bool playing)
{
    if (m_peer != nullptr)
        m_peer->PlayerSetPlaying(playing);
}

unsigned int LobbySteam::PlayerGetStatus() { return m_peer != nullptr ? static_cast<unsigned int>(m_peer->PlayerGetStatus()) : 0; }

void LobbySteam::PlayerSetStatus(unsigned int status, bool alsoGameLobby)
{
    if (m_peer != nullptr)
        m_peer->PlayerSetStatus(status, alsoGameLobby);
}

void LobbySteam::ChatCreate(const char* name)
{
    if (m_peer != nullptr)
        m_peer->ChatCreate(name);
}

void LobbySteam::ChatConnect(unsigned long long lobby, const char* name)
{
    if (m_peer == nullptr)
        return;
    m_peer->ChatConnect(lobby, name);
    // Back to 2, so the chat does not count as available merely because a connection was
    // requested. The channel is opened on the screen later, by OnChatRoomConnected.
    m_chatStatus = 2;
}

void LobbySteam::ChatDisconnect()
{
    if (m_peer != nullptr)
        m_peer->ChatDisconnect();
}

void LobbySteam::ChatSend(unsigned long long lobby, const wchar_t* text)
{
    if (m_peer == nullptr)
        return;
    // A null text is passed on as an empty line rather than being dropped.
    std::string line = NetworkFuncs::StringQV2ToSteam(text != nullptr ? text : L"");
    m_peer->ChatMessage(lobby, line);
}

// 0 stands for no lobby when there is no peer.
unsigned long long LobbySteam::GetLobbyID() { return m_peer != nullptr ? m_peer->GetLobbyID() : 0; }

void LobbySteam::SetLobbyID(unsigned long long lobby)
{
    if (m_peer != nullptr)
        m_peer->SetLobbyID(lobby);
}
